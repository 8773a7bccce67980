/*
 * Builds the title screen, animates its pictures into place and answers taps and the back key.
 * init creates the nodes from the globals ToolPosI5, MUSIC and IsMoreGames and then starts their
 * actions. Opacity is the state shared between those actions and onTouchBegan: an entry or press
 * sequence writes kArmed as its last step, and play, sound, more games and title take a tap at
 * that value. A tap on play switches input off and changes the screen from a callback once the
 * press animation has run.
 */
#include "menus/main_screen.h"

#include "app/globals.h"
#include "bridge/ad_sponsor.h"
#include "bridge/plexora.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/audio.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "flow/screen_table.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
constexpr const char* kSoundOn = "ZNV_280721_MSSound1.png";
constexpr const char* kSoundOff = "ZNV_280721_MSSound2.png";

// Delay, slide up into place, then armed (254).
act::Action entrySlide() {
  // The move is relative, so a button must be created 500 below its final place: play starts at y
  // -373 - toolY and rests at 127 - toolY. The zero-length fade comes last, so a button still
  // sliding is not armed; that takes 0.5 + 0.7 = 1.2 s.
  return act::seq(act::delay(0.5f), act::moveBy(0.7f, {0, 500}).ease(hop::Ease::backOut),
                  act::fadeTo(0, MainScreen::kArmed));
}

// Four turns of 0.5 s make a 2 s swing that passes through 0 between the two angles. The action
// never ends, so it has to be the last step of a sequence.
act::Action tiltX(float first, float second) {
  return act::forever(act::seq(act::rotateXTo(0.5f, first), act::rotateXTo(0.5f, 0), act::rotateXTo(0.5f, second),
                               act::rotateXTo(0.5f, 0)));
}

// MUSIC doubles as the volume: at 0 the sound is still started, but silently.
void playAtMusicVolume(const char* file) {
  if (hop::Engine* e = hop::engine()) e->audio().play(file, false, static_cast<float>(MUSIC));
}
}  // namespace

hop::Scene* MainScreen::createScene() { return makeScreenScene<MainScreen>(); }

bool MainScreen::init() {
  FrameOptions options;
  options.tallAxis = TallAxis::vertical;
  initFrame(options);
  const float toolY = static_cast<float>(ToolPosI5);

  background = Gen.GetSprite(this, 1, "ZNV_280721_MainBg.png", {384, 512});
  playButton = Gen.GetSprite(this, 1, "ZNV_280721_MSPlayBtn.png", {382, -373 - toolY});
  moreGamesButton = Gen.GetSprite(this, 1, "ZNV_280721_MSMoreBtn.png", {122, -461 - toolY});
  soundButton = Gen.GetSprite(this, 1, kSoundOn, {648, -461 - toolY});
  if (!IsMoreGames) frame::park(moreGamesButton);

  // The names and the character must both be set before the 3 s schedule below uses them.
  animationNames = rig::mainScreenAnimations();
  character = Gen.GetSkeletonAnimation(this, 0.7f, rig::kMainScreenSkeleton, {555, 95}, "Idle_eb");
  rig::hideStandardSlots(character);

  titleSprite = Gen.GetSprite(this, 1, "ZNV_280721_MSTitle.png", {400, toolY + 1693});
  playAtMusicVolume("ZNV_280721_MSTitle1SFX.mp3");

  // The pulse starts only after the entry slide and then runs forever, also while a press
  // animation plays on the same button.
  playButton->run(act::seq(entrySlide(), act::forever(act::seq(act::scaleTo(0.5f, 0.9f).ease(hop::Ease::elasticIn(0.3f)),
                                                               act::scaleTo(0.5f, 1.0f)))));
  soundButton->run(act::seq(entrySlide(), tiltX(-5, 5)));
  moreGamesButton->run(act::seq(entrySlide(), tiltX(5, -5)));
  // The title drops from toolY + 1693 by 900 to toolY + 793 within the first second, then sways
  // without end.
  titleSprite->run(act::seq(act::delay(0.5f), act::moveBy(0.5f, {0, -900}).ease(hop::Ease::bounceOut),
                            act::forever(act::seq(act::rotateYTo(0.5f, -10), act::rotateYTo(0.5f, 0),
                                                  act::rotateYTo(0.5f, 10), act::rotateYTo(0.5f, 0)))));
  // Arming is a second, parallel action because the sway above never finishes. Once it ends at
  // 2.14 s the sway is the one action left, which is what the count of 1 in onTouchBegan relies
  // on.
  titleSprite->run(act::seq(act::delay(2.14f), act::fadeTo(0, kArmed)));

  schedule([this] { randomplayAnim1(); }, 3.0f, "randomplayAnim1");

  // The button was created with the "on" picture; this brings it in line with a switch that was
  // already off.
  soundButton->setPicture(MUSIC == 1 ? kSoundOn : kSoundOff);

  videoButton = Gen.GetSprite(this, 0.5f, "YoutubeButton.png", {133, 103}, 12);
  videoButton->run(frame::pulse(0.5f, 0.6f));

  iconAdFrame = Gen.GetSprite(this, 1, "AD_icon.png", frame::kParked, 10);
  iconAdFrame->run(frame::pulse(1.02f, 1.0f));
  // Asked once, while the screen is built. Without a loaded ad the frame stays parked, and nothing
  // here moves it in later.
  if (Plexora::isIconADLoaded()) {
    iconAdFrame->setPosition(120, 364);
    Plexora::showIconAd(120, 398, 100, 80);
  } else {
    Plexora::hideIconAd();
  }
  return true;
}

