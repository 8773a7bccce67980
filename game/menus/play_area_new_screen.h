#pragma once
// The play-area popup, pushed over a running level by its game button. It pauses all sounds and
// shows the nine levels in a 3 x 3 grid, the least played first, with a close button, more
// games, an icon ad and a video button that opens the studio's video-channel page. A chosen
// level replaces the popup with all sounds stopped; close pops it and the sounds resume. It keeps
// the reward listener and has no back key.
#include <array>

#include "frame/screen_layer.h"
#include "menus/level_buttons.h"

namespace hop {
class Button;
class Scene;
class ScrollView;
}  // namespace hop

class PlayArea_NewScreen final : public ScreenLayer {
 public:
  static hop::Scene* createScene();
  const char* typeName() const override { return "PlayArea_NewScreen"; }
  bool init() override;

  bool onTouchBegan(hop::Touch& touch) override;
  // Touch-ended event of grid button n; ignored once a level has been chosen.
  void OnButtonClick(int level);
  // Touch-ended event of the close button.
  void CloseButton_OnButtonClick();
  // Every scroll event: the thumb follows the scrolling, kept between y 340 and 646.
  void color_testScroll();

  static constexpr hop::Size kCellSize{384, 307};
  static constexpr hop::Size kViewSize{692, 691};
  static constexpr hop::Size kInnerSize{384, 614};
  // Slot t: column t mod 3, row t div 3, in the inner container.
  static std::array<hop::Vec2, kLevelCount> slotPositions();

  hop::Sprite* dimmer = nullptr;
  hop::Sprite* popupFrame = nullptr;
  hop::Sprite* scrollTrack = nullptr;
  hop::Sprite* scrollThumb = nullptr;
  hop::ScrollView* levelScroll = nullptr;
  LevelButtons levelButtons{};
  NewTags newTags{};
  hop::Button* closeButton = nullptr;
  hop::Sprite* moreGamesButton = nullptr;
  hop::Sprite* iconAdFrame = nullptr;
  hop::Sprite* videoButton = nullptr;
  bool openingLevel = false;

 private:
  bool closing_ = false;  // close was pressed: one pop only
};
