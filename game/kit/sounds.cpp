/*
 * Plays sounds at once or wraps the same calls in actions, and runs one looping sound through an
 * id and a flag that the caller owns.
 */
#include "kit/sounds.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "hop/audio.h"
#include "hop/engine.h"

namespace act = hop::act;

namespace kit {

int playGated(const std::string& file) { return frame::playButtonSound(file); }

// The name is captured by value, because the action runs later, when the caller's string may be
// gone.
act::Action gatedSound(const std::string& file) {
  return act::call([file] { frame::playButtonSound(file); });
}

int playAtMusicVolume(const std::string& file, bool loop) {
  hop::Engine* e = hop::engine();
  return e ? e->audio().play(file, loop, static_cast<float>(MUSIC)) : 0;
}

act::Action musicVolumeSound(const std::string& file) {
  return act::call([file] { playAtMusicVolume(file); });
}

void LoopSound::start(const std::string& file) const {
  // Any nonzero flag blocks a start, while stop acts only on exactly 1.
  if (*playing != 0) return;
  *id = playAtMusicVolume(file, true);
  *playing = 1;
}

void LoopSound::stop() const {
  if (*playing != 1) return;
  *playing = 0;
  stopWhatever();
}

void LoopSound::startKeepingFlag(const std::string& file) const { *id = playAtMusicVolume(file, true); }

void LoopSound::stopWhatever() const {
  if (hop::Engine* e = hop::engine()) e->audio().stop(*id);
}

}  // namespace kit
