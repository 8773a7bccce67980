#pragma once
// The exit popup, pushed over a running level by its back key or level button (the level's
// sounds have just been paused). Yes leaves for the level map with the music started afresh; No
// and the back key pop it, and the level goes on; a level of its strip replaces it with that
// level, the sounds still paused.
#include "frame/screen_layer.h"
#include "menus/level_buttons.h"

namespace hop {
class Scene;
class ScrollView;
}  // namespace hop

class Ad_Popup final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "Ad_Popup"; }
  bool init() override;

  bool onTouchBegan(hop::Touch& touch) override;
  void onBackKey() override;
  // Touch-ended event of strip button n; ignored once a level has been chosen.
  void OnButtonClick(int level);
  // Replaces the running scene with level LEVEL_NO through its fade; other values do nothing.
  void ReplaceScreen();

  hop::Sprite* yesButton = nullptr;
  hop::Sprite* noButton = nullptr;
  hop::Sprite* moreGamesButton = nullptr;
  hop::Sprite* question = nullptr;
  hop::Sprite* videoButton = nullptr;
  hop::Sprite* iconAdFrame = nullptr;
  hop::ScrollView* levelScroll = nullptr;
  LevelButtons levelButtons{};
  NewTags newTags{};
  bool openingLevel = false;

 private:
  // Yes, No or the back key has been handled: the popup is on its way out and takes no second
  // answer (two presses within one frame would otherwise pop the level as well).
  bool leaving_ = false;
};
