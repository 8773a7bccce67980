// The toolkit Gen and the character rig: what each factory operation hands back, the hints, the
// celebration's sound rules and the random idle player.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/files.h"
#include "hop/label.h"
#include "hop/layer.h"
#include "hop/particle_system.h"
#include "hop/progress_bar.h"
#include "hop/scene.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"
#include "toolkit/missing_pictures.h"

namespace {

// A running scene with one plain layer to build on.
struct Stage {
  // The harness is made in the body because `launch` must be off before it exists; otherwise the
  // game's own start screen would be in the way. It also has to exist before the scene and layer
  // are created. `layer` is a plain pointer to a node the running scene holds, so it is only good
  // while `game` lives.
  Stage() {
    HarnessOptions options;
    options.launch = false;
    game = std::make_unique<GameHarness>(options);
    hop::Scene* scene = hop::Scene::create();
    layer = hop::Layer::create();
    scene->addChild(layer);
    game->director().runWithScene(scene);
    game->frames(1);
  }
  // Looks at the layer's direct children only, not deeper in the tree.
  int childrenTagged(int tag) const {
    return static_cast<int>(std::count_if(layer->children().begin(), layer->children().end(),
                                          [tag](const hop::Node* c) { return c->tag() == tag; }));
  }
  std::unique_ptr<GameHarness> game;
  hop::Layer* layer = nullptr;
};

// Searching backwards from position 0 can match only at the very start, so a prefix further inside
// the name does not count.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TEST(Toolkit, FactoriesAddWhatTheyMakeWithTheGivenLook) {
  Stage st;
  hop::Sprite* a = Gen.GetSprite(st.layer, 0.5f, "UI_Level.png", {10, 20});
  hop::Sprite* b = Gen.GetSprite(st.layer, 2, "UI_Next.png", {30, 40}, 7);
  // With no picture given the factory still adds a sprite, of size zero, and its centre is
  // therefore (0, 0) rather than an error.
  hop::Sprite* empty = Gen.GetSprite(st.layer);
  for (hop::Sprite* s : {a, b, empty}) EXPECT_EQ(s->parent(), st.layer);
  EXPECT_EQ(a->localZOrder(), 0);
  EXPECT_EQ(b->localZOrder(), 7);
  EXPECT_FLOAT_EQ(a->scale(), 0.5f);
  EXPECT_EQ(b->position(), (hop::Vec2{30, 40}));
  EXPECT_EQ(a->picture(), "UI_Level.png");
  EXPECT_EQ(empty->contentSize(), (hop::Size{0, 0}));
  EXPECT_EQ(Gen.GetCenter(empty), (hop::Vec2{0, 0}));
  const hop::Size s = b->contentSize();
  // The centre is half the content size in the sprite's own space. Neither the position (30, 40)
  // nor the scale of 2 enters into it.
  EXPECT_EQ(Gen.GetCenter(b), (hop::Vec2{s.width / 2, s.height / 2}));

  hop::ProgressBar* bar = Gen.GetHorizontalProgress(st.layer, 0.7f, "ZNV_280721_LSPBUp.png", {384, 296});
  EXPECT_EQ(bar->parent(), st.layer);
  // Midpoint x 0 with a change rate in x alone makes the bar grow from its left edge while its
  // height stays whole.
  EXPECT_EQ(bar->midpoint(), (hop::Vec2{0, 0.5f}));
  EXPECT_EQ(bar->barChangeRate(), (hop::Vec2{1, 0}));
  EXPECT_FLOAT_EQ(bar->percentage(), 0);
  EXPECT_EQ(bar->filledRect().size.width, 0);  // shows nothing yet
  EXPECT_FLOAT_EQ(bar->scale(), 0.7f);

  hop::Label* label = Gen.createLabel(st.layer, "9 %", "ARCO for OSX.ttf", {5, 6}, 50, {1, 2, 3}, 4);
  EXPECT_EQ(label->string(), "9 %");
  EXPECT_EQ(label->localZOrder(), 4);
  EXPECT_EQ(label->color(), (hop::Color3B{1, 2, 3}));
  EXPECT_EQ(label->position(), (hop::Vec2{5, 6}));
  // The exact width depends on the font, so the test asks only that the text takes up some room.
  EXPECT_GT(label->contentSize().width, 0);
}

