/*
 * Keeps the engine's own record of each sound by id and passes the matching commands to an
 * optional device, so state and tracing work with no device at all. A sound moves between playing,
 * paused and stopped; two sets remember who paused it, pauseAll or the move to the background, so
 * that each resume wakes only its own. Sounds end through stop, stopAll or update, which polls the
 * device for finished ones, and all three pass through stopped(), which limits how many ended
 * records are kept.
 */
#include "hop/audio.h"

#include <cmath>

#include "hop/files.h"
#include "hop/log.h"
#include "hop/trace.h"

namespace hop {
namespace {

// NaN needs its own test: both comparisons below are false for it, so it would pass through
// unclamped.
float clampVolume(float v) {
  if (std::isnan(v)) return 0.0f;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

}  // namespace

AudioEngine::AudioEngine(AudioDevice* device, const FileLookup* files) : device_(device), files_(files) {}

// Returns a new id even when the file is not found or there is no device; the sound is then
// tracked but not heard.
int AudioEngine::play(const std::string& file, bool loop, float volume) {
  const int id = nextId_++;
  SoundState& s = sounds_[id];
  s.file = file;
  s.loop = loop;
  s.volume = clampVolume(volume);
  s.status = SoundStatus::playing;
  traceOp("play", id, &s);

  std::optional<std::string> path;
  if (files_ != nullptr) {
    path = files_->resolve(file);
    // The insert succeeds only the first time, so a missing file is logged once however often it
    // is played.
    if (!path && missingLogged_.insert(file).second) {
      log(LogLevel::warning, "audio: sound \"" + file + "\" not found under \"" + files_->root() + "\"");
    }
  } else {
    path = file;
  }
  if (path && device_ != nullptr) device_->play(id, *path, loop, s.volume);
  // Started and then paused at once, so that the device holds the sound ready for
  // resumeFromBackground.
  if (background_) {
    s.status = SoundStatus::paused;
    pausedForBackground_.insert(id);
    if (path && device_ != nullptr) device_->pause(id);
  }
  return id;
}

void AudioEngine::setVolume(int id, float volume) {
  const float v = clampVolume(volume);
  const auto it = sounds_.find(id);
  if (it == sounds_.end()) {
    // An unknown id is still traced, with the clamped volume, but nothing is stored or sent to the
    // device.
    SoundState unknown;
    unknown.volume = v;
    traceOp("volume", id, &unknown);
    return;
  }
  it->second.volume = v;
  traceOp("volume", id, &it->second);
  if (it->second.status != SoundStatus::stopped && device_ != nullptr) device_->setVolume(id, v);
}

void AudioEngine::stop(int id) {
  const auto it = sounds_.find(id);
  traceOp("stop", id, it != sounds_.end() ? &it->second : nullptr);
  if (it == sounds_.end() || it->second.status == SoundStatus::stopped) return;
  it->second.status = SoundStatus::stopped;
  pausedByPauseAll_.erase(id);
  pausedForBackground_.erase(id);
  if (device_ != nullptr) device_->stop(id);
  stopped(id);
}

void AudioEngine::stopAll() {
  traceOp("stop-all", 0, nullptr);
  // Ids are collected first because stopped() may erase from sounds_, which must not happen while
  // the loop walks it.
  std::vector<int> ids;
  for (auto& [id, s] : sounds_) {
    if (s.status == SoundStatus::stopped) continue;
    s.status = SoundStatus::stopped;
    if (device_ != nullptr) device_->stop(id);
    ids.push_back(id);
  }
  pausedByPauseAll_.clear();
  pausedForBackground_.clear();
  for (const int id : ids) stopped(id);
}

void AudioEngine::pauseAll() {
  traceOp("pause-all", 0, nullptr);
  for (auto& [id, s] : sounds_) {
    if (s.status != SoundStatus::playing) continue;
    s.status = SoundStatus::paused;
    pausedByPauseAll_.insert(id);
    if (device_ != nullptr) device_->pause(id);
  }
  // Held for the background, they are the game's to resume now.
  pausedByPauseAll_.insert(pausedForBackground_.begin(), pausedForBackground_.end());
  pausedForBackground_.clear();
}

void AudioEngine::resumeAll() {
  traceOp("resume-all", 0, nullptr);
  for (const int id : pausedByPauseAll_) {
    const auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.status != SoundStatus::paused) continue;
    // In the background the sound stays paused and only changes sets, so resumeFromBackground will
    // start it.
    if (background_) {
      pausedForBackground_.insert(id);  // heard once the game is back
      continue;
    }
    it->second.status = SoundStatus::playing;
    if (device_ != nullptr) device_->resume(id);
  }
  pausedByPauseAll_.clear();
}

void AudioEngine::pauseForBackground() {
  if (background_) return;
  background_ = true;
  traceOp("pause-all", 0, nullptr, true);
  for (auto& [id, s] : sounds_) {
    if (s.status != SoundStatus::playing) continue;
    s.status = SoundStatus::paused;
    pausedForBackground_.insert(id);
    if (device_ != nullptr) device_->pause(id);
  }
}

void AudioEngine::resumeFromBackground() {
  if (!background_) return;
  background_ = false;
  traceOp("resume-all", 0, nullptr, true);
  // Sounds paused by pauseAll are not in this set and stay silent until resumeAll.
  for (const int id : pausedForBackground_) {
    const auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.status != SoundStatus::paused) continue;
    it->second.status = SoundStatus::playing;
    if (device_ != nullptr) device_->resume(id);
  }
  pausedForBackground_.clear();
}

void AudioEngine::update() {
  if (device_ == nullptr) return;
  finishedScratch_.clear();
  device_->collectFinished(finishedScratch_);
  for (const int id : finishedScratch_) markFinished(id);
}

void AudioEngine::markFinished(int id) {
  const auto it = sounds_.find(id);
  // Skipping a sound already stopped keeps its id from entering stoppedOrder_ twice.
  if (it == sounds_.end() || it->second.loop || it->second.status == SoundStatus::stopped) return;
  it->second.status = SoundStatus::stopped;
  pausedByPauseAll_.erase(id);
  pausedForBackground_.erase(id);
  stopped(id);
}

// Call once per sound, after its status is set. The oldest ended records go first, and state()
// then returns nullopt for them; references into sounds_ may dangle after this.
void AudioEngine::stopped(int id) {
  stoppedOrder_.push_back(id);
  while (stoppedOrder_.size() > kStoppedKept) {
    sounds_.erase(stoppedOrder_.front());
    stoppedOrder_.pop_front();
  }
}

std::optional<SoundState> AudioEngine::state(int id) const {
  const auto it = sounds_.find(id);
  if (it == sounds_.end()) return std::nullopt;
  return it->second;
}

std::vector<int> AudioEngine::playingIds() const {
  std::vector<int> ids;
  for (const auto& [id, s] : sounds_) {
    if (s.status == SoundStatus::playing) ids.push_back(id);
  }
  return ids;
}

void AudioEngine::traceOp(const char* op, int id, const SoundState* s, bool background) {
  if (trace_ == nullptr || !trace_->enabled()) return;
  std::vector<TraceField> f{{"op", op}};
  // Operations on all sounds pass id 0 and so write no id; a null state with a real id writes the
  // id alone.
  if (s != nullptr && id > 0) {
    if (!s->file.empty()) f.push_back({"file", s->file});
    f.push_back({"id", id});
    f.push_back({"loop", s->loop});
    f.push_back({"volume", s->volume});
  } else if (id > 0) {
    f.push_back({"id", id});
  }
  if (background) f.push_back({"background", true});
  trace_->write("sound", f);
}

}  // namespace hop
