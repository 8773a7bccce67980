// Particle definitions and the particle simulation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "hop/draw_context.h"
#include "hop/files.h"
#include "hop/particle_def.h"
#include "hop/particle_emitter.h"
#include "hop/particle_system.h"
#include "hop/random.h"

namespace {

using namespace hop;

// Wraps key and value pairs in the plist envelope. The body goes in as it is, so a test can also
// pass a malformed one.
std::string plist(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>)" +
         body + "</dict></plist>";
}

// A failed parse is recorded with its message and gives a default definition, so the calling test
// goes on without reading a value that isn't there.
ParticleDef parse(const std::string& body) {
  auto r = parseParticlePlist(plist(body), "fx.plist");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : ParticleDef{};
}

TEST(ParticleDef, ReadsTheDesignerKeys) {
  // Numbers may come as real or integer, as emitterType shows here. The embedded image data and
  // the unknown key with its nested array must not make the parse fail.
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
  // The rate is maxParticles over life: 40 / 2 = 20 per second.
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
  // Comes from the pair 770 and 1 in the file; the empty dict below names no blend factors and
  // gets alpha.
  EXPECT_EQ(d.blendMode(), BlendMode::additive);
  EXPECT_EQ(d.file, "fx.plist");

  // An empty dict is valid and leaves each field at its default. The duration of -1 means the
  // emitter runs until it is stopped.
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
  // The first two faults concern the whole file; the others name the key or the element, so that a
  // designer can find the spot.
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
    // rfind with position 0 matches only at the start, so this is a prefix test. The byte offset
    // and the upper limit that follow in some messages stay free to change.
    EXPECT_EQ(r.error().rfind(c.expect, 0), 0u) << r.error();
  }
}

// An emitter that shoots straight up and gives birth to max / life particles per second. A
// negative duration makes it endless.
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
  // Rounding keeps a product that lands just below a whole number from costing a frame.
  int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) e.update(1.0f / 60, frame);
}

TEST(ParticleEmitter, EmitsAtMaxOverLifeAndCapsAtMax) {
  ParticleEmitter e(fountain(100, 2), Random(7));  // 50 per second, each living 2 s
  run(e, 1);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 50, 1);
  run(e, 0.5);
  EXPECT_NEAR(static_cast<double>(e.particleCount()), 75, 1);
  // By now the emitter has run 4.5 s, more than two lifetimes.
  run(e, 3);  // births and deaths balance at the cap
  EXPECT_LE(e.particleCount(), 100u);
  EXPECT_GE(e.particleCount(), 98u);
  EXPECT_TRUE(e.isActive());

  // A long frame with the pool full does not turn into a burst once particles die.
  e.update(5, Affine::identity());
  // Five seconds are longer than the 2 s life, so the whole pool dies in this one update.
  EXPECT_EQ(e.particleCount(), 0u);
  // One frame is worth 50 / 60, about 0.83 of a particle, so one birth at most. Births saved up
  // during the long frame would fill the pool again instead.
  e.update(1.0f / 60, Affine::identity());
  EXPECT_LE(e.particleCount(), 1u);
}

TEST(ParticleEmitter, DurationStopAndRestart) {
  ParticleEmitter e(fountain(100, 1), Random(7));  // 100 per second
  // Overrides the endless duration of the definition.
  e.setDuration(0.5f);
  bool ended = false;
  // update returns true in the frame in which the duration runs out, expected after about 30
  // frames. The limit of 60 only keeps a broken emitter from looping on.
  for (int i = 0; i < 60 && !ended; ++i) ended = e.update(1.0f / 60, Affine::identity());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(e.isActive());
  // Time moves in whole frames, so the end may be noticed up to one frame late.
  EXPECT_NEAR(e.elapsed(), 0.5, 1.0 / 60 + 1e-6);
  // Half a second at 100 per second gives about 50, and none has died yet, since each lives 1 s.
  size_t peak = e.particleCount();
  EXPECT_NEAR(static_cast<double>(peak), 50, 2);
  // At about 1.1 s the particles born in the first tenth are gone; at 1.6 s even the last ones,
  // born at 0.5 s, have passed their 1 s.
  run(e, 0.6);
  EXPECT_LT(e.particleCount(), peak);  // no new ones, the old ones die off
  run(e, 0.5);
  EXPECT_EQ(e.particleCount(), 0u);

  // Starting again also restarts the clock: 0.2 s stay within the duration of 0.5 s and bring
  // about 20 particles.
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
  // Stops about 0.4 s after the birth, before the particle's 0.5 s life is over, so the one found
  // is still the first.
  run(fall, 0.9f);
  ASSERT_EQ(fall.particleCount(), 1u);
  const Particle& p = fall.particles()[0];
  // Velocity first, then position, once per frame including the frame of its birth.
  float n = std::round((0.5f - p.timeToLive) / h);
  EXPECT_NEAR(p.pos.x, 0, 1e-4);
  // After k frames the speed is 100 * h * k, and adding up h times that for k = 1 to n gives this
  // sum. With n = 25 the particle is 100 / 3600 * 325, about 9.03, below its start. Moving before
  // speeding up would give n * (n - 1) instead.
  EXPECT_NEAR(p.pos.y, -100 * h * h * n * (n + 1) / 2, 1e-2);

  ParticleDef r = fountain(1, 2);
  r.mode = EmitterMode::radius;
  r.maxRadius = 100;
  r.minRadius = 20;
  r.rotatePerSecond = 90;
  ParticleEmitter orbit(r, Random(3));
  // One particle over a 2 s life means the first is born at about 2 s, so it has lived roughly 1 s
  // when the run ends.
  run(orbit, 3);
  ASSERT_EQ(orbit.particleCount(), 1u);
  const Particle& q = orbit.particles()[0];
  // The radius shrinks linearly from 100 to 20 over the 2 s life.
  float lived = 2 - q.timeToLive;
  EXPECT_GT(lived, 0.5f);
  // The radius loses (100 - 20) / 2 = 40 per second, so it is 60 after 1 s. The distance from the
  // centre does not depend on the rotation, which is why the angle plays no part here.
  EXPECT_NEAR(q.pos.length(), 100 - 40 * lived, 0.1f);
}

