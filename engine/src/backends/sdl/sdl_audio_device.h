/*
 * Hands each audio call of the engine to one MixerPlayer, which it owns and which opens the device
 * on construction.
 */
#pragma once
// The engine's AudioDevice on SDL_mixer.
#include "backends/sdl/mixer_player.h"
#include "hop/audio.h"

namespace hop {

class SdlAudioDevice final : public AudioDevice {
 public:
  bool available() const { return player_.available(); }
  void play(int id, const std::string& resolvedPath, bool loop, float volume) override {
    // The interface returns nothing, so the player's false for a sound it could not start ends
    // here.
    player_.play(id, resolvedPath, loop, volume);
  }
  void setVolume(int id, float volume) override { player_.setVolume(id, volume); }
  void stop(int id) override { player_.stop(id); }
  void pause(int id) override { player_.pause(id); }
  void resume(int id) override { player_.resume(id); }
  void collectFinished(std::vector<int>& ids) override;

 private:
  MixerPlayer player_;
};

}  // namespace hop
