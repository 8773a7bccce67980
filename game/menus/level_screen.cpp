/*
 * Shows the levels as a scrolling grid and turns a tap into a scene change. init loads the play
 * counters, builds the buttons from them and plays an opening scroll before the grid takes
 * touches. From then on scroll events move the thumb, while a tap runs OnButtonClick, which leaves
 * the level in LEVEL_NO for the scheduled ReplaceScreen. openingLevel blocks further taps between
 * the two and is cleared only if the level does not open.
 */
#include "menus/level_screen.h"

#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "bridge/plexora.h"
#include "bridge/pxr_native_jni.h"
#include "frame/make_scene.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "menus/level_order.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

hop::Scene* LevelScreen::createScene() { return makeScreenScene<LevelScreen>(); }

bool LevelScreen::init() {
  FrameOptions options;
  options.tallOffset = 130;
  initFrame(options);
  Plexora::hideIconAd();
  Plexora::hideBannerAds();
  Plexora::showRectangleBanner(1);

  // Has to come before makeLevelButtons, which decides from LevelValue which new-level tags are
  // visible.
  loadLevelValues();

  background = Gen.GetSprite(this, 1, "ZNV_280721_LVLBG.png", {384, 512});
  levelFrame = Gen.GetSprite(this, 1, "Level_Popup.png", {390, 200});
  scrollTrack = Gen.GetSprite(this, 1, "New_Level-Scroll_Panal.png", {714, 332});
  scrollThumb = Gen.GetSprite(this, 1, "New_Level-Scroll_Button.png", {715, 487});

  levelScroll = hop::ScrollView::create();
  levelScroll->setDirection(hop::ScrollDirection::vertical);
  levelScroll->setPosition(384, 200);
  levelScroll->setScale(1);
  levelScroll->setAnchorPoint({0.5f, 0.5f});
  levelScroll->setContentSize(kViewSize);
  levelScroll->setInnerContainerSize(kInnerSize);
  levelScroll->setBounceEnabled(true);
  levelScroll->setScrollBarEnabled(false);
  // The handler uses scrollThumb without a null check, so the thumb is created before the listener
  // is set.
  levelScroll->addEventListener([this](hop::ScrollView*, hop::ScrollEvent) { color_testScroll(); });
  levelScroll->setEnabled(false);
  levelScroll->jumpToBottom();

  makeLevelButtons(levelScroll, LevelButtonStyle{}, [this](int n) { OnButtonClick(n); }, levelButtons, newTags);
  // Two columns, the first row at the top of the inner container, one row per cell height.
  for (int n = 1; n <= kLevelCount; ++n) {
    // The inner height is 357 * 5 + 100 = 1885, so levels 1 and 2 (row 0) sit at y 1885 - 178.5 =
    // 1706.5. Level 9 is alone in row 4 at y 278.5, and the extra 100 stays free below it.
    const int row = (n - 1) / 2;
    const float x = (n % 2 == 1) ? 210.0f : 558.0f;
    const float y = kInnerSize.height - kCellSize.height / 2 - kCellSize.height * static_cast<float>(row);
    levelButtons[n]->setPosition(x, y);
  }

  addChild(levelScroll);

  hop::ScrollView* scroll = levelScroll;
  // The grid was put at its bottom above, so this scroll passes all rows on its way up to level 1.
  // Touches come on 2.5 s after creation, when the scroll is over.
  background->run(act::seq(act::delay(0.5f), act::call([scroll] { scroll->scrollToTop(2.0f, true); }),
                           act::delay(2.0f), act::call([scroll] { scroll->setEnabled(true); })));
  return true;
}

void LevelScreen::color_testScroll() {
  // Percent 0 gives 487, clamped to 486; 50 gives 332 and 100 gives 177. A percentage that is not
  // finite counts as 0, since std::clamp would let a NaN through to the thumb's position.
  const double percent = levelScroll->scrolledPercentVertical();
  double y = 487.0 - 3.1 * (std::isfinite(percent) ? percent : 0.0);
  // Kept on the track, also while the grid bounces past an end.
  y = std::clamp(y, 176.0, 486.0);
  scrollThumb->setPosition(scrollThumb->positionX(), static_cast<float>(y));
}

void LevelScreen::OnButtonClick(int level) {
  if (openingLevel) return;
  openingLevel = true;
  raiseLevelPlay(level);
  Plexora::showInterstitialAds();
  Plexora::showBannerAdsTop();
  PXRNativeJNI::hideNativeAds();
  Plexora::hideRectangleBanner();
  LEVEL_NO = level;
  // Deferred with delay 0 so that the scene is not replaced from inside the touch event of one of
  // its own buttons.
  scheduleOnce([this] { ReplaceScreen(); }, 0, "ReplaceScreen");
}

// A level that cannot open (logged by the level table) leaves the map working.
void LevelScreen::ReplaceScreen() {
  // On success the flag stays set, so taps during the fade are ignored too.
  if (!replaceWithLevel(LEVEL_NO)) openingLevel = false;
}

void LevelScreen::onBackKey() {
  PXRNativeJNI::hideNativeAds();
  Plexora::hideRectangleBanner();
  pushScreen(Screen::CharSelection);
}
