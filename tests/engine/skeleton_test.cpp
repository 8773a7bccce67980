// Skeleton files, poses, the animation queue and slot colours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "hop/animation_state.h"
#include "hop/atlas.h"
#include "hop/draw_context.h"
#include "hop/files.h"
#include "hop/skeleton.h"
#include "hop/skeleton_data.h"
#include "hop/skeleton_node.h"

namespace {

using namespace hop;

// root → body (0, 100) → arm (50, 0) turned 90°. "Wave" turns the body, steps it up at 0.5 s,
// stretches the arm, fades the hand and hides it at 0.75 s.
constexpr const char* kRigJson = R"({
  "skeleton": { "width": 200, "height": 300 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 100 },
    { "name": "arm", "parent": "body", "x": 50, "rotation": 90 }
  ],
  "slots": [
    { "name": "Body", "bone": "body", "attachment": "body" },
    { "name": "Hand", "bone": "arm", "attachment": "hand", "color": "ffffffff" }
  ],
  "attachments": {
    "Body": { "body": { "x": 0, "y": 10, "width": 90 } }
  },
  "animations": {
    "Wave": {
      "duration": 1,
      "bones": {
        "body": {
          "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ],
          "translate": [ { "time": 0, "x": 0, "y": 0, "curve": "stepped" }, { "time": 0.5, "x": 0, "y": 20 } ]
        },
        "arm": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 1 } ] }
      },
      "slots": {
        "Hand": {
          "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "ffffff00" } ],
          "attachment": [ { "time": 0, "name": "hand" }, { "time": 0.75, "name": null } ]
        }
      }
    },
    "Short": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 10 } ] } } }
  }
})";

// The page size and regions feed the numbers checked further down: "body" supplies the height 120
// that the JSON leaves out, and its texture coordinates come out as 100/256 and 120/256. The file
// name holds a space, so the two sizes have to be taken from the end of the line.
constexpr const char* kRigAtlas = "# the rig\npage rig sheet.png 256 256\nregion body 0 0 100 120\nregion hand 100 0 30 30\n";

// Builds the rig from the strings above without touching the disk. The check is EXPECT because
// gtest's fatal ASSERT macros work only in functions that return void. The result is shared and
// const, so a test can hand it to a Skeleton and still look up animations in it.
std::shared_ptr<const SkeletonData> loadRig() {
  auto r = loadSkeleton(kRigJson, "rig.json", kRigAtlas, "rig.atlas");
  EXPECT_TRUE(r.ok()) << r.error();
  return std::make_shared<const SkeletonData>(std::move(r.value()));
}

// Compares each component on its own, with a tolerance because world positions go through float
// sines and cosines.
void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

TEST(SkeletonData, ReadsBonesSlotsAttachmentsAndAtlas) {
  auto data = loadRig();
  ASSERT_EQ(data->bones.size(), 3u);
  // Parents are indices into the bone list: root is 0 and body is 1, so the arm's parent is 1.
  EXPECT_EQ(data->bones[2].parent, 1);
  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->atlas.pages[0].file, "rig sheet.png");  // names may hold spaces
  // Width from the file, height from the region; a slot's attachment without an entry in
  // "attachments" is the region of that name at the region's size.
  const AttachmentData& body = data->slots[0].attachments[0];
  EXPECT_FLOAT_EQ(body.width, 90);
  EXPECT_FLOAT_EQ(body.height, 120);
  const AttachmentData& hand = data->slots[1].attachments[0];
  EXPECT_EQ(hand.regionName, "hand");
  EXPECT_FLOAT_EQ(hand.width, 30);
  ASSERT_NE(data->findAnimation("Short"), nullptr);
  EXPECT_FLOAT_EQ(data->findAnimation("Short")->duration(), 0.5f);  // the last key's time
  EXPECT_FLOAT_EQ(data->findAnimation("Wave")->duration(), 1.0f);
  EXPECT_EQ(data->findAnimation("Nope"), nullptr);

  // The third argument scales lengths while parsing: the body's y of 100 becomes 200. This path
  // takes the JSON alone, with no atlas.
  auto scaled = parseSkeleton(kRigJson, "rig.json", 2.0f);
  ASSERT_TRUE(scaled.ok());
  EXPECT_FLOAT_EQ(scaled.value().bones[1].y, 200);
}

