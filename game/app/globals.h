#pragma once
// Process-wide variables shared by every screen, and the names of the persistent keys.
// They live for the whole process and start with the values below at every launch; nothing
// here is saved (the persistent keys are the only data that outlive a run).
#include <string>

#include "hop/math.h"

class PlexoraRewardListener;
class GeneratorClass2;

extern int MUSIC;                  // sound switch: 1 on, 0 off
extern int soundID;                // id of the looping background music
extern int MuteSnd2;               // id of the latest button or celebration sound
extern int CHARACTER_NO;           // selected character, 1 to 3
extern int CHARVID_CHECK[5];       // [n - 1] = 1 once character n is unlocked by a reward video
extern int LEVEL_NO;               // the level being opened, 1 to 9
extern int LevelValue[20];         // [n] = copy of "LevelPlay%d" for level n (1 to 9)
extern bool IsMoreGames;           // the more-games buttons are shown (a build setting)
extern bool iPhone5;               // the tall layout is in force
extern int ToolPosI5;              // vertical offset of tool panels in the tall layout
extern int BtnPosI5;               // vertical offset of top-bar buttons in the tall layout
extern bool RateUsManage;          // the rating request may be shown
extern bool LockManage;            // a reward video has been reported loaded at least once
extern PlexoraRewardListener* plexoraRewardListener;  // who waits for reward events (non-owning)
extern hop::Size WinSize;          // the view's size in pixels, read at launch
extern hop::Size ResolutionSize;   // copy of WinSize
extern float Device_Resosultion_Height;  // height of ResolutionSize
// The one toolkit object, constructed before launch (toolkit/generator_class2.h has its operations).
extern GeneratorClass2 Gen;

inline constexpr int kCharVidCheckCount = 5;
inline constexpr int kLevelValueCount = 20;
inline constexpr int kLevelCount = 9;

// Persistent keys (printf patterns) and the only ones the game keeps in the store.
inline constexpr const char* kLevelPlayKey = "LevelPlay%d";                   // int, level 1 to 9
inline constexpr const char* kFirstTimeRateUsKey = "FirstTimeRateUs";         // bool
inline constexpr const char* kSelectedLockOpenKey = "Selected_LockOpen_%d_%d";  // int, category, item

// The key names filled in, e.g. levelPlayKey(3) == "LevelPlay3".
std::string levelPlayKey(int level);
std::string selectedLockOpenKey(int category, int item);

// Puts every variable above back to its start value; for tests that launch the game more than
// once in one process.
void resetGlobals();