TEST(Toolkit, SkeletonStartsItsAnimationOnTrack1AndLaterOnesQueueBehindIt) {
  Stage st;
  hop::SkeletonNode* c = Gen.GetSkeletonAnimation(st.layer, 0.7f, "KX280721_B_1", {100, 50}, "Idle_eb");
  ASSERT_FALSE(c->isEmpty());
  EXPECT_EQ(c->baseName(), "KX280721_B_1");
  EXPECT_FLOAT_EQ(c->scale(), 0.7f);
  EXPECT_EQ(c->position(), (hop::Vec2{100, 50}));
  ASSERT_NE(c->current(rig::kTrack), nullptr);
  EXPECT_EQ(c->current(rig::kTrack)->name(), "Idle_eb");
  EXPECT_TRUE(c->current(rig::kTrack)->loop());

  // A delay of 0 does not cut the looping idle short: the new entry waits until the current pass
  // has ended.
  c->addAnimation(rig::kTrack, "Jump_1", true, 0);
  EXPECT_EQ(c->current(rig::kTrack)->name(), "Idle_eb");
  const hop::Animation* idle = c->findAnimation("Idle_eb");
  ASSERT_NE(idle, nullptr);
  // One whole pass of the idle plus 0.05 s, enough to be past the point where the queued animation
  // takes over.
  st.game->advance(idle->duration() + 0.05);
  EXPECT_EQ(c->current(rig::kTrack)->name(), "Jump_1");
}

TEST(Toolkit, MoveHintWaitsParkedThenDragsFromTheStartPoint) {
  Stage st;
  // The last argument is the wait before the first drag. Until 0.5 s have passed the hint sits
  // parked far off the screen, which is why it is still at 100000 after 0.45 s.
  hop::Sprite* hint = Gen.SetMoveInstruction(st.layer, {100, 200}, {500, 200}, 0.5f);
  EXPECT_EQ(hint->tag(), GeneratorClass2::kHintTag);
  EXPECT_EQ(hint->localZOrder(), 100);
  EXPECT_EQ(hint->anchorPoint(), (hop::Vec2{0.2f, 0.9f}));
  EXPECT_EQ(hint->picture(), "Indication.png");
  st.game->advance(0.45);
  EXPECT_EQ(hint->position(), (hop::Vec2{100000, 100000}));
  st.game->advance(0.1);
  // At 0.55 s the drag has run for 0.05 of its 0.8 s, so x is near 100 + 25 = 125. It moves 500
  // units a second, so the tolerance of 15 allows for 0.03 s of frame rounding.
  EXPECT_NEAR(hint->positionX(), 100 + 400 * (0.05 / 0.8), 15);
  EXPECT_FLOAT_EQ(hint->positionY(), 200);
  // 0.8 s of move and 0.3 s of rest, then from the start again.
  st.game->advance(0.8);
  // Now at 1.35 s: the move ended at 1.3 s and the rest lasts until 1.6 s, so the hint stands
  // exactly on its end point.
  EXPECT_EQ(hint->position(), (hop::Vec2{500, 200}));
  st.game->advance(0.35);
  // At 1.7 s the second drag is 0.1 s old and x is near 150. Any value below 200 proves that it
  // jumped back to the start and did not travel back.
  EXPECT_LT(hint->positionX(), 200);
}

TEST(Toolkit, TapHintPulsesAtItsPoint) {
  Stage st;
  hop::Sprite* hint = Gen.SetScaleInstruction(st.layer, {300, 400}, 0);
  EXPECT_EQ(hint->anchorPoint(), (hop::Vec2{0.1f, 0.9f}));
  st.game->advance(0.3);
  EXPECT_EQ(hint->position(), (hop::Vec2{300, 400}));
  // One pulse takes 0.6 s: up to 1.1 in the first half and back to 1.0 in the second.
  EXPECT_NEAR(hint->scale(), 1.1f, 0.02f);
  st.game->advance(0.3);
  EXPECT_NEAR(hint->scale(), 1.0f, 0.02f);
}

