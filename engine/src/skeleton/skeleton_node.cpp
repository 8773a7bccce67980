/*
 * Plays and draws one skeleton as a node. Animation calls look the name up in the shared data,
 * hand the animation to state_ and mark the pose dirty. update advances state_ and calls pose,
 * which applies it to the skeleton and recomputes the world transforms; draw and skeletonBounds
 * call pose themselves when a change is still pending. A node without data has no skeleton_: it
 * skips updates, draws a placeholder box with its name, and its animation calls return null.
 */
#include "hop/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/missing_box.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/files.h"
#include "hop/log.h"
#include "hop/skeleton_cache.h"
#include "hop/texture_cache.h"
#include "hop/trace.h"

namespace hop {
namespace {

std::string stripJson(const std::string& file) {
  constexpr std::string_view ext = ".json";
  // "hero/cat.json" becomes "hero/cat". A name that is only ".json" stays whole, because the test
  // asks for at least one character before the extension.
  if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
    return file.substr(0, file.size() - ext.size());
  return file;
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  std::shared_ptr<const SkeletonData> data;
  if (Engine* e = engine()) {
    data = e->skeletons().load(jsonFile, atlasFile, scale);
  } else {
    log(LogLevel::error, "skeleton " + jsonFile + ": file not found or unreadable");
  }
  // The node is made even when loading gave no data; it then shows the placeholder box.
  return make<SkeletonNode>(std::move(data), stripJson(jsonFile));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, std::string baseName) {
  return make<SkeletonNode>(std::move(data), std::move(baseName));
}

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data, std::string baseName)
    : baseName_(std::move(baseName)) {
  if (data) skeleton_ = std::make_unique<Skeleton>(std::move(data));
  enableFrameUpdate();
}

void SkeletonNode::describe(NodeInfo& info) const {
  Node::describe(info);
  info.type = typeName();
  info.picture = baseName_;
}

void SkeletonNode::traceAnim(const char* op, int track, std::string_view name, bool loop, float delay) const {
  Engine* e = engine();
  if (!e || !e->trace().enabled()) return;
  e->trace().write("anim", {{"op", op}, {"skeleton", baseName_}, {"track", track}, {"name", name},
                            {"loop", loop}, {"delay", delay}});
}

// Silent when there is no skeleton; an unknown name is logged as a warning. The result points into
// the data that skeleton_ uses.
const Animation* SkeletonNode::findAnimation(std::string_view name) const {
  if (!skeleton_) return nullptr;
  const Animation* a = skeleton_->data().findAnimation(name);
  if (!a) log(LogLevel::warning, "skeleton " + baseName_ + ": no animation '" + std::string(name) + "'");
  return a;
}

Slot* SkeletonNode::findSlot(std::string_view name) {
  if (!skeleton_) return nullptr;
  Slot* s = skeleton_->findSlot(name);
  if (!s) log(LogLevel::warning, "skeleton " + baseName_ + ": no slot '" + std::string(name) + "'");
  return s;
}

// poseDirty_ is left alone because draw reads the slot's colour directly. True means the slot was
// found, even if setAlpha ignored a NaN.
bool SkeletonNode::setSlotAlpha(std::string_view slotName, float alpha) {
  Slot* s = findSlot(slotName);
  if (!s) return false;
  s->setAlpha(alpha);
  return true;
}

TrackEntry* SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
  // Traced before the lookup, so requests for unknown animations show up in the trace as well.
  traceAnim("set", track, name, loop, 0);
  const Animation* a = findAnimation(name);
  if (!a) return nullptr;
  TrackEntry* e = state_.setAnimation(track, *a, loop);
  if (!e) log(LogLevel::warning, "skeleton " + baseName_ + ": no track " + std::to_string(track));
  // Lets draw or skeletonBounds pick up the change without waiting for the next update.
  poseDirty_ = true;
  return e;
}

TrackEntry* SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
  traceAnim("add", track, name, loop, delay);
  const Animation* a = findAnimation(name);
  if (!a) return nullptr;
  TrackEntry* e = state_.addAnimation(track, *a, loop, delay);
  if (!e) log(LogLevel::warning, "skeleton " + baseName_ + ": no track " + std::to_string(track));
  poseDirty_ = true;
  return e;
}

void SkeletonNode::clearTrack(int track) {
  state_.clearTrack(track);
  poseDirty_ = true;
}

