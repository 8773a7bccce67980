#pragma once
// The level map: the nine levels as buttons in a vertically scrolling grid of two columns, each
// with an animated new-level tag until the level has been opened once. No level is locked.
// Choosing a level counts the visit, shows an interstitial and replaces the scene with the level.
// The back key pushes a new character selection.
#include "frame/screen_layer.h"
#include "menus/level_buttons.h"

namespace hop {
class Scene;
class ScrollView;
}  // namespace hop

class LevelScreen final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "LevelScreen"; }
  bool init() override;

  void onBackKey() override;
  // Touch-ended event of level button n; ignored once a level has been chosen.
  void OnButtonClick(int level);
  // Replaces the running scene with level LEVEL_NO through its fade; other values do nothing.
  void ReplaceScreen();
  // Every scroll event: the thumb follows the scrolling, kept between y 176 and 486.
  void color_testScroll();

  static constexpr hop::Size kCellSize{384, 357};
  static constexpr hop::Size kViewSize{768, 850};
  static constexpr hop::Size kInnerSize{384, 357 * 5 + 100};

  hop::Sprite* levelFrame = nullptr;
  hop::Sprite* scrollTrack = nullptr;
  hop::Sprite* scrollThumb = nullptr;
  hop::ScrollView* levelScroll = nullptr;
  LevelButtons levelButtons{};
  NewTags newTags{};
  bool openingLevel = false;
};