TEST(ParticleEmitter, DrawsThroughTheEmissionFrame) {
  ParticleDef d = fountain(1, 1);
  d.speed = 0;
  d.startSize = 10;
  d.startColor = d.finishColor = {1, 0.5f, 0, 1};
  ParticleEmitter e(d, Random(3));
  // A plain shift to (200, 300). With no speed the particle stays at that point, where the
  // emission frame put it.
  Affine at{1, 0, 0, 1, 200, 300};
  run(e, 1.5, at);
  ASSERT_EQ(e.particleCount(), 1u);
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  e.buildQuads(Affine::identity(), {1, 1, 1, 0.5f}, 0, 10, v, idx);
  ASSERT_EQ(v.size(), 4u);
  ASSERT_EQ(idx.size(), 6u);
  // A size of 10 reaches 5 to each side of (200, 300). Vertices 0 and 2 are opposite corners.
  EXPECT_EQ(v[0].pos, (Vec2{195, 305}));  // top left, v = 0 at the top
  EXPECT_EQ(v[2].pos, (Vec2{205, 295}));
  // The tint multiplies the particle's colour: alpha 1 * 0.5 and green 0.5 * 1 both make 127.5,
  // which rounds to 128.
  EXPECT_EQ(v[0].color, (Color4B{255, 128, 0, 128}));
}

TEST(ParticleEmitter, TheSameStreamGivesTheSameEffect) {
  ParticleDef d = fountain(50, 1);
  // Without some variance the draws would not show in the positions, and the third emitter could
  // not differ.
  d.angleVariance = 180;
  d.speedVariance = 50;
  ParticleEmitter a(d, Random(42)), b(d, Random(42)), c(d, Random(43));
  run(a, 0.5);
  run(b, 0.5);
  run(c, 0.5);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  // The positions must be equal exactly, not just close, since both emitters make the same draws
  // in the same order.
  for (size_t i = 0; i < a.particleCount(); ++i) EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
  EXPECT_NE(a.particles()[0].pos, c.particles()[0].pos);
}

// --- the scene-graph node ----------------------------------------------------------------------

