// One frame of skeletal animation for a crowd: 50 skeletons of 30 bones each, every bone and slot
// keyed. "Frame" = advance the animation state, pose the bones from their timelines, compute the
// world transforms. The baseline is the bare world-transform pass over the same bones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hop/animation_state.h"
#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

namespace {

constexpr int kSkeletons = 50;
constexpr int kBones = 30;

std::string crowdJson() {
  std::string j = R"({"bones":[{"name":"b0"})";
  for (int i = 1; i < kBones; ++i)
    j += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string((i - 1) / 2) +
         "\",\"x\":10,\"y\":" + std::to_string(i) + ",\"rotation\":" + std::to_string(i * 7) + "}";
  j += R"(],"slots":[)";
  for (int i = 0; i < kBones; ++i)
    j += std::string(i ? "," : "") + "{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"b" + std::to_string(i) +
         "\",\"attachment\":\"part\"}";
  j += R"(],"animations":{"Idle":{"duration":2,"bones":{)";
  for (int i = 0; i < kBones; ++i) {
    j += std::string(i ? "," : "") + "\"b" + std::to_string(i) + "\":{\"rotate\":[";
    for (int k = 0; k <= 8; ++k)
      j += std::string(k ? "," : "") + "{\"time\":" + std::to_string(k * 0.25) + ",\"angle\":" + std::to_string((k % 3) * 5) + "}";
    j += "],\"translate\":[{\"time\":0},{\"time\":1,\"x\":3,\"y\":4},{\"time\":2}],";
    j += "\"scale\":[{\"time\":0},{\"time\":1,\"x\":1.1,\"y\":0.9},{\"time\":2}]}";
  }
  j += R"(},"slots":{)";
  for (int i = 0; i < kBones; ++i)
    j += std::string(i ? "," : "") + "\"s" + std::to_string(i) +
         "\":{\"color\":[{\"time\":0,\"color\":\"ffffffff\"},{\"time\":2,\"color\":\"ffffff80\"}]}";
  j += "}}}}";
  return j;
}

struct Crowd {
  std::shared_ptr<const hop::SkeletonData> data;
  std::vector<std::unique_ptr<hop::Skeleton>> skeletons;
  std::vector<std::unique_ptr<hop::AnimationState>> states;

  Crowd() {
    auto parsed = hop::loadSkeleton(crowdJson(), "crowd.json", "page p.png 64 64\nregion part 0 0 16 16\n", "crowd.atlas");
    if (!parsed) {
      std::fprintf(stderr, "%s\n", parsed.error().c_str());
      std::abort();
    }
    data = std::make_shared<const hop::SkeletonData>(std::move(parsed.value()));
    for (int i = 0; i < kSkeletons; ++i) {
      skeletons.push_back(std::make_unique<hop::Skeleton>(data));
      states.push_back(std::make_unique<hop::AnimationState>());
      states.back()->setAnimation(1, *data->findAnimation("Idle"), true);
      states.back()->update(0.037f * static_cast<float>(i));  // out of step with each other
    }
  }

  void frame(float dt) {
    for (int i = 0; i < kSkeletons; ++i) {
      states[i]->update(dt);
      states[i]->apply(*skeletons[i]);
      skeletons[i]->updateWorldTransform();
    }
  }

  void worldOnly() {
    for (auto& s : skeletons) s->updateWorldTransform();
  }
};


void BM_CrowdFrame(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    crowd.frame(1.0f / 60);
    benchmark::DoNotOptimize(crowd.skeletons.back()->bones().back().world);
  }
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

void BM_BaselineWorldTransformsOnly(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) {
    crowd.worldOnly();
    benchmark::DoNotOptimize(crowd.skeletons.back()->bones().back().world);
  }
}
BENCHMARK(BM_BaselineWorldTransformsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The headline: mean wall time of one crowd frame over a few seconds of frames.
  Crowd crowd;
  constexpr int kFrames = 600;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) crowd.frame(1.0f / 60);
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("figure skeleton_frame_50x30 %.3f ms\n", took.count() / kFrames);
  return 0;
}
