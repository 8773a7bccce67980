// 10,000 repeating timers: one frame of the scheduler, against a hand-written loop of interval
// counters calling a function.
#include <string>
#include <vector>

#include "bench_figures.h"
#include "hop/engine.h"
#include "hop/scene.h"

namespace {

constexpr int kTimers = 10000;
constexpr float kDt = 1.0f / 60;
// The machine is shared and busy: the figures use the median of several runs of each side.
constexpr int kRepetitions = 9;
const std::string kMedian = "/repeats:" + std::to_string(kRepetitions) + "_median";

int gCalls = 0;

void BM_SchedulerFrame(benchmark::State& state) {
  hop::Engine engine;
  hop::Scene* scene = hop::Scene::create();
  engine.director().runWithScene(scene);
  for (int i = 0; i < kTimers; ++i) {
    hop::Node* n = hop::Node::create();
    scene->addChild(n);
    // Intervals of 1 to 4 frames, so that some fire and some only count each frame.
    n->schedule([](float) { ++gCalls; }, kDt * static_cast<float>(1 + i % 4), "tick");
  }
  uint64_t frame = 1;
  for (auto _ : state) {
    engine.scheduler().update(kDt, ++frame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

struct PlainTimer {
  double elapsed = 0, interval = 0;
  void (*fn)(float) = nullptr;
};

void BM_PlainTimerLoop(benchmark::State& state) {
  std::vector<PlainTimer> timers(kTimers);
  for (int i = 0; i < kTimers; ++i) {
    timers[i].interval = kDt * static_cast<float>(1 + i % 4);
    timers[i].fn = [](float) { ++gCalls; };
  }
  for (auto _ : state) {
    for (PlainTimer& t : timers) {
      t.elapsed += kDt;
      while (t.elapsed >= t.interval - 1e-6) {
        t.elapsed -= t.interval;
        t.fn(static_cast<float>(t.interval));
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTimers);
}
BENCHMARK(BM_PlainTimerLoop)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
  hopbench::Recorder rec;
  hopbench::runInterleaved(argc, argv, rec);
  const double hop = rec.time("BM_SchedulerFrame" + kMedian);
  const double plain = rec.time("BM_PlainTimerLoop" + kMedian);
  if (hop > 0 && plain > 0) {
    hopbench::figure("timers_vs_plain_loop", hop / plain, "x");
    hopbench::figure("timers_frame_10000", hop, "us");
  }
  benchmark::Shutdown();
  return 0;
}