TEST(SkeletonPose, FollowsTheTimelinesAtChosenTimes) {
  auto data = loadRig();
  Skeleton sk(data);
  const Animation& wave = *data->findAnimation("Wave");
  // Puts the bones back before applying, so each time is checked from the same start whatever was
  // posed before. Slots are not reset; the Wave timelines for the hand have keys at time 0 and so
  // set its colour and attachment at each time used here. World transforms have to be updated
  // last, since the checks read arm.world.
  auto poseAt = [&](float t) {
    sk.setBonesToSetupPose();
    wave.apply(sk, t);
    sk.updateWorldTransform();
  };
  // Bound once and read after each poseAt, which changes the skeleton's bones and slots in place.
  Bone& arm = *sk.findBone("arm");
  Slot& hand = *sk.findSlot("Hand");

  // Setup pose: the arm's point (10, 0) lies above its origin because the arm is turned 90°.
  poseAt(0);
  // The body's origin is at (0, 100) and the arm sits 50 to its right, giving (50, 100). The 90°
  // turn sends the local point (10, 0) to (0, 10), hence (50, 110) below.
  expectNear(arm.world.apply({0, 0}), {50, 100});
  expectNear(arm.world.apply({10, 0}), {50, 110});

  // Half way: body turned 45° (linear), still at its setup height (stepped key in force until 0.5),
  // arm stretched 1.5 along its own x, hand half faded.
  poseAt(0.49f);
  // Linear between the keys: 90° × 0.49 = 44.1°.
  EXPECT_NEAR(sk.findBone("body")->rotation, 44.1f, 1e-3f);
  // Just before the second translate key, the stepped first key still adds 0 to the setup height
  // of 100.
  expectNear(sk.findBone("body")->world.apply({0, 0}), {0, 100});
  poseAt(0.5f);
  // At 45° sine and cosine are both √0.5, so the arm's offset of 50 becomes about (35.36, 35.36).
  // The key at 0.5 has just lifted the body by 20, from 100 to 120. Translate keys are therefore
  // offsets from the setup position, not positions of their own.
  const float r = std::sqrt(0.5f) * 50;
  expectNear(arm.world.apply({0, 0}), {r, 120 + r});
  EXPECT_NEAR(arm.scaleX, 1.5f, 1e-5f);
  EXPECT_NEAR(hand.color.a, 0.5f, 1e-5f);
  // An index into the slot's attachments: 0 is "hand", and -1 means that nothing is shown.
  EXPECT_EQ(hand.attachment, 0);

  // After the last key every timeline holds it; the attachment key hid the hand at 0.75.
  poseAt(5);
  // Time 5 is far past the duration of 1. Applying an animation directly does not wrap the time;
  // looping is the business of the track entries tested below.
  EXPECT_NEAR(sk.findBone("body")->rotation, 90, 1e-4f);
  EXPECT_NEAR(hand.color.a, 0, 1e-5f);
  EXPECT_EQ(hand.attachment, -1);
  expectNear(arm.world.apply({0, 0}), {0, 170});  // body turned 90°: (50, 0) → (0, 50), + (0, 120)
}

