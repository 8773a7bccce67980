// One frame of skeletal animation for a crowd of the game's own bunnies: the three bunny skeletons
// of the asset pack, loaded the way the game loads them (through the engine's skeleton cache), 16
// of each, every one playing another of the bunny's animations, out of step. hop's frame (advance
// the animation state, pose the bones and slots from their timelines, compute the world
// transforms) is set against a hand-written pose of the same bones: a plain loop over the same
// keys, copied out of the same data, that computes the same world transforms and slot colours.
// The two are checked to agree before they are timed; their repetitions take turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench_figures.h"
#include "hop/animation_state.h"
#include "hop/files.h"
#include "hop/skeleton.h"
#include "hop/skeleton_cache.h"
#include "hop/skeleton_data.h"

namespace {

// Base names: buildCrowd appends .json and .atlas to each. With kPerBunny at 16, the three names
// give 48 skeletons on each side.
constexpr const char* kBunnies[] = {"KX280721_B_1", "KX280721_B_2", "KX280721_B_3"};
constexpr int kPerBunny = 16;
constexpr float kDt = 1.0f / 60;
// A fixed count, so both sides are timed over the same stretch of animation: 20000 frames at 1/60
// s are about 333 s per repetition. It is also part of the benchmark names that main looks up.
constexpr int kFrames = 20000;
constexpr int kRepetitions = 9;

// --- hop -----------------------------------------------------------------------------------------

struct HopCrowd {
  // Entry i here belongs to entry i of states, so the two vectors must grow together.
  std::vector<std::unique_ptr<hop::Skeleton>> skeletons;
  std::vector<std::unique_ptr<hop::AnimationState>> states;