const Animation* SkeletonNode::currentAnimation(int track) const {
  TrackEntry* e = state_.current(track);
  return e ? &e->animation() : nullptr;
}

void SkeletonNode::pose() {
  if (!skeleton_) return;
  // The state has to be applied before the world transforms are computed; the other way round they
  // would still show the previous pose.
  state_.apply(*skeleton_);
  skeleton_->updateWorldTransform();
  poseDirty_ = false;
}

void SkeletonNode::update(float dt) {
  if (!skeleton_) return;
  state_.update(dt);
  pose();
}

namespace {

// Corners of an attachment in skeleton space: bottom-left, bottom-right, top-right, top-left.
void attachmentCorners(const Bone& bone, const AttachmentData& att, Vec2 out[4]) {
  // The right-hand transform acts first: the attachment is placed relative to its bone, then the
  // bone's world transform carries it into skeleton space.
  Affine t = bone.world * localTransform(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
  // The origin is the centre, so a 100 by 40 attachment spans (-50, -20) to (50, 20) before the
  // transform.
  float hw = att.width * 0.5f, hh = att.height * 0.5f;
  out[0] = t.apply({-hw, -hh});
  out[1] = t.apply({hw, -hh});
  out[2] = t.apply({hw, hh});
  out[3] = t.apply({-hw, hh});
}

}  // namespace

Rect SkeletonNode::skeletonBounds() {
  if (!skeleton_) return {};
  if (poseDirty_) pose();
  // The limits start inside out, so the first corner replaces all four.
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  bool any = false;
  // The bounds are in skeleton space, without the node's own transform. Slots with alpha 0 count
  // here, although draw skips them.
  for (const Slot& slot : skeleton_->slots()) {
    const AttachmentData* att = slot.currentAttachment();
    if (!att) continue;
    Vec2 c[4];
    attachmentCorners(skeleton_->bones()[slot.data->bone], *att, c);
    for (const Vec2& p : c) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
    any = true;
  }
  return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

void SkeletonNode::draw(DrawContext& dc) {
  if (!skeleton_) {
    drawMissingBox(dc, missingBox_, dc.vertexColor(), baseName_);
    return;
  }
  if (poseDirty_) pose();
  const SkeletonData& data = skeleton_->data();
  Engine* e = engine();
  if (!e) return;
  // Textures are fetched at the first draw, one per atlas page and in the same order, so
  // region.page also indexes pages_. Once the counts match, later draws reuse them.
  if (pages_.size() != data.atlas.pages.size()) {
    pages_.clear();
    for (const AtlasPage& p : data.atlas.pages) pages_.emplace_back(e->textures().get(p.file));
  }
  const Affine& world = dc.transform();
  Color3B tint = dc.color();
  float opacity = dc.opacity() / 255.0f;
  for (const Slot& slot : skeleton_->slots()) {
    const AttachmentData* att = slot.currentAttachment();
    if (!att || slot.color.a <= 0) continue;
    const AtlasRegion& region = data.atlas.regions[att->region];
    const AtlasPage& page = data.atlas.pages[region.page];
    Vec2 c[4];
    attachmentCorners(skeleton_->bones()[slot.data->bone], *att, c);
    for (Vec2& p : c) p = world.apply(p);
    // Turns atlas pixels into fractions of the page: x 64 and width 32 on a page 256 wide give
    // 0.25 to 0.375.
    UvRect uv{static_cast<float>(region.x) / page.width, static_cast<float>(region.y) / page.height,
              static_cast<float>(region.x + region.width) / page.width,
              static_cast<float>(region.y + region.height) / page.height};
    // Slot colours run from 0 to 1 and the tint from 0 to 255: red 0.5 with tint 128 gives about
    // 0.25. Alpha combines the slot's alpha with the node's opacity.
    Color4B col{unitToByte(slot.color.r * tint.r / 255.0f), unitToByte(slot.color.g * tint.g / 255.0f),
                unitToByte(slot.color.b * tint.b / 255.0f), unitToByte(slot.color.a * opacity)};
    // Catches what the earlier alpha test cannot: with a node opacity of 0 the result is 0
    // whatever the slot's alpha.
    if (col.a == 0) continue;
    dc.quad(pages_[region.page], c, uv, col, BlendMode::alpha);
  }
}

}  // namespace hop
