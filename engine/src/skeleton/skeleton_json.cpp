// NAME.json → SkeletonData. Every check names the entry that is wrong, so a broken asset can be
// fixed from the one log line it produces.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "hop/skeleton_data.h"

namespace hop {
namespace {

using nlohmann::json;

// Thrown inside this file only; parseSkeleton turns it into the error of its result.
struct FormatError {
  // Begins with the path of the failing entry, as in "bones[2].x: expected a number";
  // parseSkeleton puts the file name in front.
  std::string what;
};

// Never returns, so callers may use a pointer right after testing it, and curve can end with this
// call instead of a return.
[[noreturn]] void fail(const std::string& path, const std::string& what) { throw FormatError{path + ": " + what}; }

// Values beyond this are certainly broken data, and staying far below float's range keeps all
// later arithmetic finite.
constexpr double kMaxMagnitude = 1e7;

// Null means the key is absent. A key whose value is JSON null still gives a pointer, so callers
// that accept null test is_null themselves. The pointer leads into the parsed document and must
// not outlive it.
const json* member(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// An absent key gives def; a present value of another type, null included, is an error. The range
// is checked on the double, before narrowing, so 1e300 is refused instead of overflowing the
// float.
float number(const json& obj, const char* key, float def, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) return def;
  if (!v->is_number()) fail(path + "." + key, "expected a number");
  double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxMagnitude) fail(path + "." + key, "number out of range");
  return static_cast<float>(d);
}

// For required strings: there is no default. A missing key is reported on the enclosing entry's
// path, a wrong type on the key's own path.
std::string text(const json& obj, const char* key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) fail(path, std::string("missing \"") + key + "\"");
  if (!v->is_string()) fail(path + "." + key, "expected a string");
  return v->get<std::string>();
}

// Returns its argument so that the check can wrap an expression, as in object(keys[i], keyPath).
const json& object(const json& v, const std::string& path) {
  if (!v.is_object()) fail(path, "expected an object");
  return v;
}

// Null only when the key is absent; a value of another type, JSON null included, fails.
const json* optionalObject(const json& obj, const char* key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) return nullptr;
  return &object(*v, path + "." + key);
}

const json* optionalArray(const json& obj, const char* key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) return nullptr;
  if (!v->is_array()) fail(path + "." + key, "expected an array");
  return v;
}

// Gives 0 to 15, or -1 for any other character, which color turns into a format error.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBBAA", or "RRGGBB" for an opaque colour.
Color4F color(const json& obj, const char* key, const std::string& path) {
  const json* v = member(obj, key);
  if (!v) return {};
  if (!v->is_string()) fail(path + "." + key, "expected a colour string RRGGBBAA");
  const std::string& s = v->get_ref<const std::string&>();
  if (s.size() != 8 && s.size() != 6) fail(path + "." + key, "expected a colour string RRGGBBAA");
  // A six-digit string fills only the first three channels, so the fourth keeps its 1 and the
  // colour is opaque.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) fail(path + "." + key, "expected a colour string RRGGBBAA");
    // Two digits give 0 to 255, then 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

// No curve means linear. An unknown name and a value that is not a string both fall through to the
// same failure.
Curve curve(const json& key, const std::string& path) {
  const json* v = member(key, "curve");
  if (!v) return Curve::linear;
  if (v->is_string()) {
    if (*v == "linear") return Curve::linear;
    if (*v == "stepped") return Curve::stepped;
  }
  fail(path + ".curve", "expected \"linear\" or \"stepped\"");
}

// Calls read(keyObject, path, time) for each key, checking that times never go backwards.
template <class Read>
void forEachKey(const json& keys, const std::string& path, float& lastTime, Read read) {
  if (!keys.is_array()) fail(path, "expected an array of keys");
  float previous = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string keyPath = path + "[" + std::to_string(i) + "]";
    const json& key = object(keys[i], keyPath);
    // A key without a time counts as time 0, so leaving it out after a later key is an order
    // error.
    float time = number(key, "time", 0, keyPath);
    if (time < 0) fail(keyPath + ".time", "negative time");
    // Equal times are allowed and only a step back fails: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4
    // fails at index 2.
    if (i > 0 && time < previous) fail(keyPath + ".time", "keys out of time order");
    previous = time;
    // The caller passes the same lastTime for all timelines of an animation, so it ends as the
    // latest key time among them.
    lastTime = std::max(lastTime, time);
    read(key, keyPath, time);
  }
}

