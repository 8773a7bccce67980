/*
 * Appends the ids of ended sounds, keeping what the list holds.
 */
#include "backends/sdl/sdl_audio_device.h"

namespace hop {

void SdlAudioDevice::collectFinished(std::vector<int>& ids) {
  for (int id : player_.takeFinished()) ids.push_back(id);
}

}  // namespace hop