TEST(Toolkit, HintsStayUntilClearedOnePerCall) {
  Stage st;
  Gen.ClearInstruction(st.layer);  // nothing to clear: nothing happens
  EXPECT_EQ(st.layer->children().size(), 0u);
  hop::Sprite* first = Gen.SetMoveInstruction(st.layer, {0, 0}, {10, 10}, 0);
  Gen.SetScaleInstruction(st.layer, {5, 5}, 0);
  // Both kinds of hint carry the same tag, so clearing does not tell them apart.
  EXPECT_EQ(st.childrenTagged(101), 2);
  Gen.ClearInstruction(st.layer);
  EXPECT_EQ(st.childrenTagged(101), 1);
  // The older of the two hints goes first. Its actions must end with it, since a hint repeats its
  // motion without end.
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(first->numberOfRunningActions(), 0);
  Gen.ClearInstruction(st.layer);
  EXPECT_EQ(st.childrenTagged(101), 0);
  st.game->frames(1);
}

// The second celebration comes 1 s after the first, inside the 3 s in which the node counts as
// busy. With sound on that gives two cheers but one voice; with sound off, neither, though both
// bursts still appear.
TEST(Toolkit, CelebrationSoundsFollowTheSwitchAndTheVoiceWaits3sOnTheSameNode) {
  struct Case {
    int music;
    int cheers, voices;  // after two celebrations with voice, 1 s apart
  };
  for (const Case c : {Case{1, 2, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE("MUSIC " + std::to_string(c.music));
    Stage st;
    MUSIC = c.music;
    const int firstId = st.game->nextSoundId();
    Gen.PlayCompPar(st.layer, {384, 512}, true);
    st.game->advance(1.0);
    Gen.PlayCompPar(st.layer, {384, 512}, true);

    int bursts = 0;
    for (hop::Node* n : st.layer->children())
      if (auto* p = dynamic_cast<hop::ParticleSystem*>(n)) {
        ++bursts;
        EXPECT_EQ(p->localZOrder(), 50);
        // Either of two effects may be picked, so both names are accepted.
        EXPECT_TRUE(p->file() == "EventParticle1.plist" || p->file() == "EventParticle2.plist") << p->file();
        EXPECT_EQ(p->position(), (hop::Vec2{384, 512}));
      }
    EXPECT_EQ(bursts, 2);
    int cheers = 0, voices = 0;
    for (const std::string& f : st.game->soundsSince(firstId)) {
      cheers += startsWith(f, "EventCompleteSFX");
      voices += startsWith(f, "vac_snd_");
    }
    EXPECT_EQ(cheers, c.cheers);
    EXPECT_EQ(voices, c.voices);
    if (c.music == 1) {
      // The global keeps the id of the sound started last. Here that is the second cheer, because
      // its voice was held back.
      EXPECT_EQ(MuteSnd2, st.game->nextSoundId() - 1);
    }
    // The busy marker is there even when nothing is heard; it lasts 3 s.
    EXPECT_EQ(st.layer->numberOfRunningActions(), 1);
    // 1.0 + 2.05 = 3.05 s after the first celebration, just past the marker's end. The second call
    // must neither add a marker nor lengthen the first, or an action would still be running here.
    st.game->advance(2.05);
    EXPECT_EQ(st.layer->numberOfRunningActions(), 0);
  }
}

TEST(Toolkit, ANodeBusyWithItsOwnActionNeverSpeaks) {
  Stage st;
  // An action that never ends stands in for the busy marker. The voice rule looks only at whether
  // the node runs an action, not at which one, so a node with an endless animation of its own
  // stays without a voice.
  st.layer->run(hop::act::forever(hop::act::delay(1)));
  const int firstId = st.game->nextSoundId();
  Gen.PlayCompPar(st.layer, {0, 0}, true);
  Gen.PlayCompPar(st.layer, {0, 0}, false);
  int voices = 0;
  for (const std::string& f : st.game->soundsSince(firstId)) voices += startsWith(f, "vac_snd_");
  EXPECT_EQ(voices, 0);
  // One cheer for each call: being busy holds back the voice but not the cheer.
  EXPECT_EQ(st.game->soundsSince(firstId).size(), 2u);
}

TEST(Toolkit, ParticleEffectTakesDurationRotationTagAndPositionType) {
  Stage st;
  // The bool picks the position type, false for free and true for relative; the numbers after it
  // are the z order, the duration in seconds and the rotation.
  hop::ParticleSystem* free = Gen.PlayParAny(st.layer, "EventParticle1.plist", {10, 20}, false, 30, 1.5f, 45);
  hop::ParticleSystem* rel = Gen.PlayParAny(st.layer, "EventParticle2.plist", {0, 0}, true, 31, 0.5f, -90);
  EXPECT_EQ(free->tag(), 369);
  EXPECT_EQ(free->localZOrder(), 30);
  EXPECT_FLOAT_EQ(free->duration(), 1.5f);
  EXPECT_FLOAT_EQ(free->rotation(), 45);
  EXPECT_EQ(free->position(), (hop::Vec2{10, 20}));
  EXPECT_EQ(free->positionType(), hop::PositionType::free);
  EXPECT_EQ(rel->positionType(), hop::PositionType::relative);
  EXPECT_FLOAT_EQ(rel->rotation(), -90);
  // Effects are never removed by the toolkit.
  st.game->advance(3);
  // Three seconds outlast both durations, 1.5 s and 0.5 s, yet both nodes are still children. A
  // caller that wants them gone has to remove them itself.
  EXPECT_EQ(st.childrenTagged(369), 2);
}

TEST(CharacterRig, SkeletonNamesFollowTheCharacterNumber) {
  EXPECT_EQ(rig::characterSkeleton(2), "KX280721_B_2");
  EXPECT_EQ(rig::dressUpSkeleton(1), "KX280721_B_1_dress_up");
  EXPECT_EQ(rig::runnerSkeleton(3), "KX280721_B_3_b");
  EXPECT_EQ(rig::popupSkeleton(2), "KX280721_B_2Popup");
}

TEST(CharacterRig, StandardAndSelectionSlotSets) {
  Stage st;
  // Two instances of one skeleton, so that each set of slots works on its own copy and the results
  // can be compared side by side.
  hop::SkeletonNode* all = Gen.GetSkeletonAnimation(st.layer, 1, "KX280721_B_1", {}, "Idle_eb");
  hop::SkeletonNode* sel = Gen.GetSkeletonAnimation(st.layer, 1, "KX280721_B_1", {}, "Idle_eb");
  // Everything shown first, so that what a set leaves alone shows.
  for (hop::SkeletonNode* c : {all, sel})
    for (const hop::Slot& slot : c->skeleton()->slots()) rig::showSlot(c, slot.name());
  rig::hideStandardSlots(all);
  rig::hideSelectionSlots(sel);
  auto alpha = [](hop::SkeletonNode* c, const std::string& slot) {
    hop::Slot* s = c->findSlot(slot);
    // A missing slot gives -1, which equals neither hidden (0) nor shown (1), so a misspelt or
    // absent name fails the checks instead of passing as hidden.
    return s ? s->color.a : -1.0f;
  };
  for (int n = 1; n <= 3; ++n)
    for (const std::string prefix : {"Leaf_", "Ointment_", "Spike_", "Res_"}) {
      EXPECT_EQ(alpha(all, prefix + std::to_string(n)), 0.0f) << prefix << n;
      EXPECT_EQ(alpha(sel, prefix + std::to_string(n)), 0.0f) << prefix << n;
    }
  EXPECT_EQ(alpha(all, "Ice-Bag1"), 0.0f);
  EXPECT_EQ(alpha(sel, "Ice-Bag1"), 0.0f);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(alpha(all, "S_" + std::to_string(n)), 0.0f) << n;
    // The selection set hides only S_5 and S_6. S_1 to S_4 keep the 1 they were given above, while
    // the standard set hides all six.
    EXPECT_EQ(alpha(sel, "S_" + std::to_string(n)), n >= 5 ? 0.0f : 1.0f) << n;
  }
  // Hiding only brings the alpha to 0, so one slot can be shown again by name after the whole set
  // was hidden.
  rig::showSlot(all, "S_2");
  EXPECT_EQ(alpha(all, "S_2"), 1.0f);
  EXPECT_EQ(alpha(all, "Nipple_1"), 1.0f);  // not part of the standard set
}

TEST(CharacterRig, RandomIdleQueuesEveryNameOfTheListUniformly) {
  Stage st;
  hop::SkeletonNode* c = Gen.GetSkeletonAnimation(st.layer, 1, "KX280721_B_3", {}, "Idle_eb");
  const auto& names = rig::mainScreenAnimations();
  ASSERT_EQ(names.size(), 17u);
  EXPECT_EQ(rig::charSelectionAnimations().size(), 15u);
  EXPECT_EQ(names.front(), "Jump_1");
  EXPECT_EQ(names.back(), "Idle_eb");
  EXPECT_EQ(rig::charSelectionAnimations().front(), "Laugh_1");

  std::map<std::string, int> seen;
  // 17 names times 40 makes 680 picks, all queued without advancing the game. The trace, not the
  // playing animation, therefore tells what was chosen.
  for (int i = 0; i < 17 * 40; ++i) rig::randomplayAnim1(c, names);
  for (const auto& line : st.game->trace("anim"))
    if (line.value("op", "") == "add") {
      EXPECT_EQ(line.value("track", 0), 1);
      EXPECT_TRUE(line.value("loop", false));
      ++seen[line.value("name", "")];
    }
  // As many different names as the list holds, and each of them found in the list below, together
  // mean that no name was left out and none came from elsewhere.
  EXPECT_EQ(seen.size(), names.size());
  for (const auto& [name, n] : seen) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The spread around 40 is about 6 for even picks, so a count of 15 or less would lie some four
    // spreads below and points to an uneven choice rather than bad luck.
    EXPECT_GT(n, 15) << name;  // about 40 each
  }
  rig::randomplayAnim1(nullptr, names);  // no character: nothing happens
  // An empty list has no name to pick, so the call must return before choosing. For both calls the
  // check is simply that they come back.
  rig::randomplayAnim1(c, {});
}

