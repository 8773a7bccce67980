#include "menus/level_order.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "hop/engine.h"
#include "hop/store.h"

std::array<int, kLevelCount> leastPlayedFirst(const int* counts) {
  std::array<int, kLevelCount> order{};
  std::iota(order.begin(), order.end(), 1);
  // Stable: ties stay in level order. A separate "used" mark (not a counter value such as -1) so
  // that a counter that happens to hold the mark cannot pick a level twice.
  std::stable_sort(order.begin(), order.end(), [counts](int a, int b) { return counts[a] < counts[b]; });
  return order;
}

void loadLevelValues() {
  hop::Engine* e = hop::engine();
  if (!e) return;
  for (int n = 1; n <= kLevelCount; ++n) LevelValue[n] = e->store().integer(levelPlayKey(n), 0);
}

int raiseLevelPlay(int level) {
  hop::Engine* e = hop::engine();
  if (!e || level < 1 || level > kLevelCount) return 0;
  hop::Store& store = e->store();
  const std::string key = levelPlayKey(level);
  const int count = store.integer(key, 0);
  store.setInteger(key, count == INT_MAX ? count : count + 1);
  LevelValue[level] = store.integer(key, 0);
  return LevelValue[level];
}