// The centres of the particle quads the scene draws, in world points.
struct Centres final : Renderer {
  std::vector<Vec2> points;
  void beginFrame(Color4B) override {}
  void endFrame() override {}
  void drawTriangles(const Texture*, const Vertex* v, int n, const uint16_t*, int, BlendMode) override {
    // Each quad is four vertices in a row, and the mean of corners 0 and 2 is its centre even when
    // the quad is rotated.
    for (int i = 0; i + 3 < n; i += 4)
      points.push_back({(v[i].pos.x + v[i + 2].pos.x) / 2, (v[i].pos.y + v[i + 2].pos.y) / 2});
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
};

class ParticleSystemTest : public hoptest::EngineFixture {
 protected:
  // The process id and a counter give each test its own directory, so tests running side by side
  // don't overwrite each other's files. It becomes the root of the engine's files, which is why
  // the tests can name a plist without a path.
  ParticleSystemTest() {
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() / ("hop-particles-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(dir_);
    engine.files().setRoot(dir_.string());
    // Ten particles a second that stand still where they are born and live 10 s.
    write("still.plist", plist("<key>maxParticles</key><integer>100</integer><key>particleLifespan</key><real>10</real>"
                               "<key>speed</key><real>0</real><key>sourcePositionx</key><real>7</real>"));
    // Fast particles flying straight up.
    write("up.plist", plist("<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
                            "<key>angle</key><real>90</real><key>speed</key><real>600</real>"));
  }
  ~ParticleSystemTest() override { std::filesystem::remove_all(dir_); }

  // Replaces a file of the same name. The stream is a temporary, so the file is closed and
  // complete when the call returns.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  // Draws the scene once as it stands, without moving time on. The inner block destroys the
  // DrawContext before the points are read.
  std::vector<Vec2> centres() {
    Centres rec;
    {
      DrawContext dc(rec);
      engine.director().draw(dc);
    }
    return rec.points;
  }

  std::filesystem::path dir_;
};

TEST_F(ParticleSystemTest, PositionTypesDecideWhatEmittedParticlesFollow) {
  struct Case {
    PositionType type;
    Vec2 afterParentMoves;   // offset of the old particles once the parent moves by (100, 0)
    Vec2 afterEmitterMoves;  // ... and then the emitter by (0, 50) within the parent
  };
  // Free particles stay where they were born in the world, relative ones follow the parent but not
  // the emitter, and grouped ones follow both. Both offsets count from the first positions, so
  // relative stays at (100, 0) in the last column.
  const Case cases[] = {
      {PositionType::free, {0, 0}, {0, 0}},
      {PositionType::relative, {100, 0}, {100, 0}},
      {PositionType::grouped, {100, 0}, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Node* holder = Node::create();
    holder->setPosition(200, 300);
    layer->addChild(holder);
    ParticleSystem* ps = ParticleSystem::create("still.plist");
    EXPECT_EQ(ps->position(), (Vec2{7, 0}));  // the file's source position
    // Replaces the source position from the file, so the particles are born at 200 + 10 and not at
    // 217.
    ps->setPosition(10, 20);
    ps->setPositionType(c.type);
    holder->addChild(ps);
    engine.advance(0.5);
    // No births from here on, as new particles at the moved place would mix with the old ones.
    // None dies either, with a life of 10 s, so the counts below must stay equal.
    ps->stopSystem();
    std::vector<Vec2> before = centres();
    ASSERT_GE(before.size(), 4u);
    for (Vec2 p : before) EXPECT_EQ(p, (Vec2{210, 320}));

    holder->setPosition(300, 300);
    engine.stepFrames(1);
    std::vector<Vec2> moved = centres();
    ASSERT_EQ(moved.size(), before.size());
    for (Vec2 p : moved) EXPECT_EQ(p, before[0] + c.afterParentMoves);
    // Moves the emitter from y 20 to y 70, the 50 of the last column.
    ps->setPosition(10, 70);
    engine.stepFrames(1);
    moved = centres();
    ASSERT_EQ(moved.size(), before.size());
    for (Vec2 p : moved) EXPECT_EQ(p, before[0] + c.afterEmitterMoves);
    // Clears the scene, so that centres() finds only the next case's particles.
    holder->removeFromParent();
    engine.stepFrames(1);
  }
}

TEST_F(ParticleSystemTest, RotationTurnsTheEmission) {
  ParticleSystem* ps = ParticleSystem::create("up.plist");
  ps->setPosition(400, 400);
  ps->setRotation(90);  // clockwise: "up" becomes "right"
  layer->addChild(ps);
  engine.advance(0.5);
  std::vector<Vec2> pts = centres();
  ASSERT_FALSE(pts.empty());
  // Without the rotation the particles would climb in y at x = 400. Turned, they spread to the
  // right and y stays put apart from rounding.
  for (Vec2 p : pts) {
    EXPECT_GE(p.x, 400);
    EXPECT_NEAR(p.y, 400, 0.01);
  }
}

// One line is due for each start and each stop that changes something. The emitter at (5, 6)
// within a holder at (100, 100) must be reported at (105, 106).
TEST_F(ParticleSystemTest, StartAndStopAreTracedWithTheWorldPosition) {
  Node* holder = Node::create();
  holder->setPosition(100, 100);
  layer->addChild(holder);
  ParticleSystem* ps = ParticleSystem::create("up.plist");
  ps->setDuration(0.5f);
  ps->setPosition(5, 6);
  holder->addChild(ps);
  engine.stepFrames(1);
  engine.advance(1);  // the duration runs out
  EXPECT_FALSE(ps->isActive());
  // A reset clears the live particles and starts again, which gives the second start line. The
  // stop below comes after two frames, long before the 0.5 s are up, so it is the call that ends
  // this run.
  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->particleCount(), 0u);
  engine.stepFrames(2);
  ps->stopSystem();
  ps->stopSystem();  // already stopped: no second line

  ParticleSystem* quiet = ParticleSystem::create("up.plist");
  layer->addChild(quiet);
  quiet->stopSystem();  // stopped before it ever emitted: no lines at all
  engine.stepFrames(2);

  auto lines = traceOf("particles");
  ASSERT_EQ(lines.size(), 4u);
  const char* ops[] = {"start", "stop", "start", "stop"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["op"], ops[i]);
    EXPECT_EQ(lines[i]["file"], "up.plist");
    EXPECT_DOUBLE_EQ(lines[i]["x"].get<double>(), 105);
    EXPECT_DOUBLE_EQ(lines[i]["y"].get<double>(), 106);
  }
}

TEST_F(ParticleSystemTest, EffectsDoNotShiftTheSharedRandomDraws) {
  // A copy of the engine's generator, taken before the effect exists. If creating or running the
  // effect drew from the shared one, the five draws at the end would no longer match the copy's.
  Random expected = engine.random();
  ParticleSystem* ps = ParticleSystem::create("up.plist");
  layer->addChild(ps);
  engine.advance(1);
  ASSERT_GT(ps->particleCount(), 0u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(engine.random().uniformInt(0, 1000000), expected.uniformInt(0, 1000000));
}

// An effect started again gets what its file holds now: a changed, broken or removed file is
// not answered from an earlier reading.
TEST_F(ParticleSystemTest, AnEffectStartedAgainReadsItsFileAsItIsNow) {
  auto maxParticles = [](int n) {
    return plist("<key>maxParticles</key><integer>" + std::to_string(n) + "</integer>");
  };
  struct Step {
    const char* text;  // nullptr: the file is removed
    int maxParticles;  // 0: an empty system with a log line
  };
  // The unchanged file is read twice, then changed, broken, removed and put back. The last step
  // shows that an earlier failure does not stick to the name.
  for (const Step& step : {Step{"10", 10}, Step{"10", 10}, Step{"20", 20}, Step{"broken", 0}, Step{nullptr, 0},
                           Step{"10", 10}}) {
    SCOPED_TRACE(step.text ? step.text : "removed");
    if (!step.text)
      std::filesystem::remove(dir_ / "again.plist");
    else
      write("again.plist", std::string(step.text) == "broken" ? "\x01 not xml" : maxParticles(std::stoi(step.text)));
    // Makes the log counts below belong to this step alone.
    trace.clear();
    ParticleSystem* ps = ParticleSystem::create("again.plist");
    if (step.maxParticles == 0) {
      EXPECT_TRUE(ps->isEmpty());
      EXPECT_EQ(traceCount({"\"kind\":\"log\"", "again.plist"}), 1);
    } else {
      // An assertion that ends the test here, as the next lines follow the pointer.
      ASSERT_NE(ps->def(), nullptr);
      EXPECT_EQ(ps->def()->maxParticles, step.maxParticles);
      EXPECT_EQ(ps->def()->file, "again.plist");
      EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 0);
    }
  }
}

TEST_F(ParticleSystemTest, BrokenFilesGiveAnEmptySystemAndOneLogLine) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: missing
    const char* log;
  };
  const Case cases[] = {
      {"gone.plist", nullptr, "particles gone.plist: file not found or unreadable"},
      {"junk.plist", "\x01\x02 not xml", "particles junk.plist: not valid XML"},
      {"type.plist", "<plist><dict><key>speed</key><string>x</string></dict></plist>",
       "particles type.plist: key 'speed': expected <real> or <integer>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.text) write(c.file, c.text);
    trace.clear();
    // This system and the three in the loop ask for the same broken file, four times in all, and
    // share one log line.
    ParticleSystem* ps = ParticleSystem::create(c.file);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ParticleSystem::create(c.file)->isEmpty());
    EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 1);  // reported once however often it is asked for
    EXPECT_EQ(traceCount({c.log}), 1);
    EXPECT_TRUE(ps->isEmpty());
    // An empty system must take part in a scene like a real one. Setting a duration and resetting
    // it would start a working effect, but here nothing becomes active, no start or stop is traced
    // and nothing is drawn.
    layer->addChild(ps);
    ps->setDuration(1);
    ps->resetSystem();
    engine.stepFrames(3);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->stopSystem();
    EXPECT_TRUE(traceOf("particles").empty());
    EXPECT_TRUE(centres().empty());
  }
  // A missing file was reported when first asked for, not on every effect that uses it.
  trace.clear();
  // The name was reported in the first case above, and the engine still remembers it after the
  // frames run since then.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ParticleSystem::create("gone.plist")->isEmpty());
  EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 0);
}

}  // namespace
