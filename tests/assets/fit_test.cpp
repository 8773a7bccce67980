// The placeholder bunnies fit the points the game aims at them: for each character and each
// target, the part of the drawing under the point, in the pose the bunny has when it is aimed at,
// posed by the engine's own skeleton code from the pack's files.

#include "pack.h"

#include "hop/skeleton.h"
#include "hop/skeleton_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assettest {
namespace {

std::string name(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::shared_ptr<const hop::SkeletonData> load(const std::string& base) {
  static std::map<std::string, std::shared_ptr<const hop::SkeletonData>> cache;
  auto& d = cache[base];
  if (d) return d;
  auto json = readFile(packDir() + "/" + base + ".json");
  auto atlas = readFile(packDir() + "/" + base + ".atlas");
  if (!json || !atlas) throw std::runtime_error(base + " is not in the pack");
  auto parsed = hop::loadSkeleton(*json, base + ".json", *atlas, base + ".atlas");
  if (!parsed) throw std::runtime_error(parsed.error());
  d = std::make_shared<const hop::SkeletonData>(std::move(parsed.value()));
  return d;
}

// A bunny standing where a screen puts it, posed at `time` seconds into `animation` (its setup
// pose for an empty name).
struct Posed {
  std::unique_ptr<hop::Skeleton> skeleton;
  hop::Vec2 at;
  float scale;

  Posed(const std::string& base, hop::Vec2 position, float nodeScale, const std::string& animation, float time)
      : skeleton(std::make_unique<hop::Skeleton>(load(base))), at(position), scale(nodeScale) {
    skeleton->setToSetupPose();
    if (!animation.empty()) {
      const hop::Animation* a = skeleton->data().findAnimation(animation);
      if (!a) throw std::runtime_error(base + ": no animation " + animation);
      a->apply(*skeleton, time);
    }
    skeleton->updateWorldTransform();
  }

  // The slot's attachment as a quad in the screen's space: its centre, half sizes and axes.
  struct Quad {
    hop::Vec2 centre, ax, ay;  // ax, ay: from the centre to the middle of the right and top edges
  };
  std::optional<Quad> quad(const std::string& slotName) const {
    hop::Slot* s = skeleton->findSlot(slotName);
    if (!s || !s->currentAttachment()) return std::nullopt;
    const hop::AttachmentData& att = *s->currentAttachment();
    const hop::Affine t = skeleton->bones()[s->data->bone].world *
                          hop::localTransform(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
    auto screen = [&](hop::Vec2 p) { return at + hop::Vec2{p.x * scale, p.y * scale}; };
    const hop::Vec2 c = screen(t.apply({0, 0}));
    return Quad{c, screen(t.apply({att.width / 2, 0})) - c, screen(t.apply({0, att.height / 2})) - c};
  }
  // Whether the point lies on the slot's drawing: inside the ellipse the quad frames (the fur
  // parts are drawn as ellipses filling their pictures) or, for `box`, inside the quad.
  bool on(const std::string& slotName, hop::Vec2 p, bool box = false) const {
    auto q = quad(slotName);
    if (!q) return false;
    const hop::Vec2 d = p - q->centre;
    const float u = (d.x * q->ax.x + d.y * q->ax.y) / (q->ax.x * q->ax.x + q->ax.y * q->ax.y);
    const float v = (d.x * q->ay.x + d.y * q->ay.y) / (q->ay.x * q->ay.x + q->ay.y * q->ay.y);
    return box ? std::abs(u) <= 1 && std::abs(v) <= 1 : u * u + v * v <= 1;
  }
  // The highest point of everything drawn, in the screen's space.
  float top() const {
    float y = -1e9f;
    for (const hop::Slot& s : skeleton->slots()) {
      if (!s.currentAttachment() || s.color.a <= 0) continue;
      auto q = quad(s.name());
      for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) y = std::max(y, q->centre.y + sx * q->ax.y + sy * q->ay.y);
    }
    return y;
  }
};

const std::vector<std::string> kFur = {"Head", "Body", "Ear_L", "Ear_R", "F_d_0_l_s", "F_d_0_r_s", "Leg_L", "Leg_R"};

// Where each screen puts the care bunny "KX280721_B_%d".
constexpr hop::Vec2 kBath{398, 54}, kFeeding{399, 234}, kDoctor{385, 108};

struct Aim {
  const char* what;
  hop::Vec2 stands;
  const char* animation;
  hop::Vec2 point;
  std::vector<std::string> parts;  // the point lies on every one of these...
  bool onFur;                      // ...and on the bunny itself
};

// The points, with the pose the bunny has when the game aims there. Glass: at (452, 430) turned
// a quarter left, the lower end of its rim pours into the mouth.
const Aim kAims[] = {
    {"doctor: spike 1", kDoctor, "Sad", {251, 547}, {"Spike_1", "Res_1"}, true},
    {"doctor: spike 2", kDoctor, "Sad", {540, 412}, {"Spike_2", "Res_2"}, true},
    {"doctor: spike 3", kDoctor, "Sad", {294, 217}, {"Spike_3", "Res_3"}, true},
    {"doctor: leaf 1", kDoctor, "Sad", {227, 429}, {"Leaf_1"}, true},
    {"doctor: leaf 2", kDoctor, "Sad", {386, 423}, {"Leaf_2"}, true},
    {"doctor: leaf 3", kDoctor, "Sad", {466, 211}, {"Leaf_3"}, true},
    {"doctor: ointment on wound 1", kDoctor, "Sad", {251, 547}, {"Ointment_1"}, true},
    {"doctor: ointment on wound 2", kDoctor, "Sad", {540, 412}, {"Ointment_2"}, true},
    {"doctor: ointment on wound 3", kDoctor, "Sad", {294, 217}, {"Ointment_3"}, true},
    {"doctor: ice bag's drop on the bump", kDoctor, "Sad", {387, 571}, {"Ice-Bag1", "Head"}, false},
    {"doctor: ice bag resting on the bump", kDoctor, "Sad", {387, 601}, {"Ice-Bag1"}, false},
    {"doctor: scanner on the chest", kDoctor, "Sad", {404, 240}, {"Body"}, false},
    {"doctor: thermometer's tip at rest", kDoctor, "Thermometer", {465 - 65, 253 + 107}, {"Mouth"}, false},
    {"doctor: tablet swallowed", kDoctor, "Medicin", {383, 357}, {"Mouth"}, false},
    {"doctor: glass's rim", kDoctor, "Water_drink", {452 - 65, 430 - 40}, {"Mouth"}, false},
    {"doctor: injection", kDoctor, "Idle_eb", {443, 293}, {"Body"}, false},
    {"feeding: food at the mouth marker", kFeeding, "Eating_idle_apple", {394, 396}, {"Mouth", "Food"}, false},
    {"feeding: food at the mouth marker", kFeeding, "Eating_corn", {394, 396}, {"Mouth"}, false},
    {"bath: tube onto the head", kBath, "Idle_eb_bath_eyr", {265, 761}, {}, true},
    {"bath: cream blob 1", kBath, "Idle_eb_bath_eyr", {316, 687 + 66}, {"S_1", "S_b_1", "So_b_1"}, true},
    {"bath: cream blob 2", kBath, "Idle_eb_bath_eyr", {585, 736 + 66}, {"S_2", "S_b_2", "So_b_2"}, true},
    {"bath: cream blob 3", kBath, "Idle_eb_bath_eyr", {449, 405 + 66}, {"S_3", "S_b_3", "So_b_3"}, true},
    {"bath: cream blob 4", kBath, "Idle_eb_bath_eyr", {451, 114 + 66}, {"S_4", "S_b_4", "So_b_4"}, true},
    {"bath: cream blob 5", kBath, "Idle_eb_bath_eyr", {370, -7 + 66}, {"S_5", "S_b_5", "So_b_5"}, true},
    {"bath: cream blob 6", kBath, "Idle_eb_bath_eyr", {531, -7 + 66}, {"S_6", "S_b_6", "So_b_6"}, true},
};

// Each aim holds over the whole loop of its pose (the bunny may be anywhere in it).
TEST(Fit, EveryAimedPointLiesOnItsPartOfEveryBunny) {
  std::vector<std::string> faults;
  for (int n = 1; n <= 3; ++n) {
    const std::string base = name("KX280721_B_%d", n);
    for (const Aim& aim : kAims) {
      const hop::Animation* a = load(base)->findAnimation(aim.animation);
      ASSERT_NE(a, nullptr) << base << " " << aim.animation;
      for (int k = 0; k <= 8; ++k) {
        const float t = a->duration() * static_cast<float>(k) / 8;
        const Posed bunny(base, aim.stands, 1, aim.animation, t);
        std::string missed;
        for (const auto& part : aim.parts)
          if (!bunny.on(part, aim.point, part == "Mouth" || part == "Food")) missed += " " + part;
        bool fur = false;
        for (const auto& part : kFur) fur = fur || bunny.on(part, aim.point);
        if (aim.onFur && !fur) missed += " the bunny";
        if (!missed.empty()) {
          faults.push_back(base + ", " + aim.what + " (" + aim.animation + " at " + std::to_string(t) +
                           " s): off" + missed);
          break;
        }
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A child aims a tool at the mouth it sees on the idle bunny: held there, the tool reaches the
// screen's drop area (the tool's box meets the marker's, 3 x 40 points square; the thermometer's
// tip marker, 40 square, is what meets it). The feeding screen's and the doctor's points lie about
// a hundred points apart on the same idle bunny, so the mouth sits between them.
TEST(Fit, TheIdleMouthIsWhereEveryMouthToolWorks) {
  struct Drop {
    const char* what;
    hop::Vec2 stands, marker;
    const char* tool;  // its picture's size, or "" for the 40-point tip marker
  };
  const Drop drops[] = {
      {"feeding: a food", kFeeding, {394, 396}, "ZNV_280721_V4UTool1.png"},
      {"doctor: the tablet", kDoctor, {383, 373}, "ZNV_280721_V5UTool7.png"},
      {"doctor: the glass", kDoctor, {383, 373}, "ZNV_280721_V5UTool8B.png"},
      {"doctor: the thermometer's tip", kDoctor, {385, 363}, ""},
  };
  std::vector<std::string> faults;
  for (int n = 1; n <= 3; ++n) {
    const std::string base = name("KX280721_B_%d", n);
    for (const Drop& d : drops) {
      std::pair<int, int> size{40, 40};
      if (*d.tool) size = pngSize(packDir() + "/" + d.tool).value_or(std::pair{0, 0});
      const float reachX = 60 + size.first / 2.0f, reachY = 60 + size.second / 2.0f;
      const float duration = load(base)->findAnimation("Idle_eb")->duration();
      for (int k = 0; k <= 8; ++k) {
        const Posed bunny(base, d.stands, 1, "Idle_eb", duration * static_cast<float>(k) / 8);
        const hop::Vec2 mouth = bunny.quad("Mouth")->centre;
        if (std::abs(mouth.x - d.marker.x) >= reachX || std::abs(mouth.y - d.marker.y) >= reachY) {
          faults.push_back(base + ", " + d.what + " held on the mouth at (" + std::to_string(mouth.x) + ", " +
                           std::to_string(mouth.y) + ") does not reach the drop area");
          break;
        }
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The runner, seen from behind in the middle lane (377, 9) at scale 0.7, hides a hole coming
// down its own lane only for the last part of the hole's way: the hole starts at (385, 682),
// moves by (-4, -810) over 2 s growing from 0.1 to 1.0 in 1.7 s, and the bunny falls when the
// hole's box (150 x 60 at its scale) meets the 40-point hit box at (377, -16).
TEST(Fit, TheRunnerLeavesItsLaneAheadInSight) {
  auto holeY = [](double t) { return 682 - 405 * t; };
  auto holeScale = [](double t) { return 0.1 + 0.9 * std::min(1.0, t / 1.7); };
  double fall = 0;
  while (holeY(fall) - 30 * holeScale(fall) >= 4) fall += 1.0 / 60;
  for (int n = 1; n <= 3; ++n) {
    const std::string base = name("KX280721_B_%d_b", n);
    const hop::Animation* run = load(base)->findAnimation("Run");
    ASSERT_NE(run, nullptr);
    float top = -1e9f;
    for (int k = 0; k <= 8; ++k) top = std::max(top, Posed(base, {377, 9}, 0.7f, "Run", run->duration() * k / 8).top());
    double hiddenFrom = 0;
    while (holeY(hiddenFrom) > top) hiddenFrom += 1.0 / 60;
    // In sight for at least two thirds of its way (the tall runner hid it after a quarter).
    EXPECT_GE(hiddenFrom, fall * 2 / 3) << base << ": its top at " << top << " hides the hole " << fall - hiddenFrom
                                        << " s before the fall";
  }
}

// The dress-up bunny: hiding "R_eyr" and "L_eyr" (a costume does, and taking the costume off
// leaves them hidden) takes away no more than a small ear ring, the ears being slots of their
// own; shoes are drawn after the body and after every dress, so a dress never covers them.
TEST(Fit, DressUpEarsStayAndShoesGoOverDresses) {
  for (int n = 1; n <= 3; ++n) {
    const std::string base = name("KX280721_B_%d_dress_up", n);
    SCOPED_TRACE(base);
    const Posed bunny(base, {446, 289}, 1, "", 0);
    auto area = [&](const char* slot) {
      auto q = bunny.quad(slot);
      return q ? 4 * std::hypot(q->ax.x, q->ax.y) * std::hypot(q->ay.x, q->ay.y) : 0.0f;
    };
    for (auto [hidden, ear] : {std::pair{"L_eyr", "Ear_L"}, {"R_eyr", "Ear_R"}}) {
      EXPECT_GT(area(ear), 0) << ear;
      EXPECT_LT(area(hidden), area(ear) / 20) << hidden << " holds more than a detail";
    }
    const hop::SkeletonData& d = *load(base);
    int lastCovering = d.findSlot("Body");
    for (int j = 1; j <= 8; ++j) lastCovering = std::max(lastCovering, d.findSlot(name("Dress_%d", j)));
    for (int j : {1, 2, 3, 4, 7}) lastCovering = std::max(lastCovering, d.findSlot(name("Dress_%d_si", j)));
    for (int j = 1; j <= 8; ++j) {
      EXPECT_GT(d.findSlot(name("S_l_%d", j)), lastCovering) << j;
      EXPECT_GT(d.findSlot(name("S_r_%d", j)), lastCovering) << j;
    }
  }
}

}  // namespace
}  // namespace assettest
