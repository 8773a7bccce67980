#pragma once
// The level buttons that the level map, the level-complete strip and the two popups share: the
// button "New_Level_%d.png" (n), tag n, and its animated new-level tag.
#include <array>
#include <functional>

#include "app/globals.h"
#include "hop/math.h"

namespace hop {
class Button;
class Node;
class ScrollView;
class Sprite;
}  // namespace hop

struct LevelButtonStyle {
  float buttonScale = 1.0f;
  hop::Vec2 tagPosition{53, 230};  // in the button's space
  float tagScale = 1.0f;
  float tagFrameSeconds = 0.2f;    // per picture of "NewTag_1.png" to "NewTag_3.png"
  // The tag is hidden when LevelValue[n] is at least this.
  int tagHiddenFrom = 1;
};

// A level button per level, index n for level n (index 0 stays null).
using LevelButtons = std::array<hop::Button*, kLevelCount + 1>;
using NewTags = std::array<hop::Sprite*, kLevelCount + 1>;

// For n = 1 to 9: a button with the picture "New_Level_%d.png" (n) and no pressed or disabled
// picture, scaled, tagged n, whose touch-ended event calls onChosen(n), added to `scroll`; on it
// the new-level tag, shown while LevelValue[n] is below the style's threshold and playing its
// three pictures forever. The buttons are not placed: the caller does that.
void makeLevelButtons(hop::ScrollView* scroll, const LevelButtonStyle& style, const std::function<void(int)>& onChosen,
                      LevelButtons& buttons, NewTags& tags);

// Moves the button of the t-th level of leastPlayedFirst(LevelValue) to slots[t].
void placeLeastPlayedFirst(const LevelButtons& buttons, const std::array<hop::Vec2, kLevelCount>& slots);

// The level-complete screen and the exit popup show the levels as one horizontal strip: view
// 768 x 327, inner container 2660 x 307, slot t at (150 + 296 t, 125), new-level tags as on the
// level map. The strip starts disabled at its right end; 0.5 s after creation it scrolls to its
// left end over 2 s, and 2 s later it takes touches (these steps run as actions on `runner`).
hop::ScrollView* makeLevelStrip(hop::Node* layer, hop::Node* runner, hop::Vec2 position, float buttonScale,
                                const std::function<void(int)>& onChosen, LevelButtons& buttons, NewTags& tags);