// Alpha stays within 0 to 1 whatever is passed: 3 becomes 1 and -1 becomes 0. The slot pointer is
// fetched once and stays usable across the reset to the setup pose.
TEST(SkeletonPose, SlotAlphaIsClampedAndSetupPoseRestoresIt) {
  Skeleton sk(loadRig());
  Slot* hand = sk.findSlot("Hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(sk.findSlot("Missing"), nullptr);
  hand->setAlpha(0.25f);
  EXPECT_FLOAT_EQ(hand->color.a, 0.25f);
  hand->setAlpha(3);
  EXPECT_FLOAT_EQ(hand->color.a, 1);
  hand->setAlpha(-1);
  EXPECT_FLOAT_EQ(hand->color.a, 0);
  // NaN compares false with everything, so a clamp built from plain comparisons can let it
  // through. The rule here is that it counts as 0.
  hand->setAlpha(std::nanf(""));
  EXPECT_FLOAT_EQ(hand->color.a, 0);
  // The setup colour of the hand is ffffffff, so its alpha returns to 1.
  sk.setSlotsToSetupPose();
  EXPECT_FLOAT_EQ(hand->color.a, 1);
}

// Each message must start with the file name passed in and then contain the given text, which for
// most structural errors includes the path to the offending element.
TEST(SkeletonData, BadFilesSayWhichFileAndWhatIsWrong) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // The two huge numbers fail at different stages. 1e300 fits a double, so it is valid JSON but
  // too large for a float field; 1e999 exceeds even a double and is reported as a JSON error.
  const Case cases[] = {
      {"{ \"bones\": [ ", "not valid JSON at byte"},
      {"[1, 2]", "top level: expected an object"},
      {R"({"bones":[{"name":"a","parent":"b"}]})", "bones[0].parent: unknown bone 'b'"},
      {R"({"bones":[{"name":"a"},{"name":"a"}]})", "bone 'a' listed twice"},
      {R"({"bones":[{"name":"a","x":"12"}]})", "bones[0].x: expected a number"},
      {R"({"bones":[{"name":"a","x":1e300}]})", "number out of range"},
      {R"({"bones":[{"name":"a","x":1e999}]})", "not valid JSON (a number out of range)"},
      {R"({"bones":[{"x":1}]})", "bones[0]: missing \"name\""},
      {R"({"slots":[{"name":"s","bone":"b"}]})", "slots[0].bone: unknown bone 'b'"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"zz00zz00"}]})", "expected a colour"},
      {R"({"attachments":{"s":{}}})", "attachments.s: unknown slot 's'"},
      {R"({"animations":{"A":{"bones":{"x":{}}}}})", "animations.A.bones.x: unknown bone 'x'"},
      {R"({"bones":[{"name":"a"}],"animations":{"A":{"bones":{"a":{"rotate":[{"time":1},{"time":0.5}]}}}}})",
       "rotate[1].time: keys out of time order"},
      {R"({"bones":[{"name":"a"}],"animations":{"A":{"bones":{"a":{"rotate":[{"time":0,"curve":"bezier"}]}}}}})",
       "expected \"linear\" or \"stepped\""},
      {R"({"animations":{"A":{"duration":-1}}})", "negative duration"},
  };
  for (const Case& c : cases) {
    auto r = parseSkeleton(c.json, "bad.json");
    // Fatal, because the lines after it read error(), which belongs to a failed result.
    ASSERT_FALSE(r.ok()) << c.json;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(r.error().rfind("bad.json: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.expect), std::string::npos) << r.error();
  }

  // The JSON is valid by itself. The fault shows only when attachments are matched with regions, a
  // step that needs both files, and so the message names the atlas.
  auto unbound = loadSkeleton(R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","attachment":"x"}]})",
                              "rig.json", kRigAtlas, "rig.atlas");
  ASSERT_FALSE(unbound.ok());
  EXPECT_EQ(unbound.error(), "rig.atlas: no region 'x' for attachment 'x' of slot 's'");
}

TEST(Atlas, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"region a 0 0 1 1\n", "line 1: region before any page"},
      {"page p.png 64 64\n\nregion a 0 0 65 1\n", "line 3: region 'a' does not lie on its page"},
      {"page p.png 64 64\nregion a 0 0 x 1\n", "line 2: expected 'region NAME X Y WIDTH HEIGHT'"},
      {"page p.png 0 64\n", "line 1: page size out of range"},
      {"page 64 64\n", "line 1: expected 'page FILE WIDTH HEIGHT'"},
      {"page p.png 64 64\nregion a 0 0 1 1\nregion a 1 1 1 1\n", "line 3: region 'a' listed twice"},
      {"pages p.png 64 64\n", "line 1: unknown entry 'pages'"},
  };
  for (const Case& c : cases) {
    auto r = parseAtlas(c.text, "x.atlas");
    ASSERT_FALSE(r.ok()) << c.text;
    // The whole message is compared here, unlike the JSON cases, so any change of wording in the
    // parser shows up in this table.
    EXPECT_EQ(r.error(), std::string("x.atlas: ") + c.expect);
  }
  // Windows line endings are accepted: the carriage return must not spoil the last number, the
  // height of 4.
  auto ok = parseAtlas("page a b.png 64 32\r\nregion r 1 2 3 4\r\n", "x.atlas");
  ASSERT_TRUE(ok.ok()) << ok.error();
  EXPECT_EQ(ok.value().pages[0].file, "a b.png");
  EXPECT_EQ(ok.value().regions[0].height, 4);
}

// Animations of known lengths for the queue: A 1 s, B 0.5 s, C 0.3 s.
std::shared_ptr<const SkeletonData> queueRig() {
  // These animations have no timelines, so "duration" alone gives their length; without it the
  // last key's time would be used, as with "Short" above.
  auto r = parseSkeleton(R"({"bones":[{"name":"root"}],"animations":{
      "A":{"duration":1}, "B":{"duration":0.5}, "C":{"duration":0.3}}})",
                         "q.json");
  EXPECT_TRUE(r.ok()) << r.error();
  return std::make_shared<const SkeletonData>(std::move(r.value()));
}

// One scripted step for a queue case. Which fields count depends on the kind: run uses only value,
// set uses name and loop, and add uses all three.
struct Op {
  enum Kind { set, add, run } kind;
  const char* name = "";
  bool loop = false;
  float value = 0;  // add: delay; run: seconds to advance in 1/60 s steps
};

// The ops bring track 1 into some state; the test then measures how long it takes for another
// animation to become current.
struct QueueCase {
  const char* what;
  std::vector<Op> ops;
  // After the ops, the time from then until the current animation of track 1 changes, and to what.
  float switchAfter;
  const char* next;
};

