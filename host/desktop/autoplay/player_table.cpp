/*
 * Matches a screen's name against the menu rows, then the level rows, and calls the make function
 * of the row it finds; a menu row wins if both tables hold the name.
 */
#include "autoplay/player_table.h"

#include "autoplay/menu_players.h"

namespace {

// LoadingScreenStart has no row: it goes on by itself.
constexpr PlayerRow kMenuPlayers[] = {
    {"MainScreen", makeMainScreenPlayer},
    {"CharSelection", makeCharSelectionPlayer},
    {"LevelScreen", makeLevelScreenPlayer},
    {"LoadingScreen_Complete", makeLevelCompletePlayer},
};

}  // namespace

std::unique_ptr<ScreenPlayer> makeScreenPlayer(const std::string& screen) {
  for (const PlayerRow& r : kMenuPlayers)
    if (screen == r.screen) return r.make();
  if (const PlayerRow* r = levelPlayerRow(screen)) return r->make();
  return nullptr;
}
