#pragma once
// What a thumbnail tap does to the dressed bunny's slots, as data: the slots to hide, then the
// slots to show (all hiding comes first, so the chosen ones end up shown), and the sparkles.
//
// Categories: 1 dresses, 2 shoes, 3 glasses (thumbnails 0 to 8), 4 costumes (0 to 6). Thumbnail 0
// takes the category's item off. A costume is worn alone: putting one on takes the dress, shoes
// and glasses off and covers the four base slots; a dress, shoes or glasses take the costume off
// and uncover them. Taking a costume off with thumbnail 0 uncovers only the two base foot slots;
// the eye slots stay hidden until the next dress, shoes or glasses.
#include <string>
#include <vector>

#include "hop/math.h"

namespace wardrobe {

inline constexpr int kCategories = 4;
inline constexpr int kItemCount[kCategories + 1] = {0, 8, 8, 8, 6};  // items per category (thumbnails - 1)

// Thumbnails in category c: 9, or 7 for the costumes.
inline int thumbnailCount(int category) { return kItemCount[category] + 1; }

struct Sparkle {
  const char* file;
  hop::Vec2 at;  // in the level layer
};

struct Change {
  std::vector<std::string> hide;
  std::vector<std::string> show;
  std::vector<Sparkle> sparkles;  // none when an item is taken off
};

// The change of thumbnail j in category c; empty outside the categories and their thumbnails.
Change change(int category, int j);

// Every item slot of the dress-up skeleton: hidden when the screen opens.
std::vector<std::string> itemSlots();

// The four slots of the bare bunny that a costume covers.
const std::vector<std::string>& baseSlots();

}  // namespace wardrobe
