// The end of a level: the celebration after its delay, and Next pulsing into view.
#include <gtest/gtest.h>

#include "frame/button_rule.h"
#include "frame/level_layer.h"
#include "frame/make_scene.h"
#include "hop/particle_system.h"
#include "kit/completion.h"
#include "kit_stage.h"

namespace {
// Steps the game clock to just before and just after each delay and checks the layer on both
// sides: no effect at 0.95 s of a 1 s delay, the effect at 1.05 s. The first tests try the kit's
// calls on a bare layer, and the last one runs them together on a LevelLayer shown by the
// director. The helper tells "not yet" from "there": it looks through the layer's direct children
// for a particle system loaded from one file and gives null until that child has been added.
const hop::ParticleSystem* burst(const hop::Node* layer) {
  for (const hop::Node* c : layer->children())
    if (auto* p = dynamic_cast<const hop::ParticleSystem*>(c); p && p->file() == "FullSComp.plist") return p;
  return nullptr;
}
}  // namespace

TEST(KitCompletion, TheCelebrationComesAfterItsDelayWithSoundOnlyWhenSoundIsOn) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    KitStage s(music);
    hop::Sprite* runner = s.sprite({384, 512});
    kit::celebrate(s.layer, runner, 1.0f);
    s.game.advance(0.95);
    EXPECT_EQ(burst(s.layer), nullptr);
    s.game.advance(0.1);
    const hop::ParticleSystem* b = burst(s.layer);
    ASSERT_NE(b, nullptr);  // with sound on or off
    EXPECT_EQ(b->position(), (hop::Vec2{384, 512}));
    EXPECT_EQ(b->localZOrder(), 500);
    const std::vector<std::string> sounds = s.sounds();
    if (music == 0) {
      EXPECT_TRUE(sounds.empty());
      continue;
    }
    // The voice comes first and is picked from two files, so either name is accepted. The particle
    // sound must follow it.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(sounds[0] == "vac_snd_8.mp3" || sounds[0] == "vac_snd_9.mp3") << sounds[0];
    EXPECT_EQ(sounds[1], "Level Complete particle.mp3");
    // MuteSnd2 has to end up with the id of the second sound, not that of the voice started before
    // it.
    EXPECT_EQ(MuteSnd2, s.game.soundIds("Level Complete particle.mp3").front());
  }
}

TEST(KitCompletion, BothVoicesComeUpOverManyCelebrations) {
  KitStage s(1);
  hop::Sprite* runner = s.sprite({384, 512});
  // With no delay all 40 celebrations are over their wait within the two frames below. Each starts
  // exactly one voice, so the two counts must add up to 40.
  for (int i = 0; i < 40; ++i) kit::celebrate(s.layer, runner, 0);
  s.game.frames(2);
  EXPECT_GT(s.game.playCount("vac_snd_8.mp3"), 0);
  EXPECT_GT(s.game.playCount("vac_snd_9.mp3"), 0);
  EXPECT_EQ(s.game.playCount("vac_snd_8.mp3") + s.game.playCount("vac_snd_9.mp3"), 40);
}

TEST(KitCompletion, NextWaitsParkedThenComesArmedAndKeepsPulsing) {
  KitStage s;
  BtnPosI5 = 120;
  hop::Sprite* next = s.sprite(frame::kParked, "UI_Next.png");
  // Starting from the pressed opacity makes the later kArmed check prove that showing the button
  // arms it.
  next->setOpacity(frame::kPressed);
  EXPECT_EQ(kit::nextButtonPlace(), (hop::Vec2{700, 1070}));
  kit::showNextButton(next, kit::nextButtonPlace(), 1.5f);
  s.game.advance(1.45);
  EXPECT_EQ(next->position(), frame::kParked);
  s.game.advance(0.1);
  EXPECT_EQ(next->position(), (hop::Vec2{700, 1070}));
  EXPECT_EQ(next->opacity(), frame::kArmed);
  float smallest = 1;
  // The low point of the pulse falls somewhere inside a cycle, so the scale is read after every
  // single frame and the smallest is kept.
  for (int i = 0; i < 120; ++i) {
    s.game.frames(1);
    smallest = std::min(smallest, next->scaleX());
  }
  EXPECT_NEAR(smallest, 0.7f, 0.02f);
  EXPECT_EQ(next->numberOfRunningActions(), 1);  // still pulsing
}

namespace {
class FinishedLevel final : public LevelLayer {
 public:
  const char* typeName() const override { return "FinishedLevel"; }
  bool onTouchBegan(hop::Touch& touch) override {
    handleTopBarTouch(touchPoint(touch));
    return true;
  }

 protected:
  bool createContent() override {
    background = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
    return true;
  }
  float firstUnlockDelay() const override { return 0; }
};
}  // namespace

TEST(KitCompletion, AFinishedLevelCelebratesOnItsLayerAndBringsItsNextButton) {
  KitStage s;
  s.game.director().replaceScene(makeScreenScene<FinishedLevel>());
  s.game.frames(1);
  auto* level = s.game.runningScreen<FinishedLevel>();
  ASSERT_NE(level, nullptr);
  kit::finishLevel(*level, 1.0f, 1.5f);
  s.game.advance(1.05);
  EXPECT_NE(burst(level), nullptr);
  // Both delays count from the same finishLevel() call: at 1.05 s the celebration is there but
  // Next still has until 1.5 s. The 0.5 s below brings the clock to 1.55 s.
  EXPECT_EQ(level->nextButton->position(), frame::kParked);
  s.game.advance(0.5);
  EXPECT_EQ(level->nextButton->position(), kit::nextButtonPlace());
  // Next is armed now: pressing it leads on.
  s.game.tapNode(level->nextButton);
  EXPECT_EQ(level->nextButton->opacity(), frame::kPressed);
}
