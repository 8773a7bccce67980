// Skeleton JSON: parse, then pose every animation of what parses through the animation state.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "hop/animation_state.h"
#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  auto parsed = hop::parseSkeleton(text, "fuzz.json");
  if (!parsed) return 0;

  // An atlas with a region for every name the file asks for, so binding succeeds.
  hop::Atlas atlas;
  atlas.pages.push_back({"page.png", 64, 64});
  for (const hop::SlotData& slot : parsed.value().slots)
    for (const hop::AttachmentData& att : slot.attachments)
      if (atlas.findRegion(att.regionName) < 0) atlas.regions.push_back({att.regionName, 0, 0, 0, 16, 16});
  if (!hop::bindAtlas(parsed.value(), atlas, "fuzz.atlas").empty()) __builtin_trap();

  auto data = std::make_shared<const hop::SkeletonData>(std::move(parsed.value()));
  hop::Skeleton skeleton(data);
  hop::AnimationState state;
  int track = 0;
  for (const hop::Animation& a : data->animations) {
    for (float t : {0.0f, a.duration() * 0.5f, a.duration(), a.duration() + 1.0f}) {
      skeleton.setBonesToSetupPose();
      a.apply(skeleton, t);
      skeleton.updateWorldTransform();
    }
    state.addAnimation(track % 2, a, track % 3 == 0, track % 4 == 0 ? 0.0f : -0.1f);
    ++track;
  }
  for (int i = 0; i < 20; ++i) {
    state.update(1.0f / 30);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  }
  return 0;
}
