#pragma once
// Audio: the engine keeps the state of every sound itself (so tests read it without a device);
// a backend's AudioDevice makes the actual noise. Of the sounds that have stopped it keeps the
// last kStoppedKept, so that a long session does not grow without end.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hop {

class Trace;
class FileLookup;

// What a backend plays. Ids come from the AudioEngine; volumes are already clamped to 0..1.
// Calls for an id the device does not know must be harmless.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void play(int id, const std::string& resolvedPath, bool loop, float volume) = 0;
  virtual void setVolume(int id, float volume) = 0;
  virtual void stop(int id) = 0;
  virtual void pause(int id) = 0;
  virtual void resume(int id) = 0;
  // Appends the ids of one-shot sounds that ended since the last call. Called on the engine
  // thread once per frame; a device whose mixer reports endings on another thread queues them.
  virtual void collectFinished(std::vector<int>& /*ids*/) {}
};

// The device of the headless backend: does nothing, never finishes a sound.
class NullAudioDevice final : public AudioDevice {
 public:
  void play(int, const std::string&, bool, float) override {}
  void setVolume(int, float) override {}
  void stop(int) override {}
  void pause(int) override {}
  void resume(int) override {}
};

enum class SoundStatus { playing, paused, stopped };

struct SoundState {
  std::string file;
  bool loop = false;
  float volume = 1.0f;
  SoundStatus status = SoundStatus::stopped;
};

class AudioEngine {
 public:
  // Both are optional and not owned; without a device nothing is heard, without a lookup the
  // file name is passed to the device as it is.
  explicit AudioEngine(AudioDevice* device = nullptr, const FileLookup* files = nullptr);
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  void setDevice(AudioDevice* device) { device_ = device; }
  void setFileLookup(const FileLookup* files) { files_ = files; }
  void setTrace(Trace* trace) { trace_ = trace; }

  // Starts a sound and returns its id (1, 2, ...). The volume is clamped to 0..1 (NaN is 0). A
  // file that cannot be found is logged once and kept in the state as asked, without a device call.
  int play(const std::string& file, bool loop = false, float volume = 1.0f);
  // Unknown or stopped ids are harmless (the state of a stopped sound keeps its new volume).
  void setVolume(int id, float volume);
  void stop(int id);
  void stopAll();
  // Pauses every playing sound; resumeAll() resumes exactly those that are still paused.
  void pauseAll();
  void resumeAll();
  // The game goes behind another view (an ad, a dialog): every playing sound pauses, and a sound
  // started meanwhile starts paused, until resumeFromBackground() resumes exactly those. It keeps
  // apart from pauseAll()/resumeAll(): what the game paused itself stays paused when the game
  // returns, and what the game resumes meanwhile waits for the return. Traced as pause-all and
  // resume-all with "background": true.
  void pauseForBackground();
  void resumeFromBackground();
  bool inBackground() const { return background_; }

  // Engine thread, once per frame: marks the one-shot sounds the device reports ended as stopped.
  void update();
  // The same for one id (a device or a test may call it); loops and unknown ids are left alone.
  void markFinished(int id);

  std::optional<SoundState> state(int id) const;
  // Stopped sounds whose state is kept; older ones are forgotten (an id the engine has forgotten
  // is as harmless as an unknown one).
  static constexpr std::size_t kStoppedKept = 4096;

  // Every sound started in this run that is playing or paused, and the last kStoppedKept that
  // stopped, by id.
  const std::map<int, SoundState>& sounds() const { return sounds_; }
  // Ids currently playing, in id order.
  std::vector<int> playingIds() const;

 private:
  void traceOp(const char* op, int id, const SoundState* s, bool background = false);
  // The sound has just stopped: remembered as the latest stopped one, the oldest forgotten.
  void stopped(int id);

  AudioDevice* device_ = nullptr;
  const FileLookup* files_ = nullptr;
  Trace* trace_ = nullptr;
  std::map<int, SoundState> sounds_;
  std::set<int> pausedByPauseAll_;
  std::set<int> pausedForBackground_;
  bool background_ = false;
  std::deque<int> stoppedOrder_;  // ids of stopped sounds, oldest first
  std::set<std::string> missingLogged_;
  std::vector<int> finishedScratch_;
  int nextId_ = 1;
};

}  // namespace hop
