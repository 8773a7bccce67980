#pragma once
// The particle simulation of one effect, free of any node: emission at the definition's rate,
// gravity or radius motion, size, colour and spin over each particle's life.
//
// Every particle remembers the frame it was emitted in (an affine transform handed to update):
// its motion is computed in that frame and drawn through it. ParticleSystem passes the emitter's
// world transform (free: particles stay where they were emitted), its transform in the parent
// (relative: they move with the parent), or the identity (grouped: they move with the emitter).
#include <cstdint>
#include <vector>

#include "hop/math.h"
#include "hop/particle_def.h"
#include "hop/random.h"
#include "hop/renderer.h"

namespace hop {

struct Particle {
  Affine frame;  // where it was emitted
  Vec2 pos;      // in the frame, from the emission point
  Vec2 dir;      // gravity mode: velocity, points per second
  float radialAccel = 0, tangentialAccel = 0;
  float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (radians)
  Color4F color, deltaColor;
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;  // degrees, clockwise
  float timeToLive = 0;
};

class ParticleEmitter {
 public:
  // `random` is the effect's own stream.
  ParticleEmitter(ParticleDef def, Random random);

  const ParticleDef& def() const { return def_; }

  // Seconds of emission from the (re)start; negative: forever.
  void setDuration(float seconds) { duration_ = seconds; }
  float duration() const { return duration_; }

  // Starts emitting afresh: clears live particles and the elapsed time.
  void start();
  // Stops emitting; live particles play out their life.
  void stop();
  bool isActive() const { return active_; }
  // Seconds since the last start.
  double elapsed() const { return elapsed_; }

  // Emits what is due in dt (new particles in `emitFrame`), ends emission when the duration has
  // run out, then moves every particle by dt and drops those whose life is over. Returns true
  // when emission ended during this call.
  bool update(float dt, const Affine& emitFrame);

  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Appends one quad (4 vertices, 6 indices) for each of `count` particles from `first`, drawn
  // through base × the particle's frame, its colour multiplied by `tint`. Indices continue from
  // the vertices already in `verts`; the caller keeps them within 16 bits.
  void buildQuads(const Affine& base, Color4F tint, size_t first, size_t count, std::vector<Vertex>& verts,
                  std::vector<uint16_t>& indices) const;

 private:
  void emitOne(const Affine& frame);
  float spread() { return random_.uniformReal(-1.0f, 1.0f); }

  ParticleDef def_;
  Random random_;
  float duration_;
  bool active_ = true;
  double elapsed_ = 0;
  double emitCounter_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace hop