// The index of the named attachment of a slot. A name the file's "attachments" section does not
// list stands for the atlas region of that name, drawn at the region's size.
int attachmentIndex(SlotData& slot, const std::string& name) {
  int i = slot.findAttachment(name);
  if (i >= 0) return i;
  // The size is left alone here; bindAtlas later looks the region up and replaces a size below 0.
  // The caller gets an index because push_back may move the elements, which would break a pointer.
  AttachmentData a;
  a.name = name;
  a.regionName = name;
  slot.attachments.push_back(std::move(a));
  return static_cast<int>(slot.attachments.size()) - 1;
}

// Appends bones in file order and looks each parent up among those already read. A parent's index
// is therefore below its child's, which Skeleton::updateWorldTransform relies on, and no bone can
// be its own ancestor.
void readBones(const json& root, SkeletonData& data, float scale) {
  const json* bones = optionalArray(root, "bones", "bones");
  if (!bones) return;
  for (size_t i = 0; i < bones->size(); ++i) {
    std::string path = "bones[" + std::to_string(i) + "]";
    const json& b = object((*bones)[i], path);
    BoneData bone;
    bone.name = text(b, "name", path);
    if (data.findBone(bone.name) >= 0) fail(path, "bone '" + bone.name + "' listed twice");
    // A null parent is treated like an absent one: bone.parent keeps its default.
    if (const json* parent = member(b, "parent"); parent && !parent->is_null()) {
      if (!parent->is_string()) fail(path + ".parent", "expected a string");
      bone.parent = data.findBone(parent->get<std::string>());
      if (bone.parent < 0)
        fail(path + ".parent", "unknown bone '" + parent->get<std::string>() + "' (parents come first)");
    }
    // The load scale applies to lengths only, so x 100 at scale 0.5 becomes 50. Angles and scale
    // factors do not depend on the unit of length and are stored as read.
    bone.x = number(b, "x", 0, path) * scale;
    bone.y = number(b, "y", 0, path) * scale;
    bone.rotation = number(b, "rotation", 0, path);
    bone.scaleX = number(b, "scaleX", 1, path);
    bone.scaleY = number(b, "scaleY", 1, path);
    data.bones.push_back(std::move(bone));
  }
}

void readAttachments(const json& root, SkeletonData& data, float scale) {
  const json* all = optionalObject(root, "attachments", "attachments");
  if (!all) return;
  // Slots are found by name, so data.slots must be filled before this runs.
  for (const auto& [slotName, list] : all->items()) {
    std::string slotPath = "attachments." + slotName;
    int slot = data.findSlot(slotName);
    if (slot < 0) fail(slotPath, "unknown slot '" + slotName + "'");
    // The JSON library iterates object members in sorted key order, so attachment indices follow
    // the names and not the order in the file.
    for (const auto& [name, value] : object(list, slotPath).items()) {
      std::string path = slotPath + "." + name;
      const json& a = object(value, path);
      AttachmentData att;
      att.name = name;
      att.regionName = member(a, "region") ? text(a, "region", path) : name;
      att.x = number(a, "x", 0, path) * scale;
      att.y = number(a, "y", 0, path) * scale;
      att.rotation = number(a, "rotation", 0, path);
      att.scaleX = number(a, "scaleX", 1, path);
      att.scaleY = number(a, "scaleY", 1, path);
      // A size is stored only when the file gives one; bindAtlas takes a size that was not given
      // from the atlas region.
      if (member(a, "width")) att.width = number(a, "width", 0, path) * scale;
      if (member(a, "height")) att.height = number(a, "height", 0, path) * scale;
      // bindAtlas treats a size below 0 as not given, so a negative size written in the file has
      // to be refused here. The member tests keep an attachment that simply has no size from
      // failing.
      if ((member(a, "width") && att.width < 0) || (member(a, "height") && att.height < 0))
        fail(path, "negative size");
      data.slots[slot].attachments.push_back(std::move(att));
    }
  }
}

// Works in three steps: the slots themselves, then the "attachments" section, then each slot's
// setup attachment, whose name becomes an index only once the listed attachments are known.
void readSlots(const json& root, SkeletonData& data, float scale) {
  const json* slots = optionalArray(root, "slots", "slots");
  // setupNames[i] belongs to data.slots[i]. An empty string means no setup attachment, whether the
  // key is absent, null or "".
  std::vector<std::string> setupNames;
  if (slots) {
    for (size_t i = 0; i < slots->size(); ++i) {
      std::string path = "slots[" + std::to_string(i) + "]";
      const json& s = object((*slots)[i], path);
      SlotData slot;
      slot.name = text(s, "name", path);
      if (data.findSlot(slot.name) >= 0) fail(path, "slot '" + slot.name + "' listed twice");
      std::string bone = text(s, "bone", path);
      slot.bone = data.findBone(bone);
      if (slot.bone < 0) fail(path + ".bone", "unknown bone '" + bone + "'");
      slot.color = color(s, "color", path);
      std::string setup;
      if (const json* att = member(s, "attachment"); att && !att->is_null()) {
        if (!att->is_string()) fail(path + ".attachment", "expected a string or null");
        setup = att->get<std::string>();
      }
      setupNames.push_back(std::move(setup));
      // Slot order matters: SkeletonNode::draw emits the quads in this order, so later slots are
      // drawn after earlier ones.
      data.slots.push_back(std::move(slot));
    }
  }
  // Must come before the loop below. Otherwise attachmentIndex would add a plain region entry for
  // a name the file describes, and the described one would land behind it, where findAttachment
  // never reaches it.
  readAttachments(root, data, scale);
  for (size_t i = 0; i < data.slots.size(); ++i)
    if (!setupNames[i].empty()) data.slots[i].attachment = attachmentIndex(data.slots[i], setupNames[i]);
}

