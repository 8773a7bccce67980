/*
 * Holds the live, changeable pose of one skeleton on top of constant data that may be shared. The
 * constructor makes one Bone and one Slot per data entry in the same order, so an index found in
 * the data also fits the live arrays. Changes to a bone's local values reach its world transform
 * only when updateWorldTransform runs.
 */
#include "hop/skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hop {

void Slot::setAlpha(float a) {
  // NaN compares false with both limits, so clamp would pass it on; the old alpha stays instead.
  if (std::isnan(a)) return;
  color.a = std::clamp(a, 0.0f, 1.0f);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (Slot& s : slots_) {
    s.color = s.data->color;
    s.attachment = s.data->attachment;
  }
}

void Skeleton::updateWorldTransform() {
  // One pass is enough because a parent stands before its children: its world value is already new
  // when a child multiplies by it.
  for (Bone& b : bones_) {
    Affine local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    b.world = b.data->parent >= 0 ? bones_[b.data->parent].world * local : local;
  }
}

Bone* Skeleton::findBone(std::string_view name) {
  int i = data_->findBone(name);
  return i >= 0 ? &bones_[i] : nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
  int i = data_->findSlot(name);
  return i >= 0 ? &slots_[i] : nullptr;
}

}  // namespace hop
