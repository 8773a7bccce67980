/*
 * Holds the storage and start values of the process-wide state and fills in the names of numbered
 * persistent keys. The start values stand twice, in the definitions and in resetGlobals(), so a
 * change to one must be made in the other.
 */
#include "app/globals.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/generator_class2.h"

int MUSIC = 1;
int soundID = 0;
int MuteSnd2 = 0;
int CHARACTER_NO = 1;
int CHARVID_CHECK[5] = {0, 0, 0, 0, 0};
int LEVEL_NO = 0;
int LevelValue[20] = {};
bool IsMoreGames = true;
bool iPhone5 = false;
int ToolPosI5 = 0;
int BtnPosI5 = 0;
bool RateUsManage = false;
bool LockManage = false;
PlexoraRewardListener* plexoraRewardListener = nullptr;
hop::Size WinSize{0, 0};
hop::Size ResolutionSize{0, 0};
float Device_Resosultion_Height = 0;
GeneratorClass2 Gen;

std::string levelPlayKey(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, kLevelPlayKey, level);
  return buf;
}

std::string selectedLockOpenKey(int category, int item) {
  char buf[64];
  // The longest result, with two 11-character numbers, takes 42 bytes including the terminator, so
  // it fits.
  std::snprintf(buf, sizeof buf, kSelectedLockOpenKey, category, item);
  return buf;
}

// Gen is not touched, and the listener is only forgotten, not deleted.
void resetGlobals() {
  MUSIC = 1;
  soundID = 0;
  MuteSnd2 = 0;
  CHARACTER_NO = 1;
  std::fill(std::begin(CHARVID_CHECK), std::end(CHARVID_CHECK), 0);
  LEVEL_NO = 0;
  std::fill(std::begin(LevelValue), std::end(LevelValue), 0);
  IsMoreGames = true;
  iPhone5 = false;
  ToolPosI5 = 0;
  BtnPosI5 = 0;
  RateUsManage = false;
  LockManage = false;
  plexoraRewardListener = nullptr;
  WinSize = hop::Size{0, 0};
  ResolutionSize = hop::Size{0, 0};
  Device_Resosultion_Height = 0;
}
