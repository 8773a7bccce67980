#pragma once
// Which player plays which screen class: the menus in player_table.cpp, the levels in
// level_players.cpp (one row per level).
#include <memory>
#include <string>

#include "autoplay/screen_player.h"

struct PlayerRow {
  const char* screen;  // the screen class, as the scene names it
  PlayerFactory make;
};

// A fresh player for that screen; nullptr when the autoplay has none (it then only waits).
std::unique_ptr<ScreenPlayer> makeScreenPlayer(const std::string& screen);
// The row of a level screen's player, nullptr when that level has none yet.
const PlayerRow* levelPlayerRow(const std::string& screen);
