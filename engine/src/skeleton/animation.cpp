/*
 * Poses a skeleton at a given time by sampling key timelines. Rotation and translation are added
 * to what a bone already holds and scale is multiplied in, so the bones must be reset before the
 * first animation of a frame, and several animations stack. Slot colours and attachments are
 * overwritten instead, so the last animation applied wins.
 */
#include <algorithm>

#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

namespace hop {
namespace {

// Where `time` falls among the keys: the key in force and how far (0..1) towards the next one.
// Keys are in time order (the loader checks it).
template <class Key>
std::pair<size_t, float> locate(const std::vector<Key>& keys, float time) {
  // Finds the first key later than the time; the key before it is in force. With keys at 0, 1 and
  // 3 s, a time of 2 gives index 1 and fraction 0.5.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (it == keys.begin()) return {0, 0.0f};
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  // The last key and a stepped key hold their value. A fraction above 0 thus means that key i + 1
  // exists, which apply relies on when it reads that key.
  if (i + 1 >= keys.size() || keys[i].curve == Curve::stepped) return {i, 0.0f};
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (time - keys[i].time) / span : 1.0f};
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void Animation::apply(Skeleton& skeleton, float time) const {
  auto& bones = skeleton.bones();
  for (const BoneTimelines& tl : bones_) {
    // The index is used unchecked, so the skeleton must have the bones this animation was made
    // for.
    Bone& bone = bones[tl.bone];
    if (!tl.rotate.empty()) {
      auto [i, t] = locate(tl.rotate, time);
      float v = t > 0 ? lerp(tl.rotate[i].value, tl.rotate[i + 1].value, t) : tl.rotate[i].value;
      bone.rotation += v;
    }
    if (!tl.translate.empty()) {
      auto [i, t] = locate(tl.translate, time);
      const Vec2Key& k = tl.translate[i];
      bone.x += t > 0 ? lerp(k.x, tl.translate[i + 1].x, t) : k.x;
      bone.y += t > 0 ? lerp(k.y, tl.translate[i + 1].y, t) : k.y;
    }
    if (!tl.scale.empty()) {
      auto [i, t] = locate(tl.scale, time);
      const Vec2Key& k = tl.scale[i];
      bone.scaleX *= t > 0 ? lerp(k.x, tl.scale[i + 1].x, t) : k.x;
      bone.scaleY *= t > 0 ? lerp(k.y, tl.scale[i + 1].y, t) : k.y;
    }
  }
  auto& slots = skeleton.slots();
  for (const SlotTimelines& tl : slots_) {
    Slot& slot = slots[tl.slot];
    if (!tl.color.empty()) {
      auto [i, t] = locate(tl.color, time);
      const Color4F& a = tl.color[i].color;
      if (t > 0) {
        const Color4F& b = tl.color[i + 1].color;
        slot.color = {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
      } else {
        slot.color = a;
      }
    }
    if (!tl.attachment.empty()) {
      auto it = std::upper_bound(tl.attachment.begin(), tl.attachment.end(), time,
                                 [](float tm, const AttachmentKey& k) { return tm < k.time; });
      // Attachments switch without blending. Before the first key, that key's attachment is used
      // already.
      slot.attachment = (it == tl.attachment.begin() ? it : it - 1)->attachment;
    }
  }
}

}  // namespace hop
