#include "way_back.h"

#include <optional>

#include "autoplay/scene_look.h"
#include "flow/level_table.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"
#include "input_router.h"
#include "monkey_game.h"

namespace {

void tapAt(MonkeyGame& g, hop::Vec2 p, int framesAfter) {
  g.input().touchBegan(p);
  g.input().touchEnded(p);
  g.frames(framesAfter);
}

// The first visible node showing the picture at that opacity (any opacity: -1), on the screen.
std::optional<hop::Vec2> shown(const SceneLook& look, const char* picture, int opacity = -1) {
  for (const SeenNode* n : look.all(picture))
    if ((opacity < 0 || n->opacity == opacity) && SceneLook::onScreen(*n)) return n->centre();
  return std::nullopt;
}

// Character selection: No on the unlock question; else the character in the middle when it is
// unlocked, or a swipe towards character 1, which always is.
void characterSelection(MonkeyGame& g, const SceneLook& look) {
  if (const SeenNode* no = look.first("WVidAdPopBtnN.png"); no && no->box.size.width > 20) {
    tapAt(g, no->centre(), 60);
    return;
  }
  const SeenNode* button = nullptr;
  for (const SeenNode* b : look.all("DLF_25219_CS_Btn1.png"))
    if (b->centre().x > 100 && b->centre().x < kScreenWidth - 100 && SceneLook::onScreen(*b)) button = b;
  if (!button) {
    g.frames(20);
    return;
  }
  bool locked = false;
  for (const SeenNode* badge : look.all("videoadbtn.png"))
    if (button->box.containsPoint(badge->centre())) locked = true;
  const float y = button->centre().y;
  if (!locked) {
    tapAt(g, button->centre(), 60);
    return;
  }
  g.input().touchBegan({120, y});
  for (int i = 1; i <= 20; ++i) {
    g.frames(1);
    g.input().touchMoved({120 + 530.0f * static_cast<float>(i) / 20, y});
  }
  g.input().touchEnded({650, y});
  g.frames(90);
}

}  // namespace

std::string wayBackToLevelMap(MonkeyGame& g, double maxSeconds) {
  const double end = g.time() + maxSeconds;
  int levelTries = 0;
  while (g.time() < end) {
    if (g.quit()) return "the game quit on the way back";
    hop::Director& d = g.engine().director();
    if (d.isInTransition() || !d.runningScene()) {
      g.frames(1);
      continue;
    }
    if (g.input().hostTakesInput()) {
      // A video plays on until its close button shows.
      if (const std::optional<hop::Rect> close = g.input().hostCloseButton())
        tapAt(g, {close->midX(), close->midY()}, 30);
      else
        g.frames(10);
      continue;
    }
    const std::string screen = g.screen();
    if (screen == "LevelScreen") return {};
    const SceneLook look(d.runningScene());
    if (screen == "LoadingScreenStart" || screen == "LoadingScreen_Complete") {
      g.frames(30);
    } else if (screen == "MainScreen") {
      // Play is armed at 254 once it has slid in.
      if (const auto play = shown(look, "ZNV_280721_MSPlayBtn.png", 254))
        tapAt(g, *play, 40);
      else
        g.frames(10);
    } else if (screen == "CharSelection") {
      characterSelection(g, look);
    } else if (screen == "Ad_Popup") {
      if (const auto yes = shown(look, "ZNV_280721_AdPopYesBtn.png", 255))
        tapAt(g, *yes, 40);
      else
        g.frames(10);
    } else if (screen == "PlayArea_NewScreen") {
      if (const auto close = shown(look, "UI_Close.png"))
        tapAt(g, *close, 40);
      else
        g.frames(10);
    } else if (levelNumber(screen) != 0) {
      // The back key, and now and then the top bar's level button, which opens the same popup.
      const auto levelButton = shown(look, "UI_Level.png", 255);
      if (++levelTries % 2 == 0 && levelButton) {
        tapAt(g, *levelButton, 40);
      } else {
        g.input().back();
        g.frames(40);
      }
    } else {
      g.input().back();
      g.frames(40);
    }
  }
  return "still on " + g.screen() + (g.input().hostTakesInput() ? " (an ad over it)" : "") + " after " +
         std::to_string(static_cast<int>(maxSeconds)) + " s";
}