// Expected times follow from the lengths of A, B and C. In the first case A has run 1.3 s, so its
// current loop ends at 2.0, which is 0.7 s away. In the case with C, B takes over at 1.0 and is
// 0.1 s in after 1.1 s, leaving 0.4 s of its first loop of 0.5 s.
TEST(AnimationQueue, SetReplacesAddQueues) {
  const QueueCase cases[] = {
      {"add delay 0 behind a looping animation starts at the end of its current loop",
       {{Op::set, "A", true}, {Op::run, "", false, 1.3f}, {Op::add, "B", true, 0}}, 0.7f, "B"},
      {"add delay 0 right after set waits for the first loop",
       {{Op::set, "A", true}, {Op::add, "B", true, 0}}, 1.0f, "B"},
      {"add delay 0 behind a non-looping animation starts at its end",
       {{Op::set, "A", false}, {Op::run, "", false, 0.25f}, {Op::add, "B", true, 0}}, 0.75f, "B"},
      {"add delay 0 behind a non-looping animation that has ended starts at once",
       {{Op::set, "A", false}, {Op::run, "", false, 1.5f}, {Op::add, "B", true, 0}}, 0.0f, "B"},
      {"add with a delay counts from the start of the previous entry",
       {{Op::set, "A", true}, {Op::run, "", false, 0.1f}, {Op::add, "B", true, 0.4f}}, 0.3f, "B"},
      {"a negative delay starts that much before the loop ends",
       {{Op::set, "A", true}, {Op::add, "B", true, -0.25f}}, 0.75f, "B"},
      {"entries behind a queued one wait for its first loop",
       {{Op::set, "A", true}, {Op::add, "B", true, 0}, {Op::add, "C", false, 0}, {Op::run, "", false, 1.1f}}, 0.4f,
       "C"},
      {"set drops the queue",
       {{Op::set, "A", true}, {Op::add, "B", true, 0}, {Op::set, "C", true}, {Op::add, "A", true, 0}}, 0.3f, "A"},
      {"add on an empty track plays at once",
       {{Op::add, "B", false, 0}, {Op::add, "C", false, 0}}, 0.5f, "C"},
  };
  auto data = queueRig();
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationState st;
    for (const Op& op : c.ops) {
      if (op.kind == Op::set) {
        ASSERT_NE(st.setAnimation(1, *data->findAnimation(op.name), op.loop), nullptr);
      } else if (op.kind == Op::add) {
        ASSERT_NE(st.addAnimation(1, *data->findAnimation(op.name), op.loop, op.value), nullptr);
      } else {
        // Advances in updates of 0.05 s. The small slack keeps rounding in the running sum from
        // adding a step: for 0.25 there must be five updates, even if the sum of five lands a hair
        // below 0.25.
        for (float t = 0; t < op.value - 1e-4f; t += 0.05f) st.update(0.05f);
      }
    }
    // A copy of the name, because the entry it came from is replaced during the loop below.
    const std::string before = st.current(1)->name();
    // Step in 10 ms frames: the switch must fall in the frame that contains the expected time.
    float elapsed = 0;
    // The limit of 5 s ends the loop if the switch never comes; the checks after it then fail
    // instead of the test hanging.
    while (st.current(1)->name() == before && elapsed < 5) {
      st.update(0.01f);
      elapsed += 0.01f;
    }
    EXPECT_EQ(st.current(1)->name(), c.next);
    // A switch that is due at once still takes one update to happen, so the expected time is at
    // least one frame. The tolerance is one frame of 0.01 s plus a little for float sums.
    EXPECT_NEAR(elapsed, std::max(c.switchAfter, 0.01f), 0.0101f);
  }
}

TEST(AnimationQueue, LeftoverFrameTimeCarriesIntoTheNextEntry) {
  auto data = queueRig();
  AnimationState st;
  st.setAnimation(1, *data->findAnimation("A"), true);
  st.addAnimation(1, *data->findAnimation("B"), true, 0);
  st.update(0.9f);
  st.update(0.3f);  // crosses A's end at 1.0: B has played 0.2 s
  ASSERT_EQ(st.current(1)->name(), "B");
  // 0.9 + 0.3 = 1.2 s have passed and A's loop ended at 1.0, so the remaining 0.2 s belongs to B.
  // Dropping it would make queued animations drift by part of a frame at each switch.
  EXPECT_NEAR(st.current(1)->trackTime(), 0.2, 1e-6);
  st.update(0.4f);
  // The track time runs on to 0.2 + 0.4 = 0.6, while the animation time wraps at B's length: 0.6 -
  // 0.5 = 0.1.
  EXPECT_NEAR(st.current(1)->animationTime(), 0.1f, 1e-5f);  // B loops at 0.5
}

TEST(AnimationQueue, DelayedFirstEntryDoesNotPoseUntilItStarts) {
  auto data = loadRig();
  Skeleton sk(data);
  AnimationState st;
  // On an empty track there is no previous entry to count from, so the delay of 0.5 s runs from
  // now. The returned entry can be used while it is still waiting.
  TrackEntry* e = st.addAnimation(0, *data->findAnimation("Wave"), false, 0.5f);
  st.update(0.4f);
  st.apply(sk);
  EXPECT_FLOAT_EQ(sk.findBone("body")->rotation, 0);
  // Waiting does not count as playing: after 0.4 s the entry's own clock still stands at 0.
  EXPECT_DOUBLE_EQ(e->trackTime(), 0);
  st.update(0.6f);  // started at 0.5: 0.5 s in
  st.apply(sk);
  // Wave turns the body by 90° in 1 s, so 0.5 s of playing gives 45°.
  EXPECT_NEAR(sk.findBone("body")->rotation, 45, 1e-3f);
}

