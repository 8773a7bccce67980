#pragma once
// What all screens share about the bunny skeletons: the skeleton base names of the selected
// character, the animation track, the accessory slots hidden right after creation and the random
// idle player.
#include <string>
#include <vector>

namespace hop {
class SkeletonNode;
}

namespace rig {

// Every animation change of the game goes to this track.
inline constexpr int kTrack = 1;

// "KX280721_B_%d": character selection, bath, bedtime, feeding, doctor, mini-games 1 and 3.
std::string characterSkeleton(int characterNo);
// "KX280721_B_%d_dress_up": the dress-up activity.
std::string dressUpSkeleton(int characterNo);
// "KX280721_B_%d_b": the second mini-game.
std::string runnerSkeleton(int characterNo);
// "KX280721_B_%dPopup": the result popups of the mini-games.
std::string popupSkeleton(int characterNo);
// The main screen always shows character 3.
inline constexpr const char* kMainScreenSkeleton = "KX280721_B_3";

// 0 hides a slot, 1 shows it.
void setSlotAlpha(hop::SkeletonNode* character, const std::string& slot, float alpha);
void hideSlot(hop::SkeletonNode* character, const std::string& slot);
void showSlot(hop::SkeletonNode* character, const std::string& slot);

// The standard set, hidden right after creating a character: "Leaf_%d", "Ointment_%d",
// "Spike_%d", "Res_%d" for 1 to 3, "Ice-Bag1", then "S_1" to "S_6".
void hideStandardSlots(hop::SkeletonNode* character);
// The character selection's set: the same but of the "S_" slots only "S_5" and "S_6".
void hideSelectionSlots(hop::SkeletonNode* character);

// The random idle player: draws an index uniformly from 0 to names.size() - 1 and queues that
// animation, looping, on track 1 with delay 0 (it starts when the current loop completes).
// Screens call it from their own `randomplayAnim1` member, scheduled every few seconds.
void randomplayAnim1(hop::SkeletonNode* character, const std::vector<std::string>& names);

// The random-animation lists of the main screen (17 names) and the character selection (15).
const std::vector<std::string>& mainScreenAnimations();
const std::vector<std::string>& charSelectionAnimations();

}  // namespace rig
