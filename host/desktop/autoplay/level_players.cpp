// The level players. To add one: write autoplay/<screen>_player.cpp with a LevelPlayerOf<YourView>
// (see level_player.h and gestures.h) and a make function, list the file in this folder's
// CMakeLists.txt under your level, and add its declaration and its row here, in level order.
#include "autoplay/player_table.h"

std::unique_ptr<ScreenPlayer> makeView1Player();
std::unique_ptr<ScreenPlayer> makeView2Player();
std::unique_ptr<ScreenPlayer> makeView3Player();
std::unique_ptr<ScreenPlayer> makeView4Player();
std::unique_ptr<ScreenPlayer> makeView5Player();
std::unique_ptr<ScreenPlayer> makeView6Player();
std::unique_ptr<ScreenPlayer> makeMiniGame1Player();
std::unique_ptr<ScreenPlayer> makeMiniGame2Player();
std::unique_ptr<ScreenPlayer> makeMiniGame3Player();

namespace {

constexpr PlayerRow kLevelPlayers[] = {
    {"View1", makeView1Player},
    {"View2", makeView2Player},
    {"View3", makeView3Player},
    {"View4", makeView4Player},
    {"View5", makeView5Player},
    {"View6", makeView6Player},
    {"MiniGame1", makeMiniGame1Player},
    {"MiniGame2", makeMiniGame2Player},
    {"MiniGame3", makeMiniGame3Player},
};

}  // namespace

const PlayerRow* levelPlayerRow(const std::string& screen) {
  for (const PlayerRow& r : kLevelPlayers)
    if (screen == r.screen) return &r;
  return nullptr;
}