// Complete fires at the end of each loop, or once for an animation that does not loop. End fires
// when another entry takes the track, so an animation holding its last pose has completed but not
// ended.
TEST(AnimationQueue, CompleteAndEndListeners) {
  auto data = queueRig();
  AnimationState st;
  std::vector<std::string> log;
  st.setCompleteListener([&](TrackEntry& e) { log.push_back("complete " + e.name()); });
  st.setEndListener([&](TrackEntry& e) { log.push_back("end " + e.name()); });
  TrackEntry* a = st.setAnimation(1, *data->findAnimation("A"), true);
  int ownCompletes = 0;
  // An entry's own listener runs in addition to the one set on the state; both see the loops of A.
  a->setCompleteListener([&](TrackEntry&) { ++ownCompletes; });
  for (int i = 0; i < 250; ++i) st.update(0.01f);  // 2.5 s: two loops of A
  EXPECT_EQ(ownCompletes, 2);
  st.addAnimation(1, *data->findAnimation("C"), false, 0);
  // A is at 2.5 s and C waits for the loop to end at 3.0. C completes at 3.3 and holds until this
  // second is over at 3.5.
  for (int i = 0; i < 100; ++i) st.update(0.01f);  // A ends at 3.0, C plays once and holds
  st.setAnimation(1, *data->findAnimation("B"), false);
  // Order matters as well as number: A's third completion comes before its end. C's end is logged
  // by the setAnimation call just above, without another update.
  EXPECT_EQ(log, (std::vector<std::string>{"complete A", "complete A", "complete A", "end A", "complete C",
                                           "end C"}));
}

TEST(AnimationQueue, ListenersMaySetAnimationsOnTheirOwnTrack) {
  auto data = queueRig();
  AnimationState st;
  int ends = 0;
  // Each time B completes it is replaced by a fresh B: the ended entry must stay valid while its
  // listeners run (ASan watches this).
  st.setCompleteListener([&](TrackEntry& e) {
    // Runs from inside update() and replaces the very entry that is being reported, on the same
    // track.
    if (e.name() == "B") st.setAnimation(1, e.animation(), false);
  });
  st.setEndListener([&](TrackEntry& e) {
    ++ends;
    EXPECT_EQ(e.name(), "B");
  });
  st.setAnimation(1, *data->findAnimation("B"), false);
  // Each B lasts 0.5 s, or ten of these updates, so 60 updates see six of them replaced and leave
  // a seventh playing.
  for (int i = 0; i < 60; ++i) st.update(0.05f);  // 3 s
  EXPECT_EQ(ends, 6);  // at 0.5, 1.0, ... 3.0
  EXPECT_EQ(st.current(1)->name(), "B");
}

TEST(AnimationQueue, TimeScaleSpeedsUpAndPauses) {
  auto data = queueRig();
  AnimationState st;
  st.setAnimation(1, *data->findAnimation("A"), true);
  st.addAnimation(1, *data->findAnimation("B"), true, 0);
  st.setTimeScale(2);
  EXPECT_FLOAT_EQ(st.timeScale(), 2);
  // At double speed 0.49 s counts as 0.98 s, just short of A's end. The next 0.02 s adds 0.04,
  // reaching 1.02, so B takes over with 0.02 s already played.
  st.update(0.49f);
  EXPECT_EQ(st.current(1)->name(), "A");
  st.update(0.02f);
  EXPECT_EQ(st.current(1)->name(), "B");
  st.setTimeScale(0);
  // With a scale of 0 even ten seconds add nothing, and B stays at 0.02 s.
  st.update(10);
  EXPECT_NEAR(st.current(1)->trackTime(), 0.02, 1e-5);
  // Negative scales are raised to 0, so time cannot run backwards.
  st.setTimeScale(-3);
  EXPECT_FLOAT_EQ(st.timeScale(), 0);
}

// Track numbers run from 0 to kMaxTracks - 1. Others are refused with a null entry, and a track on
// which nothing was set has no current entry.
TEST(AnimationQueue, TracksOutOfRangeAreRefused) {
  auto data = queueRig();
  AnimationState st;
  EXPECT_EQ(st.setAnimation(-1, *data->findAnimation("A"), true), nullptr);
  EXPECT_EQ(st.addAnimation(AnimationState::kMaxTracks, *data->findAnimation("A"), true, 0), nullptr);
  EXPECT_EQ(st.current(3), nullptr);
}

// --- the scene-graph node ----------------------------------------------------------------------

