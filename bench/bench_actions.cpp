// 10,000 sprites, each running a forever sequence of move, scale and fade: one frame of the action
// pass, against a hand-written loop that animates the same fields of plain structs, and against the
// same hand-written loop over the same 10,000 sprites through their setters (a game's per-frame
// update written without actions). And the pool that holds the running actions' state, under the
// churn of actions starting and ending, against the standard library's pool resource.
#include <cmath>
#include <cstdint>
#include <memory_resource>
#include <random>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "hop/engine.h"
#include "hop/run_pool.h"
#include "hop/scene.h"
#include "hop/sprite.h"

namespace {

constexpr int kSprites = 10000;
constexpr float kDt = 1.0f / 60;
constexpr float kSeg = 0.5f;
// The machine is shared and busy: the figures use the median of several runs of each side.
constexpr int kRepetitions = 9;
const std::string kMedian = "/repeats:" + std::to_string(kRepetitions) + "_median";

hop::act::Action loop() {
  using namespace hop;
  return act::forever(act::seq(act::moveBy(kSeg, {40, 0}), act::scaleTo(kSeg, 1.5f),
                               act::fadeTo(kSeg, 80), act::moveBy(kSeg, {-40, 0}),
                               act::scaleTo(kSeg, 1.0f), act::fadeTo(kSeg, 255)));
}

void BM_ActionsFrame(benchmark::State& state) {
  hop::Engine engine;
  hop::Scene* scene = hop::Scene::create();
  engine.director().runWithScene(scene);
  const hop::act::Action a = loop();
  for (int i = 0; i < kSprites; ++i) {
    hop::Sprite* s = hop::Sprite::create();
    s->setPosition(static_cast<float>(i % 768), static_cast<float>(i / 768));
    scene->addChild(s);
    s->run(a);
  }
  uint64_t frame = 1;
  for (auto _ : state) {
    engine.actions().update(kDt, ++frame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_ActionsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// The same animation written by hand: a phase, its elapsed time and the start values per sprite.
struct Plain {
  float x = 0, y = 0, sx = 1, sy = 1;
  uint8_t opacity = 255;
  int phase = 0;
  double elapsed = 0;
  float startX = 0, startScale = 1, startOpacity = 255;
};

void startPhase(Plain& p) {
  p.startX = p.x;
  p.startScale = p.sx;
  p.startOpacity = p.opacity;
}

void BM_PlainLoopFrame(benchmark::State& state) {
  std::vector<Plain> items(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    items[i].x = static_cast<float>(i % 768);
    items[i].y = static_cast<float>(i / 768);
    startPhase(items[i]);
  }
  for (auto _ : state) {
    for (Plain& p : items) {
      p.elapsed += kDt;
      while (p.elapsed >= kSeg) {  // finish the phase and move on with the leftover
        p.elapsed -= kSeg;
        switch (p.phase) {
          case 0: p.x = p.startX + 40; break;
          case 1: p.sx = p.sy = 1.5f; break;
          case 2: p.opacity = 80; break;
          case 3: p.x = p.startX - 40; break;
          case 4: p.sx = p.sy = 1.0f; break;
          case 5: p.opacity = 255; break;
        }
        p.phase = (p.phase + 1) % 6;
        startPhase(p);
      }
      const float t = static_cast<float>(p.elapsed / kSeg);
      // Opacity is rounded the way the engine rounds it (adding a half), not with a library call.
      switch (p.phase) {
        case 0: p.x = p.startX + 40 * t; break;
        case 1: p.sx = p.sy = p.startScale + (1.5f - p.startScale) * t; break;
        case 2: p.opacity = static_cast<uint8_t>(p.startOpacity + (80 - p.startOpacity) * t + 0.5f); break;
        case 3: p.x = p.startX - 40 * t; break;
        case 4: p.sx = p.sy = p.startScale + (1.0f - p.startScale) * t; break;
        case 5: p.opacity = static_cast<uint8_t>(p.startOpacity + (255 - p.startOpacity) * t + 0.5f); break;
      }
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(items.data());
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_PlainLoopFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// What a hand-written update keeps per sprite: the phase, its elapsed time and the start values.
struct Phase {
  hop::Sprite* sprite = nullptr;
  int phase = 0;
  double elapsed = 0;
  float startX = 0, startScale = 1, startOpacity = 255;
};

void startPhase(Phase& p) {
  p.startX = p.sprite->positionX();
  p.startScale = p.sprite->scaleX();
  p.startOpacity = p.sprite->opacity();
}

void BM_HandLoopOnSprites(benchmark::State& state) {
  hop::Engine engine;
  hop::Scene* scene = hop::Scene::create();
  engine.director().runWithScene(scene);
  std::vector<Phase> items(kSprites);
  for (int i = 0; i < kSprites; ++i) {
    hop::Sprite* s = hop::Sprite::create();
    s->setPosition(static_cast<float>(i % 768), static_cast<float>(i / 768));
    scene->addChild(s);
    items[i].sprite = s;
    startPhase(items[i]);
  }
  for (auto _ : state) {
    for (Phase& p : items) {
      hop::Sprite& s = *p.sprite;
      p.elapsed += kDt;
      while (p.elapsed >= kSeg) {
        p.elapsed -= kSeg;
        switch (p.phase) {
          case 0: s.setPositionX(p.startX + 40); break;
          case 1: s.setScale(1.5f); break;
          case 2: s.setOpacity(80); break;
          case 3: s.setPositionX(p.startX - 40); break;
          case 4: s.setScale(1.0f); break;
          case 5: s.setOpacity(255); break;
        }
        p.phase = (p.phase + 1) % 6;
        startPhase(p);
      }
      const float t = static_cast<float>(p.elapsed / kSeg);
      switch (p.phase) {
        case 0: s.setPositionX(p.startX + 40 * t); break;
        case 1: s.setScale(p.startScale + (1.5f - p.startScale) * t); break;
        case 2: s.setOpacity(static_cast<int>(p.startOpacity + (80 - p.startOpacity) * t + 0.5f)); break;
        case 3: s.setPositionX(p.startX - 40 * t); break;
        case 4: s.setScale(p.startScale + (1.0f - p.startScale) * t); break;
        case 5: s.setOpacity(static_cast<int>(p.startOpacity + (255 - p.startOpacity) * t + 0.5f)); break;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_HandLoopOnSprites)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// 10,000 live runs of the sizes actions have (one to eight steps); each iteration ends 1,000 of
// them, picked at random, and starts 1,000 new ones.
struct Churn {
  static constexpr int kLive = 10000, kTurn = 1000;
  std::vector<std::size_t> sizes, picks;
  Churn() {
    std::mt19937 g(11);
    for (int i = 0; i < 1 << 16; ++i) {
      sizes.push_back(56 + 48 * (1 + g() % 8));
      picks.push_back(g() % kLive);
    }
  }
  template <class Alloc, class Free>
  void run(benchmark::State& state, Alloc alloc, Free free) {
    std::vector<void*> live(kLive);
    std::vector<std::size_t> bytes(kLive);
    std::size_t next = 0;
    for (int i = 0; i < kLive; ++i) live[i] = alloc(bytes[i] = sizes[next++ % sizes.size()]);
    for (auto _ : state) {
      for (int k = 0; k < kTurn; ++k) {
        const std::size_t i = picks[next % picks.size()];
        free(live[i], bytes[i]);
        live[i] = alloc(bytes[i] = sizes[next++ % sizes.size()]);
        *static_cast<char*>(live[i]) = 1;
      }
      benchmark::ClobberMemory();
    }
    for (int i = 0; i < kLive; ++i) free(live[i], bytes[i]);
    state.SetItemsProcessed(state.iterations() * kTurn);
  }
};

void BM_RunPoolChurn(benchmark::State& state) {
  hop::detail::RunPool pool;
  Churn().run(
      state, [&](std::size_t n) { return pool.allocate(n); }, [&](void* p, std::size_t n) { pool.deallocate(p, n); });
}
BENCHMARK(BM_RunPoolChurn)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

void BM_StdPoolChurn(benchmark::State& state) {
  std::pmr::unsynchronized_pool_resource pool;
  Churn().run(
      state, [&](std::size_t n) { return pool.allocate(n, 8); }, [&](void* p, std::size_t n) { pool.deallocate(p, n, 8); });
}
BENCHMARK(BM_StdPoolChurn)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
  hopbench::Recorder rec;
  hopbench::runInterleaved(argc, argv, rec);
  const double hop = rec.time("BM_ActionsFrame" + kMedian);
  const double plain = rec.time("BM_PlainLoopFrame" + kMedian);
  const double hand = rec.time("BM_HandLoopOnSprites" + kMedian);
  if (hop > 0 && plain > 0) {
    hopbench::figure("actions_vs_plain_loop", hop / plain, "x");
    hopbench::figure("actions_frame_10000_sprites", hop / 1000, "ms");
  }
  if (hop > 0 && hand > 0) hopbench::figure("actions_vs_hand_loop_on_sprites", hop / hand, "x");
  const double ours = rec.time("BM_RunPoolChurn" + kMedian);
  const double stdPool = rec.time("BM_StdPoolChurn" + kMedian);
  if (ours > 0 && stdPool > 0) hopbench::figure("run_pool_vs_std_pool_resource", ours / stdPool, "x");
  benchmark::Shutdown();
  return 0;
}
