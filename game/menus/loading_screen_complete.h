#pragma once
// The screen between levels. A finished level stores its successor in LEVEL_NO and replaces
// itself with this one, which shows an interstitial, fills a loading bar in about ten seconds
// (1 % per 0.1 s from 0.7 s on) and then opens level LEVEL_NO. Meanwhile a strip offers all nine
// levels, the least played first; choosing one opens it at once. From the second start of the
// game on (RateUsManage) the rating dialog is asked for once as the bar passes 50 %. The back key
// does nothing here.
#include "frame/screen_layer.h"
#include "menus/level_buttons.h"

namespace hop {
class Label;
class ProgressBar;
class Scene;
class ScrollView;
}  // namespace hop

class LoadingScreen_Complete final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "LoadingScreen_Complete"; }
  bool init() override;

  bool onTouchBegan(hop::Touch& touch) override;
  // 0.7 s after creation: shows the label and the loading animation and starts the bar.
  void progressbar_fill_start();
  // One tick of the bar (every 0.1 s).
  void progress_done();
  // 0.5 s after the bar is full: the main screen for LEVEL_NO 0, level LEVEL_NO for 1 to 9, the
  // level map for 10; larger values do nothing.
  void Open_Level();
  // Touch-ended event of strip button n; ignored once a level has been chosen.
  void OnButtonClick(int level);

  hop::Sprite* moreGamesButton = nullptr;
  hop::Sprite* progressBack = nullptr;
  hop::ProgressBar* progressBar = nullptr;  // child of progressBack
  hop::Label* percentLabel = nullptr;
  hop::Sprite* loadingAnim = nullptr;
  hop::Sprite* videoButton = nullptr;
  hop::Sprite* iconAdFrame = nullptr;
  hop::ScrollView* levelScroll = nullptr;
  LevelButtons levelButtons{};
  NewTags newTags{};
  bool ratingAsked = false;
  bool openingLevel = false;
};
