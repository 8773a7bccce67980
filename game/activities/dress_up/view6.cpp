// The dress-up screen: construction, the tabs, the thumbnails and the wardrobe.
#include "activities/dress_up/view6.h"

#include "app/globals.h"
#include "frame/button_rule.h"
#include "frame/make_scene.h"
#include "hop/engine.h"
#include "hop/events.h"
#include "hop/particle_system.h"
#include "hop/random.h"
#include "hop/scroll_view.h"
#include "hop/skeleton_node.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "kit/completion.h"
#include "kit/motion.h"
#include "kit/sounds.h"
#include "toolkit/character_rig.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {

// Indexed from 0 while categories count from 1, hence the c - 1 where the tabs are made.
constexpr hop::Vec2 kTabAt[] = {{133, -69}, {302, -71}, {473, -68}, {642, -70}};
constexpr hop::Size kStripView{739, 118};
// Sets both the step between thumbnails and the content width. Nine thumbnails give 2205, with the
// first centred at 95 and the last at 2055, so the last one stays inside the scroll area.
constexpr float kThumbSpacing = 245;
constexpr float kStripContentHeight = 133;
constexpr hop::Vec2 kStripAt{16, -13};
constexpr hop::Vec2 kCharacterAt{446, 289};
constexpr float kNextDelay = 1.5f;
// Upper bound of the number in the cheer's file name, with 1 as the lower; a new cheer takes the
// next number and raises this.
constexpr int kCheerCount = 12;

using kit::numbered;

}  // namespace

hop::Scene* View6::createScene() { return makeScreenScene<View6>(); }

bool View6::createContent() {
  background = Gen.GetSprite(this, 1, "ZNV_280721_V6BG.png", {384, 512});
  animationNames = {"Jump",     "Laugh",    "Look_down", "Look_left", "Look_right", "Look_up", "Random_1",
                    "Random_2", "Random_3", "Random_4",  "Random_5",  "Random_6",   "Idle_eb"};

  character = Gen.GetSkeletonAnimation(this, 1, rig::dressUpSkeleton(CHARACTER_NO), kCharacterAt, "Idle_eb");
  // The bunny starts with no item on, matching the current item numbers, which start at 0.
  for (const std::string& slot : wardrobe::itemSlots()) rig::hideSlot(character, slot);

  panel = Gen.GetSprite(this, 1, "ZNV_280721_V6Panel.png", {384, 0});
  for (int c = 1; c <= wardrobe::kCategories; ++c)
    tabs[c] = Gen.GetSprite(this, 1, numbered("ZNV_280721_V6PMainBtn%d.png", c), kTabAt[c - 1]);

  for (int c = 1; c <= wardrobe::kCategories; ++c) {
    // Must not exceed kMaxThumbs, the fixed size of the thumbs and videoBadges rows filled below.
    const int n = wardrobe::thumbnailCount(c);
    hop::ScrollView* strip = hop::ScrollView::create();
    strip->setAnchorPoint({0, 0});
    strip->setContentSize(kStripView);
    strip->setInnerContainerSize({kThumbSpacing * static_cast<float>(n), kStripContentHeight});
    strip->setPosition(kStripAt);
    strip->setDirection(hop::ScrollDirection::horizontal);
    strip->setBounceEnabled(true);
    strip->setScrollBarEnabled(false);
    // Strips stay hidden until topBarCreated() shows the first, which agrees with currentCategory
    // starting at 1.
    strip->setVisible(false);
    addChild(strip);
    strips[c] = strip;
    for (int j = 0; j < n; ++j) {
      hop::Button* thumb = hop::Button::create(numbered("ZNV_280721_V6Thumb%dBtn%d.png", c, j));
      thumb->setPosition(95 + kThumbSpacing * static_cast<float>(j), 76.5f);
      strip->addChild(thumb);
      hop::Sprite* badge = Gen.GetSprite(thumb, 0.7f, kBadgePicture, Gen.GetCenter(thumb));
      badge->setVisible(false);
      videoBadges[c][j] = badge;
      thumb->addTouchEventListener([this](hop::Button* b, hop::TouchEventType type) { event(b, type); });
      thumbs[c][j] = thumb;
    }
    createBadges(c);
  }

  createUnlockPopup();
  schedule([this] { randomplayAnim1(); }, 3.0f, "randomplayAnim1");
  return true;
}

