#pragma once
// The play counters of the levels and the order the level strips and grids show them in.
#include <array>

#include "app/globals.h"

// Level numbers, the least played first; levels played equally often keep their number order.
// `counts[n]` is the play counter of level n (1 to 9; index 0 is not read), as in LevelValue.
// Counters of any value, negative ones too, give each level exactly once.
std::array<int, kLevelCount> leastPlayedFirst(const int* counts);

// LevelValue[1..9] = the persistent "LevelPlay%d" counters.
void loadLevelValues();

// A level was chosen: reads "LevelPlay%d" (n), adds one, writes it back and copies the value read
// back from the store into LevelValue[n]. A counter already at the largest int stays there.
// Returns the new value; levels outside 1 to 9 change nothing and return 0.
int raiseLevelPlay(int level);