// Keeps every vertex the scene sends to the renderer.
struct Recorder final : Renderer {
  std::vector<std::vector<Vertex>> calls;
  void beginFrame(Color4B) override {}
  void endFrame() override {}
  // Copies the vertices, so the tests do not depend on the caller's buffer outliving the call.
  // Indices, texture and blend mode are ignored.
  void drawTriangles(const Texture*, const Vertex* v, int n, const uint16_t*, int, BlendMode) override {
    calls.emplace_back(v, v + n);
  }
  void pushClip(const Rect&) override {}
  void popClip() override {}
  // Joins the calls in the order they came. Vertex 4 is then the first of the second quad whether
  // the quads arrive in one call or in two.
  std::vector<Vertex> vertices() const {
    std::vector<Vertex> all;
    for (const auto& c : calls) all.insert(all.end(), c.begin(), c.end());
    return all;
  }
};

// Gives each test a directory of its own holding a fresh copy of the rig, so tests can break or
// rewrite the files without affecting one another.
class SkeletonNodeTest : public hoptest::EngineFixture {
 protected:
  SkeletonNodeTest() {
    static int n = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    dir_ = std::filesystem::temp_directory_path() / ("hop-skeleton-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(dir_);
    // File names such as "rig.json" are looked up under this root, so it has to be set before a
    // node is created.
    engine.files().setRoot(dir_.string());
    write("rig.json", kRigJson);
    write("rig.atlas", kRigAtlas);
  }
  ~SkeletonNodeTest() override { std::filesystem::remove_all(dir_); }

  // Binary mode writes the text byte for byte. The temporary stream closes at the end of the
  // statement, so the file is complete before anything reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  std::vector<Vertex> drawScene() {
    Recorder rec;
    {
      // The inner block destroys the DrawContext before the vertices are read, so triangles it may
      // hold back until then are counted too.
      DrawContext dc(rec);
      engine.director().draw(dc);
    }
    return rec.vertices();
  }

  std::filesystem::path dir_;
};

TEST_F(SkeletonNodeTest, PlaysOnFramesAndDrawsOneQuadPerShownSlot) {
  SkeletonNode* sk = SkeletonNode::create("rig.json", "rig.atlas", 1.0f);
  ASSERT_FALSE(sk->isEmpty());
  EXPECT_EQ(sk->baseName(), "rig");
  ASSERT_NE(sk->setAnimation(1, "Short", true), nullptr);
  sk->setScale(2);
  sk->setPosition(100, 50);
  layer->addChild(sk);
  engine.stepFrames(30);
  ASSERT_EQ(sk->currentAnimation(1), sk->findAnimation("Short"));
  // 30 frames of 1/60 s make 0.5 s, give or take one frame. "Short" is looping with that same
  // length, but track time does not wrap.
  EXPECT_NEAR(sk->current(1)->trackTime(), 0.5, 1.0 / 60 + 1e-6);

  sk->setOpacity(128);
  ASSERT_TRUE(sk->setSlotAlpha("Hand", 0.5f));
  std::vector<Vertex> v = drawScene();
  ASSERT_EQ(v.size(), 8u);  // Body, then Hand: drawing order
  // Body: its bone at (0, 100), the attachment 10 above it, 90 × 120; node at (100, 50) scale 2.
  EXPECT_EQ(v[0].pos, (Vec2{10, 150}));
  // Vertex 0 is the bottom left corner and vertex 2 the top right. The quad's centre lies at y =
  // 100 + 10 = 110, so it spans -45 to 45 across and 50 to 170 up. Doubled and moved by (100, 50),
  // that gives 10 to 190 and 150 to 390.
  EXPECT_EQ(v[2].pos, (Vec2{190, 390}));
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[0].v, 120.0f / 256);  // bottom-left: the bottom of the region
  EXPECT_FLOAT_EQ(v[2].u, 100.0f / 256);
  EXPECT_EQ(v[0].color.a, 128);
  // 128 × 0.5 = 64; vertex 4 is the first one of the hand's quad.
  EXPECT_EQ(v[4].color.a, 64);  // slot alpha × node opacity

  sk->setSlotAlpha("Hand", 0);
  // A slot with alpha 0 is left out of the drawing altogether, so the four vertices of the body
  // remain.
  EXPECT_EQ(drawScene().size(), 4u);
}

TEST_F(SkeletonNodeTest, TimeScaleAndQueueRunOnTheFrameClock) {
  SkeletonNode* sk = SkeletonNode::create("rig.json", "rig.atlas");
  layer->addChild(sk);
  sk->setAnimation(1, "Wave", true);
  sk->addAnimation(1, "Short", false, 0);
  sk->setTimeScale(2);
  EXPECT_FLOAT_EQ(sk->timeScale(), 2);
  // Doubled, 0.45 s gives 0.9 s of Wave, still inside its first loop of 1 s. The further 0.1 s
  // brings it to 1.1 s, past the loop's end.
  engine.advance(0.45);
  EXPECT_EQ(sk->currentAnimation(1)->name(), "Wave");
  engine.advance(0.1);  // Wave's loop ends at 0.5 s of frames
  EXPECT_EQ(sk->currentAnimation(1)->name(), "Short");
}