void View6::topBarCreated() { showStrip(1); }

void View6::randomplayAnim1() { rig::randomplayAnim1(character, animationNames); }

void View6::showStrip(int category) {
  // Hiding all of them first keeps exactly one strip visible. onTouchBegan() relies on that to
  // tell which tab is already open.
  for (int c = 1; c <= wardrobe::kCategories; ++c) strips[c]->setVisible(false);
  hop::ScrollView* strip = strips[category];
  strip->setVisible(true);
  // A strip keeps the place it was last scrolled to, so it is put at the far end first to give the
  // slide its full run each time.
  strip->jumpToRight();
  strip->scrollToLeft(kStripSlide, true);
}

bool View6::onTouchBegan(hop::Touch& touch) {
  // The popup is asked first so that it can keep a touch from the top bar and the tabs behind it.
  if (handlePopupTouch(touch)) return true;
  const hop::Vec2 p = touchPoint(touch);
  if (handleTopBarTouch(p)) return true;

  for (int t = 1; t <= wardrobe::kCategories; ++t) {
    hop::Sprite* tab = tabs[t];
    // The tab whose strip is showing is skipped, so tapping it again neither replays the slide nor
    // locks the screen.
    if (touchLocked || strips[t]->isVisible() || !frame::isButtonHit(tab, p, frame::kArmed)) continue;
    frame::playButtonSound(frame::kTapButtonSound);
    touchLocked = true;
    tab->run(frame::pressAnimation(false));
    tab->run(act::seq(act::delay(0.4f), act::fadeIn(0.15f)));
    // Must change together with the visible strip, because event() looks for the tapped thumbnail
    // only in this category.
    currentCategory = t;
    showStrip(t);
    // The lock lasts 2.1 s against a slide of 2.0 s, so no thumbnail is picked while it is still
    // moving.
    scheduleAllTouchSet(kCategoryLock);
    return true;
  }
  return true;
}

void View6::event(hop::Button* thumb, hop::TouchEventType type) {
  if (type != hop::TouchEventType::ended) return;
  // Stays -1 when the button is not in the current category, and the tap is then ignored.
  int j = -1;
  for (int k = 0; k < wardrobe::thumbnailCount(currentCategory); ++k)
    if (thumbs[currentCategory][k] == thumb) j = k;
  if (j < 0 || touchLocked || !strips[currentCategory]->isVisible() || !thumb->isEnabled()) return;

  touchLocked = true;
  scheduleAllTouchSet(0.2f);
  // Done before the lock test, so even a tap on a locked thumbnail brings Next. The flag keeps
  // later taps from starting it again.
  if (nextShown == 0) {
    nextShown = 1;
    showNextButtonLater();
  }
  // A locked item only opens the popup; the clothes and the current item numbers stay as they
  // were.
  if (isLocked(currentCategory, j)) {
    openUnlockPopup(j);
    return;
  }
  putOn(currentCategory, j);
}

void View6::showNextButtonLater() { kit::showNextButton(nextButton, kit::nextButtonPlace(), kNextDelay); }

void View6::putOn(int category, int j) {
  const wardrobe::Change change = wardrobe::change(category, j);
  // Hiding comes before showing, so a slot named in both lists ends up visible.
  for (const std::string& slot : change.hide) rig::hideSlot(character, slot);
  for (const std::string& slot : change.show) rig::showSlot(character, slot);
  selectedItem = j;
  // Thumbnail 0 stops here: its slot changes are made, but there are no sparkles and no cheer.
  if (j == 0) return;
  switch (category) {
    case 1: currentDress = j; break;
    case 2: currentShoes = j; break;
    case 3: currentGlasses = j; break;
    // Category 4, the costumes, is the one left for the default.
    default: currentCostume = j; break;
  }
  for (const wardrobe::Sparkle& s : change.sparkles) {
    hop::ParticleSystem* sparkle = hop::ParticleSystem::create(s.file);
    sparkle->setPosition(s.at);
    addChild(sparkle);
  }
  // The cheer always starts, silent with the sound off, and is not one of the button sounds.
  if (hop::Engine* e = hop::engine()) kit::playAtMusicVolume(numbered("EventCompleteSFX%d.mp3", e->random().uniformInt(1, kCheerCount)));
}