// Values left out of a key default to no change: angle 0, offset 0, scale factor 1. Only translate
// keys are lengths and take the load scale. The bone is stored as an index into
// SkeletonData::bones.
BoneTimelines readBoneTimelines(const json& value, const std::string& path, int bone, float scale,
                                float& lastTime) {
  const json& t = object(value, path);
  BoneTimelines tl;
  tl.bone = bone;
  if (const json* keys = member(t, "rotate"))
    forEachKey(*keys, path + ".rotate", lastTime, [&](const json& k, const std::string& p, float time) {
      tl.rotate.push_back({time, number(k, "angle", 0, p), curve(k, p)});
    });
  if (const json* keys = member(t, "translate"))
    forEachKey(*keys, path + ".translate", lastTime, [&](const json& k, const std::string& p, float time) {
      tl.translate.push_back({time, number(k, "x", 0, p) * scale, number(k, "y", 0, p) * scale, curve(k, p)});
    });
  if (const json* keys = member(t, "scale"))
    forEachKey(*keys, path + ".scale", lastTime, [&](const json& k, const std::string& p, float time) {
      tl.scale.push_back({time, number(k, "x", 1, p), number(k, "y", 1, p), curve(k, p)});
    });
  return tl;
}

// slot is not const because an attachment key may name a region the slot does not list yet;
// attachmentIndex then appends it to the slot.
SlotTimelines readSlotTimelines(const json& value, const std::string& path, SlotData& slot, int index,
                                float& lastTime) {
  const json& t = object(value, path);
  SlotTimelines tl;
  tl.slot = index;
  if (const json* keys = member(t, "color"))
    forEachKey(*keys, path + ".color", lastTime, [&](const json& k, const std::string& p, float time) {
      tl.color.push_back({time, color(k, "color", p), curve(k, p)});
    });
  if (const json* keys = member(t, "attachment"))
    forEachKey(*keys, path + ".attachment", lastTime, [&](const json& k, const std::string& p, float time) {
      const json* name = member(k, "name");
      // A key with no name, or with a null one, stores -1 instead of an attachment index.
      int att = -1;
      if (name && !name->is_null()) {
        if (!name->is_string()) fail(p + ".name", "expected a string or null");
        att = attachmentIndex(slot, name->get<std::string>());
      }
      tl.attachment.push_back({time, att});
    });
  return tl;
}

// Needs complete bone and slot lists, since timelines refer to both by index. It can still add
// attachments to slots, so bindAtlas has to run after it.
void readAnimations(const json& root, SkeletonData& data, float scale) {
  const json* all = optionalObject(root, "animations", "animations");
  if (!all) return;
  for (const auto& [name, value] : all->items()) {
    std::string path = "animations." + name;
    const json& a = object(value, path);
    // Starts again at 0 for each animation and is raised by forEachKey through every bone and slot
    // timeline below.
    float lastTime = 0;
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
    if (const json* b = optionalObject(a, "bones", path)) {
      for (const auto& [boneName, timelines] : b->items()) {
        int bone = data.findBone(boneName);
        if (bone < 0) fail(path + ".bones." + boneName, "unknown bone '" + boneName + "'");
        bones.push_back(readBoneTimelines(timelines, path + ".bones." + boneName, bone, scale, lastTime));
      }
    }
    if (const json* s = optionalObject(a, "slots", path)) {
      for (const auto& [slotName, timelines] : s->items()) {
        int slot = data.findSlot(slotName);
        if (slot < 0) fail(path + ".slots." + slotName, "unknown slot '" + slotName + "'");
        slots.push_back(readSlotTimelines(timelines, path + ".slots." + slotName, data.slots[slot], slot, lastTime));
      }
    }
    // The latest key time is the default: keys at 0, 0.4 and 1.2 with no "duration" give 1.2. A
    // given duration may be shorter than the last key or longer; only a negative one fails.
    float duration = number(a, "duration", lastTime, path);
    if (duration < 0) fail(path + ".duration", "negative duration");
    data.animations.emplace_back(name, duration, std::move(bones), std::move(slots));
  }
}

}  // namespace

