#pragma once
// Short synthesized sound cues, encoded as MP3 with libmp3lame.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// Mono samples in [-1, 1] for synth kind (tap, chime, tune, ...) lasting seconds. variant
// (the member's number) makes each file of a pattern sound different. Loops are written so
// that their end runs on into their start. Throws std::runtime_error for an unknown kind.
std::vector<float> synthesize(const std::string& kind, double seconds, int variant, bool loop);

// MP3 bytes of the samples: fixed encoder settings, no tags, so equal input gives equal bytes.
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples);

void writeSound(const std::string& kind, double seconds, int variant, bool loop, const std::string& path);

}  // namespace assetgen
