#pragma once
// Sounds through SDL_mixer: every sound is a decoded chunk (Mix_LoadWAV detects WAV, OGG, MP3 ...
// from the content) on a channel of its own, music included. Channels are handed out by this
// class, never by SDL_mixer, so a channel that finished on the audio thread is reused only after
// the engine thread has seen it finish.
#include <SDL2/SDL_mixer.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace hop {

class MixerPlayer {
 public:
  // Opens the audio device; with none, logs one line and stays silent.
  MixerPlayer();
  ~MixerPlayer();
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  bool available() const { return open_; }
  // Starts `path` under the engine's sound `id`; false when it cannot be played.
  bool play(int id, const std::string& path, bool loop, float volume);
  void setVolume(int id, float volume);
  void stop(int id);
  void pause(int id);
  void resume(int id);
  void stopAll();
  // Ids of one-shot sounds that came to their end since the last call (engine thread only).
  std::vector<int> takeFinished();
  // Channels currently holding a sound, for tests.
  int busyChannels() const;

 private:
  static void channelDone(int channel);
  Mix_Chunk* chunk(const std::string& path);
  int freeChannel();
  void drainFinished();

  bool open_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed to load, logged once
  std::unordered_map<int, int> channelOfId_;
  std::vector<int> idOnChannel_;  // 0: free; -1: stopped by us, waiting for SDL_mixer to let go
  std::vector<int> finishedIds_;

  // Written by SDL_mixer's audio thread, read by the engine thread.
  static std::mutex doneMutex_;
  static std::vector<int> doneChannels_;
  static MixerPlayer* active_;
};

}  // namespace hop
