#pragma once
// An animated skeleton in the scene graph. It loads NAME.json and NAME.atlas through the engine's
// file lookup, advances its animation state every frame and draws one textured quad per slot that
// shows an attachment, through the slot's bone and the node's world transform.
//
// A file that is missing or broken gives a log line (file name and what is wrong; a missing file
// once) and an empty node: it draws a magenta box where the skeleton would stand (64 x 64 on its
// origin unless told its size) and its animation calls do nothing. A missing animation or slot logs one
// line and does nothing. Every setAnimation/addAnimation writes an `anim` trace line.
//
// The skeleton's origin (its root bone's parent space) sits at the node's position; the content
// size stays 0 × 0, so the anchor point has no effect on placement.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hop/animation_state.h"
#include "hop/node.h"
#include "hop/renderer.h"
#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

namespace hop {

class SkeletonNode : public Node {
 public:
  // Skeleton data file, atlas file, load scale (positions and sizes multiplied by it).
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
  // From data already loaded; `baseName` names it in traces and log lines.
  static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, std::string baseName);

  explicit SkeletonNode(std::shared_ptr<const SkeletonData> data, std::string baseName);

  const char* typeName() const override { return "SkeletonNode"; }
  void describe(NodeInfo& info) const override;

  // The skeleton file's name without ".json": what traces and the script call it.
  const std::string& baseName() const { return baseName_; }
  // True when loading failed.
  bool isEmpty() const { return !skeleton_; }
  // Where an empty node draws its box, in its own space.
  void setMissingBox(const Rect& box) { missingBox_ = box; }

  // Replaces what plays on the track at once (and drops its queue).
  TrackEntry* setAnimation(int track, std::string_view name, bool loop);
  // Queues behind the last entry of the track; see animation_state.h for the delay rule.
  TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0);
  void clearTrack(int track);
  TrackEntry* current(int track) const { return state_.current(track); }
  const Animation* currentAnimation(int track) const;

  // nullptr (with a log line) when there is no such animation or slot.
  const Animation* findAnimation(std::string_view name) const;
  Slot* findSlot(std::string_view name);
  // Sets the alpha (0 hides, 1 shows) of a slot's colour. False when there is no such slot.
  bool setSlotAlpha(std::string_view slotName, float alpha);

  void setTimeScale(float scale) { state_.setTimeScale(scale); }
  float timeScale() const { return state_.timeScale(); }

  // For every entry of every track; see TrackEntry for when they are called.
  void setCompleteListener(TrackEntry::Listener fn) { state_.setCompleteListener(std::move(fn)); }
  void setEndListener(TrackEntry::Listener fn) { state_.setEndListener(std::move(fn)); }

  // The box of the attachments shown now, in the node's own space (empty for an empty node).
  Rect skeletonBounds();

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState& state() { return state_; }

  void update(float dt) override;
  void draw(DrawContext& dc) override;

 private:
  void pose();
  void traceAnim(const char* op, int track, std::string_view name, bool loop, float delay) const;

  std::string baseName_;
  std::unique_ptr<Skeleton> skeleton_;
  AnimationState state_;
  std::vector<TextureRef> pages_;  // the atlas page pictures, held from the first draw on
  Rect missingBox_{-32, 0, 64, 64};
  bool poseDirty_ = true;
};

}  // namespace hop
