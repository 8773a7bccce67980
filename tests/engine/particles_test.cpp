// Particle definitions and the particle simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hop/particle_def.h"
#include "hop/particle_emitter.h"
#include "hop/random.h"

namespace {

using namespace hop;

std::string plist(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
         body + "</dict></plist>";
}

ParticleDef parse(const std::string& body) {
  auto r = parseParticlePlist(plist(body), "fx.plist");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : ParticleDef{};
}

TEST(ParticleDef, ReadsTheDesignerKeys) {
  ParticleDef d = parse(R"(
    <key>maxParticles</key><integer>40</integer>
    <key>duration</key><real>-1</real>
    <key>emitterType</key><real>1</real>
    <key>angle</key><real>270</real><key>angleVariance</key><real>15.5</real>
    <key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>
    <key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>8</real>
    <key>startColorRed</key><real>0.5</real><key>startColorAlpha</key><real>0.75</real>
    <key>finishColorVarianceBlue</key><real>0.2</real>
    <key>gravityx</key><real>10</real><key>gravityy</key><real>-300</real>
    <key>sourcePositionVariancex</key><real>12</real>
    <key>maxRadius</key><real>100</real><key>minRadius</key><real>5</real>
    <key>rotatePerSecond</key><real>90</real>
    <key>textureFileName</key><string>star.png</string>
    <key>textureImageData</key><string>H4sIAAAA</string>
    <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
    <key>designerOwnSetting</key><array><true/></array>)");
  EXPECT_EQ(d.maxParticles, 40);
  EXPECT_EQ(d.mode, EmitterMode::radius);
  EXPECT_FLOAT_EQ(d.angleVariance, 15.5f);
  EXPECT_FLOAT_EQ(d.emissionRate(), 20);
  EXPECT_FLOAT_EQ(d.finishSize, 8);
  EXPECT_FLOAT_EQ(d.startColor.r, 0.5f);
  EXPECT_FLOAT_EQ(d.startColor.g, 1);  // not given: default
  EXPECT_FLOAT_EQ(d.startColor.a, 0.75f);
  EXPECT_FLOAT_EQ(d.finishColorVariance.b, 0.2f);
  EXPECT_EQ(d.gravity, (Vec2{10, -300}));
  EXPECT_FLOAT_EQ(d.sourcePositionVariance.x, 12);
  EXPECT_FLOAT_EQ(d.maxRadius, 100);
  EXPECT_EQ(d.textureFileName, "star.png");
  EXPECT_EQ(d.blendMode(), BlendMode::additive);
  EXPECT_EQ(d.file, "fx.plist");

  ParticleDef empty = parse("");
  EXPECT_EQ(empty.maxParticles, 100);
  EXPECT_FLOAT_EQ(empty.duration, -1);
  EXPECT_EQ(empty.mode, EmitterMode::gravity);
  EXPECT_EQ(empty.blendMode(), BlendMode::alpha);
}

TEST(ParticleDef, BadFilesSayWhichFileAndWhatIsWrong) {
  struct Case {
    std::string text;
    const char* expect;
  };
  const Case cases[] = {
      {"this is not xml <", "fx.plist: not valid XML at byte"},
      {"<plist><array/></plist>", "fx.plist: not a plist with a <dict>"},
      {plist("<key>angle</key><string>up</string>"), "fx.plist: key 'angle': expected <real> or <integer>, found <string>"},
      {plist("<key>speed</key><real>fast</real>"), "fx.plist: key 'speed': not a number"},
      {plist("<key>speed</key><real>1e40</real>"), "fx.plist: key 'speed': number out of range"},
      {plist("<key>textureFileName</key><integer>3</integer>"), "fx.plist: key 'textureFileName': expected <string>"},
      {plist("<key>maxParticles</key><integer>500000</integer>"), "fx.plist: key 'maxParticles': must be 0 to"},
      {plist("<key>emitterType</key><integer>2</integer>"), "fx.plist: key 'emitterType': must be 0 (gravity) or 1"},
      {plist("<key>angle</key>"), "fx.plist: key 'angle' has no value"},
      {plist("<real>1</real>"), "fx.plist: expected <key> in the dict, found <real>"},
  };
  for (const Case& c : cases) {
    auto r = parseParticlePlist(c.text, "fx.plist");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().rfind(c.expect, 0), 0u) << r.error();
  }
}

ParticleDef fountain(int max, float life, float duration = -1) {
  ParticleDef d;
  d.maxParticles = max;
  d.life = life;
  d.duration = duration;
  d.speed = 100;
  d.angle = 90;
  return d;
}

// Runs the emitter for `seconds` in 1/60 s frames at a fixed frame.
void run(ParticleEmitter& e, float seconds, const Affine& frame = Affine::identity()) {
  int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) e.update(1.0f / 60, frame);
}

