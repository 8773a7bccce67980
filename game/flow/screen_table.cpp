#include "flow/screen_table.h"

#include <string>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/scene.h"
#include "menus/ad_popup.h"
#include "menus/char_selection.h"
#include "menus/level_screen.h"
#include "menus/loading_screen_complete.h"
#include "menus/loading_screen_start.h"
#include "menus/main_screen.h"
#include "menus/play_area_new_screen.h"

namespace {
struct ScreenRow {
  Screen screen;
  const char* name;
  hop::Scene* (*create)();  // nullptr: not part of this build yet
  bool popsBack;            // a popup over the scene below, which it pops back to
};

// One row per screen; a screen's file adds its factory here. Only the popups ever pop: under any
// other screen no scene can come back, so the director lets those go.
constexpr ScreenRow kScreens[] = {
    {Screen::LoadingScreenStart, "LoadingScreenStart", &LoadingScreenStart::createScene, false},
    {Screen::MainScreen, "MainScreen", &MainScreen::createScene, false},
    {Screen::CharSelection, "CharSelection", &CharSelection::createScene, false},
    {Screen::LevelScreen, "LevelScreen", &LevelScreen::createScene, false},
    {Screen::LoadingScreen_Complete, "LoadingScreen_Complete", &LoadingScreen_Complete::createScene, false},
    {Screen::Ad_Popup, "Ad_Popup", &Ad_Popup::createScene, true},
    {Screen::PlayArea_NewScreen, "PlayArea_NewScreen", &PlayArea_NewScreen::createScene, true},
};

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
  if (!row || !row->create) {
    hop::log(hop::LogLevel::warning, std::string("screen not built: ") + screenName(screen));
    return nullptr;
  }
  hop::Scene* scene = row->create();
  scene->setReleasesBelow(!row->popsBack);
  return scene;
}

bool replaceWithScreen(Screen screen, float fadeSeconds) {
  hop::Engine* e = hop::engine();
  if (!e) return false;
  hop::Scene* scene = createScreen(screen);
  if (!scene) return false;
  e->director().replaceScene(scene, fadeSeconds);
  return true;
}

bool pushScreen(Screen screen) {
  hop::Engine* e = hop::engine();
  if (!e) return false;
  hop::Scene* scene = createScreen(screen);
  if (!scene) return false;
  e->director().pushScene(scene);
  return true;
}
