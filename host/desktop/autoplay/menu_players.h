#pragma once
// The players of the screens around the levels, one file each.
#include <memory>

#include "autoplay/screen_player.h"

std::unique_ptr<ScreenPlayer> makeMainScreenPlayer();
std::unique_ptr<ScreenPlayer> makeCharSelectionPlayer();
std::unique_ptr<ScreenPlayer> makeLevelScreenPlayer();
std::unique_ptr<ScreenPlayer> makeLevelCompletePlayer();
