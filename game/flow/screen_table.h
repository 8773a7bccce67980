#pragma once
// The screens around the levels, created by name so that screens in different files open each
// other without including each other. One row per screen in screen_table.cpp.
namespace hop {
class Scene;
}

enum class Screen {
  LoadingScreenStart,
  MainScreen,
  CharSelection,
  LevelScreen,
  LoadingScreen_Complete,
  Ad_Popup,
  PlayArea_NewScreen,
};

// The screen's class name ("MainScreen", ...).
const char* screenName(Screen screen);

// A fresh scene of that screen (its static createScene()); nullptr, with one log line, when the
// screen is not part of this build.
hop::Scene* createScreen(Screen screen);

// Replaces the running scene with a fresh one of that screen (a fade of `fadeSeconds`; negative:
// none), or pushes one over it. False (nothing happens) when no engine runs or the screen is not
// built.
bool replaceWithScreen(Screen screen, float fadeSeconds = -1);
bool pushScreen(Screen screen);