TEST_F(SkeletonNodeTest, EverySetAndAddIsTraced) {
  SkeletonNode* sk = SkeletonNode::create("rig.json", "rig.atlas");
  layer->addChild(sk);
  sk->setAnimation(1, "Wave", true);
  sk->addAnimation(1, "Short", false, 0.25f);
  sk->addAnimation(1, "Nope", true, 0);  // traced as asked, then refused
  // Three lines for three calls: the trace records requests, so the refused one is there as well.
  auto lines = traceOf("anim");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["op"], "set");
  EXPECT_EQ(lines[0]["skeleton"], "rig");
  EXPECT_EQ(lines[0]["track"], 1);
  EXPECT_EQ(lines[0]["name"], "Wave");
  EXPECT_EQ(lines[0]["loop"], true);
  EXPECT_EQ(lines[1]["op"], "add");
  EXPECT_EQ(lines[1]["loop"], false);
  // 0.25 has an exact binary form, so the float delay survives the trip through JSON and can be
  // compared as a double.
  EXPECT_DOUBLE_EQ(lines[1]["delay"].get<double>(), 0.25);
  EXPECT_EQ(lines[2]["name"], "Nope");
}

TEST_F(SkeletonNodeTest, MissingAnimationOrSlotLogsOneLineAndChangesNothing) {
  SkeletonNode* sk = SkeletonNode::create("rig.json", "rig.atlas");
  layer->addChild(sk);
  sk->setAnimation(1, "Wave", true);
  EXPECT_EQ(sk->setAnimation(1, "Nope", true), nullptr);
  EXPECT_EQ(sk->addAnimation(1, "Nope", true, 0), nullptr);
  EXPECT_EQ(sk->currentAnimation(1)->name(), "Wave");
  // Counts waiting entries only: Wave is playing, yet the number is 0. The failed add has queued
  // nothing.
  EXPECT_EQ(sk->state().queued(1), 0u);
  // One line from the set and one from the add. Unlike broken files, which are reported once, a
  // wrong name is logged at each call.
  EXPECT_EQ(traceCount({"\"kind\":\"log\"", "rig", "no animation 'Nope'"}), 2);  // one per call
  EXPECT_FALSE(sk->setSlotAlpha("Nope", 0));
  EXPECT_EQ(sk->findSlot("Nope"), nullptr);
  EXPECT_EQ(traceCount({"\"kind\":\"log\"", "rig", "no slot 'Nope'"}), 2);
  engine.stepFrames(3);
  // After three frames Wave is only 0.05 s in, so the hand has barely faded and is not yet hidden.
  // Both slots are drawn, with four vertices each.
  EXPECT_EQ(drawScene().size(), 8u);
}

