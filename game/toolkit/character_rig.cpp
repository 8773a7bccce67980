/*
 * Turns a character number into a skeleton base name, switches skeleton slots on and off through
 * their alpha, and queues random idle animations. A screen first builds the name, creates the
 * skeleton from it, then hides the slots it does not want seen; the two hiding sets share one
 * accessory list and differ only in their "S_" slots. Nothing is remembered between calls apart
 * from the two constant name lists.
 */
#include "toolkit/character_rig.h"

#include <cstdio>

#include "hop/engine.h"
#include "hop/random.h"
#include "hop/skeleton_node.h"

namespace rig {

namespace {
// The result is cut at 63 characters, so a longer pattern needs a larger buffer.
std::string format(const char* pattern, int n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

void hideAccessories(hop::SkeletonNode* character) {
  for (int n = 1; n <= 3; ++n)
    for (const char* pattern : {"Leaf_%d", "Ointment_%d", "Spike_%d", "Res_%d"}) hideSlot(character, format(pattern, n));
  hideSlot(character, "Ice-Bag1");
}
}  // namespace

std::string characterSkeleton(int characterNo) { return format("KX280721_B_%d", characterNo); }
std::string dressUpSkeleton(int characterNo) { return format("KX280721_B_%d_dress_up", characterNo); }
std::string runnerSkeleton(int characterNo) { return format("KX280721_B_%d_b", characterNo); }
std::string popupSkeleton(int characterNo) { return format("KX280721_B_%dPopup", characterNo); }

// Hiding and showing both end here, so this one test lets them all accept a null character.
void setSlotAlpha(hop::SkeletonNode* character, const std::string& slot, float alpha) {
  if (character) character->setSlotAlpha(slot, alpha);
}
void hideSlot(hop::SkeletonNode* character, const std::string& slot) { setSlotAlpha(character, slot, 0); }
void showSlot(hop::SkeletonNode* character, const std::string& slot) { setSlotAlpha(character, slot, 1); }

void hideStandardSlots(hop::SkeletonNode* character) {
  hideAccessories(character);
  for (int n = 1; n <= 6; ++n) hideSlot(character, format("S_%d", n));
}

void hideSelectionSlots(hop::SkeletonNode* character) {
  hideAccessories(character);
  hideSlot(character, "S_5");
  hideSlot(character, "S_6");
}

// The empty-list test must come before the draw, whose upper bound would otherwise be -1. With 17
// names the index runs from 0 to 16.
void randomplayAnim1(hop::SkeletonNode* character, const std::vector<std::string>& names) {
  hop::Engine* e = hop::engine();
  if (!character || names.empty() || !e) return;
  const int index = e->random().uniformInt(0, static_cast<int>(names.size()) - 1);
  character->addAnimation(kTrack, names[static_cast<size_t>(index)], true, 0);
}

const std::vector<std::string>& mainScreenAnimations() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<std::string> names = {
      "Jump_1",   "Jump_2",   "Laugh_1",  "Laugh_2",  "Laugh_3",  "Look_down", "Look_left", "Look_right", "Look_up",
      "Random_1", "Random_2", "Random_3", "Random_4", "Random_5", "Random_6",  "Random_7",  "Idle_eb"};
  return names;
}

const std::vector<std::string>& charSelectionAnimations() {
  static const std::vector<std::string> names = {
      "Laugh_1",  "Laugh_2",  "Laugh_3",  "Look_down", "Look_left", "Look_right", "Look_up", "Random_1",
      "Random_2", "Random_3", "Random_4", "Random_5",  "Random_6",  "Random_7",   "Idle_eb"};
  return names;
}

}  // namespace rig
