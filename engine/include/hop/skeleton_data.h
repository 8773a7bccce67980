#pragma once
// Skeleton data as loaded from NAME.json and NAME.atlas (docs/skeleton-format.md): bones, slots,
// attachments and animations. Shared, read-only, by every skeleton built from the same files.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hop/atlas.h"
#include "hop/math.h"
#include "hop/parsed.h"

namespace hop {

struct BoneData {
  std::string name;
  int parent = -1;  // index of the parent bone, always lower than this bone's own index
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
  std::string name;
  std::string regionName;
  int region = -1;  // index into SkeletonData::atlas.regions once bound
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float width = -1, height = -1;  // skeleton units; the file leaves them out: the region's size
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color4F color;
  int attachment = -1;  // shown at setup: index into attachments, or -1 for none
  std::vector<AttachmentData> attachments;
  int findAttachment(std::string_view attachmentName) const;
};

enum class Curve : uint8_t { linear, stepped };

struct FloatKey {
  float time = 0, value = 0;
  Curve curve = Curve::linear;
};
struct Vec2Key {
  float time = 0, x = 0, y = 0;
  Curve curve = Curve::linear;
};
struct ColorKey {
  float time = 0;
  Color4F color;
  Curve curve = Curve::linear;
};
struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // index into the slot's attachments, -1 hides it
};

struct BoneTimelines {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate, scale;
};

struct SlotTimelines {
  int slot = 0;
  std::vector<ColorKey> color;
  std::vector<AttachmentKey> attachment;
};

class Skeleton;

class Animation {
 public:
  Animation(std::string name, float duration, std::vector<BoneTimelines> bones,
            std::vector<SlotTimelines> slots)
      : name_(std::move(name)), duration_(duration), bones_(std::move(bones)), slots_(std::move(slots)) {}

  const std::string& name() const { return name_; }
  // Seconds; the file's "duration", or the time of the last key.
  float duration() const { return duration_; }
  const std::vector<BoneTimelines>& boneTimelines() const { return bones_; }
  const std::vector<SlotTimelines>& slotTimelines() const { return slots_; }

  // Poses the skeleton at `time` seconds into the animation: bones relative to their current
  // values (call Skeleton::setBonesToSetupPose first), slot colours and attachments absolutely.
  // Before the first key a timeline holds its first key, after the last key its last.
  void apply(Skeleton& skeleton, float time) const;

 private:
  std::string name_;
  float duration_ = 0;
  std::vector<BoneTimelines> bones_;
  std::vector<SlotTimelines> slots_;
};

struct SkeletonData {
  std::string name;  // the file name it came from
  float width = 0, height = 0;
  float scale = 1;  // the load scale, already applied to positions and sizes
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in drawing order
  std::vector<Animation> animations;
  Atlas atlas;

  int findBone(std::string_view boneName) const;  // index or -1
  int findSlot(std::string_view slotName) const;  // index or -1
  const Animation* findAnimation(std::string_view animationName) const;
};

// Reads the text of a skeleton file. Positions and sizes are multiplied by `scale`. Errors name
// `fileName` and the byte offset or the entry that is wrong. The result has no atlas yet.
Parsed<SkeletonData> parseSkeleton(std::string_view text, std::string_view fileName, float scale = 1.0f);

// Resolves every attachment's region in `atlas` and keeps the atlas in `data`. Returns "" or an
// error naming `atlasName` and the first attachment whose region is missing.
std::string bindAtlas(SkeletonData& data, Atlas atlas, std::string_view atlasName);

// Both files' text at once: parse the skeleton, parse the atlas, bind them.
Parsed<SkeletonData> loadSkeleton(std::string_view jsonText, std::string_view jsonName,
                                  std::string_view atlasText, std::string_view atlasName,
                                  float scale = 1.0f);

}  // namespace hop