TEST_F(SkeletonNodeTest, BrokenFilesGiveAnEmptyNodeAndOneLogLine) {
  struct Case {
    const char* json;   // nullptr: the file is missing
    const char* atlas;  // nullptr: the file is missing
    const char* log;
  };
  const Case cases[] = {
      {nullptr, kRigAtlas, "skeleton b.json: file not found or unreadable"},
      {kRigJson, nullptr, "skeleton b.atlas: file not found or unreadable"},
      {"{\"bones\": [", kRigAtlas, "skeleton b.json: not valid JSON at byte"},
      {R"({"slots":[{"name":"s","bone":"x"}]})", kRigAtlas, "skeleton b.json: slots[0].bone: unknown bone 'x'"},
      {kRigJson, "page p.png 8 8\nregion body 0 0 9 9\n", "skeleton b.atlas: line 2: region 'body' does not lie"},
      {kRigJson, "page p.png 8 8\n", "skeleton b.atlas: no region 'body' for attachment 'body' of slot 'Body'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Both files go first, so a nullptr in the row really means a missing file and not one left
    // from the row before.
    std::filesystem::remove(dir_ / "b.json");
    std::filesystem::remove(dir_ / "b.atlas");
    if (c.json) write("b.json", c.json);
    if (c.atlas) write("b.atlas", c.atlas);
    // Cleared for each row, so the counts below cover this row's four create calls and the calls
    // on the empty node.
    trace.clear();
    SkeletonNode* sk = SkeletonNode::create("b.json", "b.atlas");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SkeletonNode::create("b.json", "b.atlas")->isEmpty());
    EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 1);  // reported once however often it is asked for
    EXPECT_EQ(traceCount({c.log}), 1);
    EXPECT_TRUE(sk->isEmpty());
    layer->addChild(sk);
    // On an empty node these calls return null or false without logging; the load error has
    // already been reported.
    EXPECT_EQ(sk->setAnimation(1, "Wave", true), nullptr);
    EXPECT_EQ(sk->addAnimation(1, "Wave", true, 0), nullptr);
    EXPECT_EQ(sk->findAnimation("Wave"), nullptr);
    EXPECT_FALSE(sk->setSlotAlpha("Hand", 0));
    EXPECT_EQ(sk->currentAnimation(1), nullptr);
    EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 1);  // an empty node says nothing more
    engine.stepFrames(2);
    // It stands in as a box on its origin, of the size it is told it has.
    std::vector<Vertex> box = drawScene();
    // The box is made of five quads of four vertices. By default it is 64 wide, centred on the
    // origin and standing on it, hence the corners (-32, 0) and (32, 64).
    ASSERT_EQ(box.size(), 5u * 4u);
    EXPECT_EQ(box[0].pos, (Vec2{-32, 0}));
    EXPECT_EQ(box[2].pos, (Vec2{32, 64}));
    sk->setMissingBox({-100, 0, 200, 400});
    // The box is given as x, y, width and height, so the top right corner is (-100 + 200, 0 +
    // 400).
    EXPECT_EQ(drawScene()[2].pos, (Vec2{100, 400}));
    // Otherwise the box of this row would still be drawn in the next one and its vertex count
    // would be off.
    sk->removeFromParent();
  }

  // Mended, the files are read again.
  write("b.json", kRigJson);
  write("b.atlas", kRigAtlas);
  // A remembered failure must not outlive the files that caused it: once they are replaced, the
  // same names load normally.
  EXPECT_FALSE(SkeletonNode::create("b.json", "b.atlas")->isEmpty());

  // A missing file asked for again says nothing more (both of b's were reported above); each
  // missing one is named once.
  std::filesystem::remove(dir_ / "b.json");
  std::filesystem::remove(dir_ / "b.atlas");
  trace.clear();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SkeletonNode::create("b.json", "b.atlas")->isEmpty());
  for (int i = 0; i < 2; ++i) SkeletonNode::create("c.json", "c.atlas");
  // One create call with both c files missing names both of them, and the second call adds
  // nothing. The b files contribute no lines.
  EXPECT_EQ(traceCount({"\"kind\":\"log\""}), 2);
  EXPECT_EQ(traceCount({"skeleton c.json: file not found"}), 1);
  EXPECT_EQ(traceCount({"skeleton c.atlas: file not found"}), 1);
}

TEST_F(SkeletonNodeTest, SameFilesShareOneParseAndAChangedFileIsReadAgain) {
  // Compares addresses: two nodes share a parse when their skeletons refer to the same data
  // object.
  auto dataOf = [](SkeletonNode* sk) { return &sk->skeleton()->data(); };
  SkeletonNode* a = SkeletonNode::create("rig.json", "rig.atlas");
  SkeletonNode* b = SkeletonNode::create("rig.json", "rig.atlas");
  ASSERT_FALSE(a->isEmpty());
  ASSERT_FALSE(b->isEmpty());
  EXPECT_EQ(dataOf(a), dataOf(b));
  // Another scale is another parse, with its own sizes.
  SkeletonNode* big = SkeletonNode::create("rig.json", "rig.atlas", 2.0f);
  // The scale is applied while parsing, so data made at one scale cannot serve a node at another.
  EXPECT_NE(dataOf(big), dataOf(a));
  EXPECT_FLOAT_EQ(big->skeleton()->data().scale, 2.0f);

  // A skeleton keeps the data it was made with while the file changes under it.
  std::string renamed = kRigJson;
  const size_t at = renamed.find("\"Wave\"");
  // Replacing at npos would throw, so the test stops here if the rig no longer has this animation.
  ASSERT_NE(at, std::string::npos);
  renamed.replace(at, 6, "\"Hop\"");
  write("rig.json", renamed);
  SkeletonNode* c = SkeletonNode::create("rig.json", "rig.atlas");
  // The new contents are noticed by create itself; nothing has to be told that the file changed.
  EXPECT_NE(dataOf(c), dataOf(a));
  EXPECT_NE(c->skeleton()->data().findAnimation("Hop"), nullptr);
  // The first node still finds "Wave", because its skeleton keeps the old data alive after the
  // newer parse.
  EXPECT_NE(a->skeleton()->data().findAnimation("Wave"), nullptr);

  // A file that turns bad is reported once, however often it is asked for.
  write("rig.json", "{\"bones\": [");
  // Cleared after the file is spoiled, so the count covers just the two failing calls below.
  trace.clear();
  EXPECT_TRUE(SkeletonNode::create("rig.json", "rig.atlas")->isEmpty());
  EXPECT_TRUE(SkeletonNode::create("rig.json", "rig.atlas")->isEmpty());
  EXPECT_EQ(traceCount({"skeleton rig.json: not valid JSON at byte"}), 1);
}

}  // namespace