int SlotData::findAttachment(std::string_view attachmentName) const {
  for (size_t i = 0; i < attachments.size(); ++i)
    if (attachments[i].name == attachmentName) return static_cast<int>(i);
  return -1;
}

// Also used while the list is still being filled, where -1 means not read so far; that is how
// readBones detects both duplicates and parents listed too late.
int SkeletonData::findBone(std::string_view boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into animations, so it is valid only while this data lives and the list is
// left unchanged.
const Animation* SkeletonData::findAnimation(std::string_view animationName) const {
  for (const Animation& a : animations)
    if (a.name() == animationName) return &a;
  return nullptr;
}

Parsed<SkeletonData> parseSkeleton(std::string_view text, std::string_view fileName, float scale) {
  // NaN, infinity, zero and negative scales become 1 instead of failing. A positive scale also
  // keeps the sign of sizes, which the check in readAttachments depends on. data.scale holds the
  // value really used.
  if (!std::isfinite(scale) || scale <= 0) scale = 1.0f;
  json root;
  try {
    // parse_error derives from json::exception, so its handler must stand first or the byte
    // position would be lost.
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return Parsed<SkeletonData>::failure(std::string(fileName) + ": not valid JSON at byte " +
                                         std::to_string(e.byte));
  } catch (const json::exception&) {
    // The parser's only other complaint: a number too large for a double.
    return Parsed<SkeletonData>::failure(std::string(fileName) + ": not valid JSON (a number out of range)");
  }
  try {
    if (!root.is_object()) fail("top level", "expected an object");
    SkeletonData data;
    data.name = std::string(fileName);
    data.scale = scale;
    if (const json* sk = optionalObject(root, "skeleton", "skeleton")) {
      data.width = number(*sk, "width", 0, "skeleton") * scale;
      data.height = number(*sk, "height", 0, "skeleton") * scale;
    }
    // The order is fixed: slots look up bones by name, and animations look up both.
    readBones(root, data, scale);
    readSlots(root, data, scale);
    readAnimations(root, data, scale);
    return Parsed<SkeletonData>::success(std::move(data));
  } catch (const FormatError& e) {
    return Parsed<SkeletonData>::failure(std::string(fileName) + ": " + e.what);
  } catch (const json::exception& e) {
    // Not expected after the type checks above; still a bad file rather than a crash.
    return Parsed<SkeletonData>::failure(std::string(fileName) + ": " + e.what());
  }
}

// Turns region names into indices into the atlas, fills in sizes that were not given and takes
// over the atlas. Returns an empty string on success. A failure stops halfway, with some
// attachments bound and data.atlas not set, so the data must then be dropped, as loadSkeleton
// does.
std::string bindAtlas(SkeletonData& data, Atlas atlas, std::string_view atlasName) {
  for (SlotData& slot : data.slots) {
    for (AttachmentData& att : slot.attachments) {
      att.region = atlas.findRegion(att.regionName);
      if (att.region < 0)
        return std::string(atlasName) + ": no region '" + att.regionName + "' for attachment '" + att.name +
               "' of slot '" + slot.name + "'";
      // Sizes from the file were scaled when read, so region sizes need the same factor: a region
      // 200 wide at scale 0.5 gives 100.
      if (att.width < 0) att.width = static_cast<float>(atlas.regions[att.region].width) * data.scale;
      if (att.height < 0) att.height = static_cast<float>(atlas.regions[att.region].height) * data.scale;
    }
  }
  // Moved last because the loops above still read the atlas.
  data.atlas = std::move(atlas);
  return {};
}

// The first failing step decides the error, so a bad JSON file is reported before the atlas is
// parsed. Binding comes after the whole JSON is read, so a region named only by an animation key
// is checked too.
Parsed<SkeletonData> loadSkeleton(std::string_view jsonText, std::string_view jsonName,
                                  std::string_view atlasText, std::string_view atlasName, float scale) {
  auto data = parseSkeleton(jsonText, jsonName, scale);
  if (!data) return data;
  auto atlas = parseAtlas(atlasText, atlasName);
  if (!atlas) return Parsed<SkeletonData>::failure(atlas.error());
  std::string err = bindAtlas(data.value(), std::move(atlas.value()), atlasName);
  if (!err.empty()) return Parsed<SkeletonData>::failure(err);
  return data;
}

}  // namespace hop
