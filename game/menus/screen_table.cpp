/*
 * Turns a Screen value into its name or a new scene through one constant table. Both lookups go
 * through find and accept a value without a row.
 */
#include "menus/screen_table.h"

#include <string>

#include "hop/log.h"
#include "hop/scene.h"
#include "menus/loading_screen_start.h"
#include "menus/main_screen.h"

namespace {
struct ScreenRow {
  Screen screen;
  const char* name;
  hop::Scene* (*create)();  // nullptr: not part of this build yet
};

// One row per screen; a screen's file adds its factory here.
constexpr ScreenRow kScreens[] = {
    {Screen::LoadingScreenStart, "LoadingScreenStart", &LoadingScreenStart::createScene},
    {Screen::MainScreen, "MainScreen", &MainScreen::createScene},
    {Screen::CharSelection, "CharSelection", nullptr},
    {Screen::LevelScreen, "LevelScreen", nullptr},
    {Screen::LoadingScreen_Complete, "LoadingScreen_Complete", nullptr},
    {Screen::Ad_Popup, "Ad_Popup", nullptr},
    {Screen::PlayArea_NewScreen, "PlayArea_NewScreen", nullptr},
};

// Returns a pointer into the constant table, or nullptr for a value without a row. With duplicate
// rows the first would win.
const ScreenRow* find(Screen screen) {
  for (const ScreenRow& row : kScreens)
    if (row.screen == screen) return &row;
  return nullptr;
}
}  // namespace

const char* screenName(Screen screen) {
  const ScreenRow* row = find(screen);
  return row ? row->name : "?";
}

hop::Scene* createScreen(Screen screen) {
  const ScreenRow* row = find(screen);
  // A missing row and a null factory end alike: CharSelection logs "screen not built:
  // CharSelection" and gives nullptr, which callers must check.
  if (!row || !row->create) {
    hop::log(hop::LogLevel::warning, std::string("screen not built: ") + screenName(screen));
    return nullptr;
  }
  return row->create();
}