// The sizes the game keeps for pictures it is laid out around: numbered names match only with
// digits, and every picture of the pack that the table knows has the size the table says (the
// stand-ins of a missing pack keep the layout of the real one).
TEST(MissingPictures, KnownSizesMatchTheirNamesAndThePack) {
  struct Case {
    const char* picture;
    std::optional<hop::Size> size;
  };
  // A size means the table knows the name. "Mini3Tree19" matches, but "Mini3Tree" without digits
  // and "Mini3Treex" with a letter do not, and the ".bak" ending shows that the whole name has to
  // match, not just its beginning.
  const Case cases[] = {
      {"ZNV_280721_V1BG.png", hop::Size{768, 1296}},
      {"DLF_25219_CS_Btn2.png", hop::Size{560, 620}},
      {"ZNV_280721_Mini3Tree19.png", hop::Size{768, 160}},
      {"ZNV_280721_Mini3Tree.png", std::nullopt},
      {"ZNV_280721_Mini3Treex.png", std::nullopt},
      {"DLF_25219_CS_Btn1.png.bak", std::nullopt},
      {"UI_Home.png", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(missing::pictureSize(c.picture), c.size) << c.picture;

  HarnessOptions options;
  options.launch = false;
  GameHarness game(options);
  int known = 0;
  for (const auto& entry : std::filesystem::directory_iterator(game.engine().files().root())) {
    const std::string name = entry.path().filename().string();
    const auto size = missing::pictureSize(name);
    // Pictures the table does not list are passed over; only known names are measured against
    // their files.
    if (!size) continue;
    ++known;
    EXPECT_EQ(hop::FileLookup::pngSize(entry.path().string()), size) << name;
  }
  // Without this count an empty folder, or a table that matched nothing, would pass with no size
  // compared at all.
  EXPECT_GT(known, 30);
}
