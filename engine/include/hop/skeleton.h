#pragma once
// One posable instance of SkeletonData: each bone's current local values and world transform, each
// slot's current colour and attachment. No drawing here; SkeletonNode draws it.
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "hop/math.h"
#include "hop/float_math.h"
#include "hop/skeleton_data.h"

namespace hop {

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Affine world;  // skeleton space, valid after Skeleton::updateWorldTransform
};

struct Slot {
  const SlotData* data = nullptr;
  Color4F color;
  int attachment = -1;  // index into data->attachments, -1 for none

  const std::string& name() const { return data->name; }
  // The game hides a slot with alpha 0 and shows it with 1; clamped to 0..1.
  void setAlpha(float a);
  const AttachmentData* currentAttachment() const {
    return attachment >= 0 ? &data->attachments[attachment] : nullptr;
  }
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
  }
  // Bones in file order, so each parent's world transform is ready before its children's.
  void updateWorldTransform();

  Bone* findBone(std::string_view name);
  Slot* findSlot(std::string_view name);
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }  // in drawing order
  const std::vector<Slot>& slots() const { return slots_; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

// The local transform translate(x, y) × rotate(degrees, counter-clockwise) × scale(sx, sy).
// Inline: the world-transform pass calls it for every bone of every skeleton every frame.
inline Affine localTransform(float x, float y, float rotationDeg, float sx, float sy) {
  const float rad = rotationDeg * std::numbers::pi_v<float> / 180.0f;
  float s, c;
  sineCosine(rad, s, c);
  return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

}  // namespace hop
