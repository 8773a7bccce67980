// Particle plist: parse, then run what parses for a short while and build its quads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hop/particle_def.h"
#include "hop/particle_emitter.h"
#include "hop/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  auto def = hop::parseParticlePlist(text, "fuzz.plist");
  if (!def) return 0;
  def.value().maxParticles = std::min(def.value().maxParticles, 500);  // keep each run quick
  hop::ParticleEmitter emitter(def.value(), hop::Random(1));
  std::vector<hop::Vertex> verts;
  std::vector<uint16_t> indices;
  for (int i = 0; i < 30; ++i) {
    emitter.update(1.0f / 15, hop::Affine{0.5f, 0.2f, -0.2f, 0.5f, 10, 20});
    verts.clear();
    indices.clear();
    emitter.buildQuads(hop::Affine::identity(), {1, 1, 1, 1}, 0, emitter.particleCount(), verts, indices);
  }
  return 0;
}