void MainScreen::randomplayAnim1() { rig::randomplayAnim1(character, animationNames); }

bool MainScreen::onTouchBegan(hop::Touch& touch) {
  const hop::Vec2 p = touchPoint(touch);
  hop::Engine* e = hop::engine();

  // Tested first and by its box alone: this button has no armed state, so it answers from the
  // start, even while the others are sliding in.
  if (videoButton->boundingBox().containsPoint(p)) {
    frame::playButtonSound(frame::kTapButtonSound);
    AdSponsor::showVideoSponsorAds();
    return true;
  }

  if (frame::isButtonHit(playButton, p, kArmed)) {
    Gen.PlayCompPar(playButton, Gen.GetCenter(playButton), false);
    frame::playButtonSound(frame::kTapButtonSound);
    playButton->setLocalZOrder(10);
    // Leaving the armed value keeps a second tap from starting the press again.
    playButton->setOpacity(kPressed);
    // Input goes off for the whole screen, so no other button can act between this tap and the
    // screen change.
    if (e) e->events().setEnabled(false);
    // The screen is changed from a callback at the end of the sequence, so the press animation is
    // seen in full first. The engine is fetched again there because the callback runs later than
    // this method.
    playButton->run(act::seq(frame::pressAnimation(false), act::call([this] {
                               if (replaceWithScreen(Screen::CharSelection, 0.5f)) return;
                               hop::Engine* eng = hop::engine();
                               if (!eng) return;
                               // Without that screen in the build, come back to life instead of
                               // leaving the player with no input at all.
                               eng->events().setEnabled(true);
                               playButton->setOpacity(kArmed);
                             })));
    return true;
  }

  if (frame::isButtonHit(soundButton, p, kArmed)) {
    frame::playButtonSound(frame::kTopBarSound);
    soundButton->setOpacity(kPressed);
    // The button is armed again only after its press animation, so quick taps do not toggle twice.
    soundButton->run(act::seq(frame::pressAnimation(false), act::fadeTo(0, kArmed)));
    // Any value other than 1 becomes 1. From 1 it goes to 0, the picture to kSoundOff and the
    // volume of the sound soundID to 0; that sound is muted, not stopped.
    MUSIC = MUSIC == 1 ? 0 : 1;
    soundButton->setPicture(MUSIC == 1 ? kSoundOn : kSoundOff);
    if (e) e->audio().setVolume(soundID, static_cast<float>(MUSIC));
    return true;
  }

  if (frame::isButtonHit(moreGamesButton, p, kArmed)) {
    moreGamesButton->setOpacity(kPressed);
    moreGamesButton->run(act::seq(frame::pressAnimation(false), act::fadeTo(0, kArmed)));
    frame::playButtonSound(frame::kTapButtonSound);
    Plexora::showMoreApps();
    return true;
  }

  // The count refuses a tap while another action, such as a bounce, runs beside the sway.
  if (frame::isButtonHit(titleSprite, p, kArmed) && titleSprite->numberOfRunningActions() == 1) {
    titleSprite->setOpacity(kPressed);
    // The two jumps of +20 and -20 cancel out and the scale returns to 1.0, so repeating the
    // bounce does not shift the title.
    const act::Action bounce = act::seq(act::spawn(act::scaleTo(0.2f, 1.1f), act::jumpBy(0.2f, {0, 20}, 10, 1)),
                                     act::spawn(act::scaleTo(0.2f, 1.0f), act::jumpBy(0.2f, {0, -20}, 10, 1))
                                         .ease(hop::Ease::sineOut));
    // The title is armed again after 2 x 0.4 + 2.41 + 0.1 = 3.31 s.
    titleSprite->run(act::seq(act::repeat(bounce, 2), act::delay(2.41f), act::fadeTo(0.1f, kArmed)));
    playAtMusicVolume("ZNV_280721_MSTitle2SFX.mp3");
  }
  return true;
}

void MainScreen::onBackKey() {
  if (hop::Engine* e = hop::engine()) e->director().end();
}
