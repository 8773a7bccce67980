/*
 * Simulates a pool of particles and turns them into triangles. start() empties the pool and opens
 * emission, update() emits, ages and moves the particles, and buildQuads() reads the pool without
 * changing it. A particle gets its rates of change per second at birth, so a step only adds rate
 * times dt. It also keeps the frame it was born with, and its position stays local to that frame
 * until the quads are built.
 */
#include "hop/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hop/float_math.h"
namespace hop {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleDef def, Random random)
    : def_(std::move(def)), random_(std::move(random)), duration_(def_.duration) {
  // Only a reservation: a definition that allows 100000 particles starts with room for 4096, and
  // the vector grows past that when needed.
  particles_.reserve(static_cast<size_t>(std::min(def_.maxParticles, 4096)));
}

void ParticleEmitter::start() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

// Particles already alive stay in the pool, and update() goes on moving them until their time runs
// out.
void ParticleEmitter::stop() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleEmitter::emitOne(const Affine& frame) {
  const ParticleDef& d = def_;
  Particle p;
  p.frame = frame;
  p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * spread());
  p.pos = {d.sourcePositionVariance.x * spread(), d.sourcePositionVariance.y * spread()};

  auto color = [&](const Color4F& base, const Color4F& var) {
    Color4F c;
    c.r = clamp01(base.r + var.r * spread());
    c.g = clamp01(base.g + var.g * spread());
    c.b = clamp01(base.b + var.b * spread());
    c.a = clamp01(base.a + var.a * spread());
    return c;
  };
  Color4F start = color(d.startColor, d.startColorVariance);
  Color4F end = color(d.finishColor, d.finishColorVariance);
  // The 1 keeps the divisions below finite. update() removes a particle of no life in the same
  // call that emits it.
  float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;  // a particle of no life never moves
  p.color = start;
  // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, d.startSize + d.startSizeVariance * spread());
  // Exactly -1 means the size does not change over the life; other negative values are clamped to
  // 0.
  if (d.finishSize != -1) {
    float endSize = std::max(0.0f, d.finishSize + d.finishSizeVariance * spread());
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = d.rotationStart + d.rotationStartVariance * spread();
  float endRotation = d.rotationEnd + d.rotationEndVariance * spread();
  p.deltaRotation = (endRotation - p.rotation) / life;

  float angle = (d.angle + d.angleVariance * spread()) * kDegToRad;
  if (d.mode == EmitterMode::gravity) {
    float speed = d.speed + d.speedVariance * spread();
    float sn, cs;
    sineCosine(angle, sn, cs);
    p.dir = {cs * speed, sn * speed};
    p.radialAccel = d.radialAccel + d.radialAccelVariance * spread();
    p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * spread();
  } else {
    // The path runs from the maximum radius to the minimum one over the particle's life.
    float startRadius = d.maxRadius + d.maxRadiusVariance * spread();
    float endRadius = d.minRadius + d.minRadiusVariance * spread();
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / life;
    p.angle = angle;
    // Held in radians per second despite its name, to match p.angle.
    p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * spread()) * kDegToRad;
    float sn, cs;
    sineCosine(angle, sn, cs);
    // Replaces the random source offset set above. The direction is negated, so angle 0 with
    // radius 100 starts at (-100, 0).
    p.pos = {-cs * startRadius, -sn * startRadius};
  }
  particles_.push_back(p);
}

// Returns true only in the call in which the duration runs out, not after stop(). A negative,
// infinite or NaN step counts as 0.
bool ParticleEmitter::update(float dtIn, const Affine& emitFrame) {
  float dt = std::isfinite(dtIn) && dtIn > 0 ? dtIn : 0.0f;
  bool ended = false;
  if (active_) {
    float rateHz = def_.emissionRate();
    size_t max = static_cast<size_t>(def_.maxParticles);
    if (rateHz > 0) {
      double interval = 1.0 / rateHz;
      if (particles_.size() < max) emitCounter_ += dt;
      // At 10 particles a second the interval is 0.1, so a first step of 0.25 emits two and
      // carries 0.05 over to the next step.
      while (particles_.size() < max && emitCounter_ > interval) {
        emitOne(emitFrame);
        emitCounter_ -= interval;
      }
      // Time that found the pool full is not owed later as a burst.
      if (particles_.size() >= max) emitCounter_ = std::min(emitCounter_, interval);
    }
    elapsed_ += dt;
    // A negative duration never ends. The check comes after emission, so the last step still
    // emits.
    if (duration_ >= 0 && elapsed_ > duration_) {
      active_ = false;
      emitCounter_ = 0;
      ended = true;
    }
  }

  const Vec2 gravity = def_.gravity;
  const bool radius = def_.mode == EmitterMode::radius;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap and i stays put, so the moved one is handled next. This
      // makes removal cheap but does not keep the pool in order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (radius) {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      float sn, cs;
      sineCosine(p.angle, sn, cs);
      p.pos = {-cs * p.radius, -sn * p.radius};
    } else {
      Vec2 radial;
      float len = p.pos.length();
      if (len > 0) radial = p.pos * (1.0f / len);
      // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1) before
      // scaling.
      Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
      Vec2 acc = radial * p.radialAccel + tangential + gravity;
      p.dir += acc * dt;
      p.pos += p.dir * dt;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  return ended;
}

// Appends to both vectors. Indices are 16 bits wide and count from the start of verts, so one
// batch can hold at most 16384 quads. A range past the end of the pool is cut short.
void ParticleEmitter::buildQuads(const Affine& base, Color4F tint, size_t first, size_t count,
                                 std::vector<Vertex>& verts, std::vector<uint16_t>& indices) const {
  size_t last = std::min(particles_.size(), first + count);
  for (size_t i = first; i < last; ++i) {
    const Particle& p = particles_[i];
    Affine t = base * p.frame;
    float h = p.size * 0.5f;
    // Clockwise spin in a y-up frame.
    float rad = p.rotation * kDegToRad;
    float c, s;
    sineCosine(rad, s, c);
    c *= h;
    s *= h;
    // With size 10 and rotation 90, ax is (0, -5) and ay is (5, 0): the right edge now points
    // down.
    Vec2 ax{c, -s}, ay{s, c};  // the quad's half x and half y axes
    Color4B col{unitToByte(p.color.r * tint.r), unitToByte(p.color.g * tint.g), unitToByte(p.color.b * tint.b),
                unitToByte(p.color.a * tint.a)};
    auto base0 = static_cast<uint16_t>(verts.size());
    // Corners go top left, top right, bottom right, bottom left, with texture v = 0 at the top.
    verts.push_back({t.apply(p.pos - ax + ay), 0, 0, col});
    verts.push_back({t.apply(p.pos + ax + ay), 1, 0, col});
    verts.push_back({t.apply(p.pos + ax - ay), 1, 1, col});
    verts.push_back({t.apply(p.pos - ax - ay), 0, 1, col});
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base0 + k));
  }
}

}  // namespace hop
