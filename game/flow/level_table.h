#pragma once
// The level numbering, in one place: 1 to 6 the activities View1 to View6 (entered with a fade
// of 0 s), 7 to 9 the mini-games MiniGame1 to MiniGame3 (entered with a fade of 0.5 s), and the
// level each one's Next leads to. One row per level in level_table.cpp.
#include <string_view>

namespace hop {
class Scene;
}

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 9;

// The level's class name ("View1", ...), or nullptr outside 1 to 9.
const char* levelScreenName(int level);

// The level after n, which its Next stores in LEVEL_NO; 0 for none (and outside 1 to 9).
int levelSuccessor(int level);

// The number of the level with that class name ("View1" -> 1), or 0 when no level has it.
int levelNumber(std::string_view screenName);

// A fresh scene of level n; nullptr (with one log line) outside 1 to 9 or when that level is not
// part of this build.
hop::Scene* createLevelScene(int level);

// From now on level n fails to open as an unbuilt one does (0: none), so that tests can show what
// the screens that open levels do then.
void setUnopenableLevel(int level);

// The fade transition into level n, in seconds: 0 for 1 to 6, 0.5 for 7 to 9 (0 outside).
float levelFade(int level);

// Replaces the running scene with level n through its fade; false (nothing happens) when there is
// no such level.
bool replaceWithLevel(int level);