  void frame() {
    for (size_t i = 0; i < skeletons.size(); ++i) {
      states[i]->update(kDt);
      // The state must have advanced before it poses the skeleton, and the world transforms come
      // last because they are computed from the pose just applied.
      states[i]->apply(*skeletons[i]);
      skeletons[i]->updateWorldTransform();
    }
  }
};

// --- by hand -------------------------------------------------------------------------------------

// One timeline's keys as plain arrays: time, values, and whether the key holds until the next.
struct Keys {
  // Parallel arrays with one entry per key. Rotation has a single value, so its b is filled with
  // zeros.
  std::vector<float> time, a, b;
  std::vector<char> stepped;
};

struct HandBoneTimelines {
  int bone = 0;
  Keys rotate, translate, scale;
};

struct HandSlotTimelines {
  int slot = 0;
  std::vector<float> colorTime;
  std::vector<hop::Color4F> color;
  std::vector<char> colorStepped;
  std::vector<float> attachmentTime;
  std::vector<int> attachment;
};

struct HandBone {
  // Index into HandSkeleton::bones, or -1 for a root. A parent must stand before its children,
  // since handFrame composes the world transforms in one forward pass.
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose
};

struct HandSkeleton {
  std::vector<HandBone> bones;
  std::vector<HandBoneTimelines> boneTimelines;
  std::vector<HandSlotTimelines> slotTimelines;
  float duration = 0;
  // Seconds played, never wrapped here: handFrame takes the remainder by duration. The timed
  // repetitions carry it to about 3000 s, where adding 1/60 to a float would lose precision.
  double time = 0;
  std::vector<hop::Affine> world;
  // Starts as the setup colours. Slots without a colour timeline keep them, as handFrame writes
  // only slots that have one.
  std::vector<hop::Color4F> slotColor;
  std::vector<int> slotAttachment;
};

// The last key at or before t, and how far towards the next one.
inline int keyAt(const std::vector<float>& times, float t, float& along) {
  // The scan starts at the first key on every call, and times must not be empty. When several keys
  // share a time it stops at the last of them: times 0, 0.5, 0.5, 1 at t = 0.5 give index 2.
  int i = 0;
  const int n = int(times.size());
  while (i + 1 < n && times[size_t(i) + 1] <= t) ++i;
  // Stays 0 before the first key and from the last key on, so callers hold that key's value. A
  // positive result means key i + 1 exists, which makes reading it valid.
  along = 0;
  if (t >= times[size_t(i)] && i + 1 < n) {
    const float span = times[size_t(i) + 1] - times[size_t(i)];
    // With keys at 0, 0.5 and 1, t = 0.75 gives index 1 and (0.75 - 0.5) / 0.5 = 0.5.
    along = span > 0 ? (t - times[size_t(i)]) / span : 1.0f;
  }
  return i;
}

inline bool sample(const Keys& k, float t, float& a, float& b) {
  // False leaves a and b untouched and tells handFrame to keep the setup value for this channel.
  if (k.time.empty()) return false;
  float along = 0;
  const size_t i = size_t(keyAt(k.time, t, along));
  if (along > 0 && !k.stepped[i]) {
    a = k.a[i] + (k.a[i + 1] - k.a[i]) * along;
    b = k.b[i] + (k.b[i + 1] - k.b[i]) * along;
  } else {
    a = k.a[i];
    b = k.b[i];
  }
  return true;
}

void handFrame(HandSkeleton& s) {
  s.time += kDt;
  // Wraps the loop: a duration of 2 s at time 2.5 samples 0.5. An animation of zero length stays
  // at its start, which also avoids a remainder by zero.
  const float t = s.duration > 0 ? float(std::fmod(s.time, double(s.duration))) : 0;
  struct Local {
    float x, y, rotation, scaleX, scaleY;
  };
  // A stack array spares an allocation per frame. buildCrowd refuses skeletons with more than 64
  // bones, and that limit must change together with this size.
  Local local[64];
  const size_t n = s.bones.size();
  for (size_t i = 0; i < n; ++i) {
    const HandBone& b = s.bones[i];
    // Every frame starts again from the setup pose, because the timelines below are relative to
    // it. Without the reset, rotations and offsets would pile up from frame to frame.
    local[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (const HandBoneTimelines& tl : s.boneTimelines) {
    Local& l = local[tl.bone];
    float a = 0, b = 0;
    if (sample(tl.rotate, t, a, b)) l.rotation += a;
    if (sample(tl.translate, t, a, b)) {
      l.x += a;
      l.y += b;
    }
    if (sample(tl.scale, t, a, b)) {
      // Scale keys multiply the setup scale, whereas rotation and translation keys are added:
      // setup 2 with key 1.5 gives 3.
      l.scaleX *= a;
      l.scaleY *= b;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Local& l = local[i];
    const float rad = l.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), sn = std::sin(rad);
    // The first two numbers are the rotated x axis times scaleX, the next two the y axis times
    // scaleY. A rotation of 90 degrees with scales 2 and 1 gives 0, 2, -1, 0.
    const hop::Affine m{c * l.scaleX, sn * l.scaleX, -sn * l.scaleY, c * l.scaleY, l.x, l.y};
    const int p = s.bones[i].parent;
    // The parent's world transform is already this frame's, given parents come first. The parent
    // stands on the left; swapping the factors would give another pose.
    s.world[i] = p >= 0 ? s.world[size_t(p)] * m : m;
  }
  for (const HandSlotTimelines& tl : s.slotTimelines) {
    if (!tl.colorTime.empty()) {
      float along = 0;
      const size_t i = size_t(keyAt(tl.colorTime, t, along));
      const hop::Color4F& a = tl.color[i];
      if (along > 0 && !tl.colorStepped[i]) {
        const hop::Color4F& b = tl.color[i + 1];
        s.slotColor[size_t(tl.slot)] = {a.r + (b.r - a.r) * along, a.g + (b.g - a.g) * along,
                                        a.b + (b.b - a.b) * along, a.a + (b.a - a.a) * along};
      } else {
        s.slotColor[size_t(tl.slot)] = a;
      }
    }
    if (!tl.attachmentTime.empty()) {
      // Attachments switch at their key and are never blended, so only the index is needed. Before
      // the first key, the first key's attachment is used.
      size_t i = 0;
      while (i + 1 < tl.attachmentTime.size() && tl.attachmentTime[i + 1] <= t) ++i;
      s.slotAttachment[size_t(tl.slot)] = tl.attachment[i];
    }
  }
}

template <typename KeyT, typename A, typename B>
Keys copyKeys(const std::vector<KeyT>& keys, A first, B second) {
  Keys k;
  for (const KeyT& key : keys) {
    k.time.push_back(key.time);
    k.a.push_back(first(key));
    k.b.push_back(second(key));
    // Only stepped keys are told apart; sample blends every other curve linearly.
    k.stepped.push_back(key.curve == hop::Curve::stepped);
  }
  return k;
}

// Copies all it needs into plain arrays, so the result holds no reference to data or anim. The
// world transforms are sized here but get their values in the first handFrame.
HandSkeleton handSkeleton(const hop::SkeletonData& data, const hop::Animation& anim, double startTime) {
  HandSkeleton s;
  for (const hop::BoneData& b : data.bones) s.bones.push_back({b.parent, b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (const hop::BoneTimelines& tl : anim.boneTimelines()) {
    HandBoneTimelines h;
    h.bone = tl.bone;
    h.rotate = copyKeys(tl.rotate, [](const hop::FloatKey& k) { return k.value; }, [](const hop::FloatKey&) { return 0.0f; });
    h.translate = copyKeys(tl.translate, [](const hop::Vec2Key& k) { return k.x; }, [](const hop::Vec2Key& k) { return k.y; });
    h.scale = copyKeys(tl.scale, [](const hop::Vec2Key& k) { return k.x; }, [](const hop::Vec2Key& k) { return k.y; });
    s.boneTimelines.push_back(std::move(h));
  }
  for (const hop::SlotTimelines& tl : anim.slotTimelines()) {
    HandSlotTimelines h;
    h.slot = tl.slot;
    for (const hop::ColorKey& k : tl.color) {
      h.colorTime.push_back(k.time);
      h.color.push_back(k.color);
      h.colorStepped.push_back(k.curve == hop::Curve::stepped);
    }
    for (const hop::AttachmentKey& k : tl.attachment) {
      h.attachmentTime.push_back(k.time);
      h.attachment.push_back(k.attachment);
    }
    s.slotTimelines.push_back(std::move(h));
  }
  s.duration = anim.duration();
  s.time = startTime;
  s.world.resize(data.bones.size());
  for (const hop::SlotData& slot : data.slots) {
    s.slotColor.push_back(slot.color);
    s.slotAttachment.push_back(slot.attachment);
  }
  return s;
}

// --- the crowd -----------------------------------------------------------------------------------

std::unique_ptr<hop::FileLookup> g_files;
// Built on a raw pointer to g_files. Being declared after it, the cache is destroyed first.
std::unique_ptr<hop::SkeletonCache> g_cache;
HopCrowd g_hop;
std::vector<HandSkeleton> g_hand;

bool buildCrowd() {
  g_files = std::make_unique<hop::FileLookup>(BUNNY_ASSET_DIR);
  g_cache = std::make_unique<hop::SkeletonCache>(g_files.get());
  int n = 0;
  for (const char* bunny : kBunnies) {
    const std::string base = bunny;
    auto data = g_cache->load(base + ".json", base + ".atlas", 1.0f);
    if (!data || data->animations.empty() || data->bones.size() > 64) {
      std::fprintf(stderr, "bench_skeleton: cannot load the bunny %s from %s\n", bunny, BUNNY_ASSET_DIR);
      return false;
    }
    for (int i = 0; i < kPerBunny; ++i, ++n) {
      // Every bunny plays another animation, some way into it.
      const hop::Animation& anim = data->animations[size_t(n * 7) % data->animations.size()];
      // n runs on across the three skeletons, so no two bunnies share a start: the first begins at
      // 0 s, the last (n = 47) at 1.739 s.
      const double start = 0.037 * n;
      g_hop.skeletons.push_back(std::make_unique<hop::Skeleton>(data));
      g_hop.states.push_back(std::make_unique<hop::AnimationState>());
      g_hop.states.back()->setAnimation(0, anim, true);
      // Brings hop's state to the start time that the hand copy receives directly, so both sides
      // sample the same moment from then on.
      g_hop.states.back()->update(float(start));
      g_hand.push_back(handSkeleton(*data, anim, start));
    }
  }
  return true;
}

void handCrowdFrame() {
  for (HandSkeleton& s : g_hand) handFrame(s);
}

// After the same frames both sides must show the same pose; the largest difference found.
double poseDifference() {
  // Matrix entries, positions and colour channels all feed one maximum, so main's single tolerance
  // applies to each.
  double worst = 0;
  for (size_t i = 0; i < g_hand.size(); ++i) {
    const auto& bones = g_hop.skeletons[i]->bones();
    for (size_t b = 0; b < bones.size(); ++b) {
      const hop::Affine& x = bones[b].world;
      const hop::Affine& y = g_hand[i].world[b];
      for (double d : {x.a - y.a, x.b - y.b, x.c - y.c, x.d - y.d, x.tx - y.tx, x.ty - y.ty})
        worst = std::max(worst, std::abs(d));
    }
    const auto& slots = g_hop.skeletons[i]->slots();
    for (size_t s = 0; s < slots.size(); ++s) {
      const hop::Color4F& x = slots[s].color;
      const hop::Color4F& y = g_hand[i].slotColor[s];
      for (double d : {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}) worst = std::max(worst, std::abs(d));
      // Attachments are indices, whose distance means nothing. Any mismatch counts as 1, far above
      // main's limit of 0.001.
      if (slots[s].attachment != g_hand[i].slotAttachment[s]) worst = std::max(worst, 1.0);
    }
  }
  return worst;
}

// The crowd is global and not rebuilt, so each repetition carries on from the pose where the
// previous one stopped.
void BM_BunnyCrowdHop(benchmark::State& state) {
  for (auto _ : state) {
    g_hop.frame();
    benchmark::DoNotOptimize(g_hop.skeletons.back()->bones().back().world);
  }
}

void BM_BunnyCrowdHandPose(benchmark::State& state) {
  for (auto _ : state) {
    handCrowdFrame();
    benchmark::DoNotOptimize(g_hand.back().world.back());
  }
}

BENCHMARK(BM_BunnyCrowdHop)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BunnyCrowdHandPose)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!buildCrowd()) return 1;
  // The same frames on both sides, then the poses compared (a loop's wrap included).
  for (int i = 0; i < 300; ++i) {
    g_hop.frame();
    handCrowdFrame();
  }
  const double difference = poseDifference();
  // Timing starts only once the poses agree after 300 frames, or 5 s of animation; otherwise the
  // ratio would compare different work.
  if (difference > 1e-3) {
    std::fprintf(stderr, "bench_skeleton: the hand-written pose differs from hop's by %g\n", difference);
    return 1;
  }

  hopbench::Recorder rec;
  hopbench::runInterleaved(argc, argv, rec);
  benchmark::Shutdown();

  // Must match the name the library builds from the Iterations and Repetitions settings. For an
  // unknown name rec.time returns 0, and the figures below are left out.
  const std::string median = "/iterations:" + std::to_string(kFrames) + "/repeats:" + std::to_string(kRepetitions) + "_median";
  const double hopUs = rec.time("BM_BunnyCrowdHop" + median);
  const double handUs = rec.time("BM_BunnyCrowdHandPose" + median);
  std::printf("%zu bunnies (%d of each of %zu skeletons), medians of %d x %d frames, poses agree to %.1g\n",
              g_hand.size(), kPerBunny, std::size(kBunnies), kRepetitions, kFrames, difference);
  if (hopUs > 0 && handUs > 0) hopbench::figure("skeleton_vs_hand_pose", hopUs / handUs, "x");
  // The benchmarks report microseconds, hence the division: 250 becomes 0.25 ms for the whole
  // crowd, not for one bunny.
  if (hopUs > 0) hopbench::figure("skeleton_crowd_frame_ms", hopUs / 1000, "ms");
  if (handUs > 0) hopbench::figure("hand_pose_crowd_frame_ms", handUs / 1000, "ms");
  return 0;
}