TEST(ParticleEmitter, EmitsAtMaxOverLifeAndCapsAtMax) {
  ParticleEmitter e(fountain(100, 2), Random(7));  // 50 per second, each living 2 s
  run(e, 1);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 50, 1);
  run(e, 0.5);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 75, 1);
  run(e, 3);  // births and deaths balance at the cap
  EXPECT_LE(e.particleCount(), 100u);
  EXPECT_GE(e.particleCount(), 98u);
  EXPECT_TRUE(e.isActive());

  // A long frame with the pool full does not turn into a burst once particles die.
  e.update(5, Affine::identity());
  EXPECT_EQ(e.particleCount(), 0u);
  e.update(1.0f / 60, Affine::identity());
  EXPECT_LE(e.particleCount(), 1u);
}

TEST(ParticleEmitter, DurationStopAndRestart) {
  ParticleEmitter e(fountain(100, 1), Random(7));  // 100 per second
  e.setDuration(0.5f);
  bool ended = false;
  for (int i = 0; i < 60 && !ended; ++i) ended = e.update(1.0f / 60, Affine::identity());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(e.isActive());
  EXPECT_NEAR(e.elapsed(), 0.5, 1.0 / 60 + 1e-6);
  size_t peak = e.particleCount();
  EXPECT_NEAR(static_cast<double>(peak), 50, 2);
  run(e, 0.6);
  EXPECT_LT(e.particleCount(), peak);  // no new ones, the old ones die off
  run(e, 0.5);
  EXPECT_EQ(e.particleCount(), 0u);

  e.start();
  EXPECT_TRUE(e.isActive());
  run(e, 0.2);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 20, 1);
  e.stop();
  run(e, 0.2);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 20, 1);  // none born, none dead yet
  e.start();  // a restart clears what was live
  EXPECT_EQ(e.particleCount(), 0u);

  ParticleDef forever = fountain(10, 1, -1);
  ParticleEmitter f(forever, Random(1));
  run(f, 30);
  EXPECT_TRUE(f.isActive());
}

TEST(ParticleEmitter, GravityAndRadiusMotion) {
  const float h = 1.0f / 60;
  ParticleDef g = fountain(1, 0.5f);  // one particle, born after 0.5 s
  g.speed = 0;
  g.gravity = {0, -100};
  ParticleEmitter fall(g, Random(3));
  run(fall, 0.9f);
  ASSERT_EQ(fall.particleCount(), 1u);
  const Particle& p = fall.particles()[0];
  // Velocity first, then position, once per frame including the frame of its birth.
  float n = std::round((0.5f - p.timeToLive) / h);
  EXPECT_NEAR(p.pos.x, 0, 1e-4);
  EXPECT_NEAR(p.pos.y, -100 * h * h * n * (n + 1) / 2, 1e-2);

  ParticleDef r = fountain(1, 2);
  r.mode = EmitterMode::radius;
  r.maxRadius = 100;
  r.minRadius = 20;
  r.rotatePerSecond = 90;
  ParticleEmitter orbit(r, Random(3));
  run(orbit, 3);
  ASSERT_EQ(orbit.particleCount(), 1u);
  const Particle& q = orbit.particles()[0];
  // The radius shrinks linearly from 100 to 20 over the 2 s life.
  float lived = 2 - q.timeToLive;
  EXPECT_GT(lived, 0.5f);
  EXPECT_NEAR(q.pos.length(), 100 - 40 * lived, 0.1f);
}

TEST(ParticleEmitter, DrawsThroughTheEmissionFrame) {
  ParticleDef d = fountain(1, 1);
  d.speed = 0;
  d.startSize = 10;
  d.startColor = d.finishColor = {1, 0.5f, 0, 1};
  ParticleEmitter e(d, Random(3));
  Affine at{1, 0, 0, 1, 200, 300};
  run(e, 1.5, at);
  ASSERT_EQ(e.particleCount(), 1u);
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  e.buildQuads(Affine::identity(), {1, 1, 1, 0.5f}, 0, 10, v, idx);
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(idx.size(), 6u);
  EXPECT_EQ(v[0].pos, (Vec2{195, 305}));  // top left, v = 0 at the top
  EXPECT_EQ(v[2].pos, (Vec2{205, 295}));
  EXPECT_EQ(v[0].color, (Color4B{255, 128, 0, 128}));
}

TEST(ParticleEmitter, TheSameStreamGivesTheSameEffect) {
  ParticleDef d = fountain(50, 1);
  d.angleVariance = 180;
  d.speedVariance = 50;
  ParticleEmitter a(d, Random(42)), b(d, Random(42)), c(d, Random(43));
  run(a, 0.5);
  run(b, 0.5);
  run(c, 0.5);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  for (size_t i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
  EXPECT_NE(a.particles()[0].pos, c.particles()[0].pos);
}

}  // namespace
