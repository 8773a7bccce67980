/*
 * Turns a category and a thumbnail number into lists of skeleton slot names, without touching a
 * node. Small helpers build the names from number patterns and the item counts, and change joins
 * their lists for one of three cases: taking an item off, putting on a costume, or putting on a
 * single garment. The hide lists name whole categories instead of the item being worn, so the code
 * needs no record of the current outfit.
 */
#include "activities/dress_up/wardrobe.h"

#include "kit/motion.h"

namespace wardrobe {

namespace {

constexpr int kDressesWithSleeves[] = {1, 2, 3, 4, 7};  // the ones with a "Dress_%d_si" slot
constexpr const char* kCostumeSlots[] = {"F_d_%d_l_s", "F_d_%d_l_su", "F_d_%d_r_s",
                                         "F_d_%d_r_su", "F_d_%d",     "F_d_c_%d"};

using kit::numbered;

bool hasSleeves(int dress) {
  for (int n : kDressesWithSleeves)
    if (n == dress) return true;
  return false;
}

using Slots = std::vector<std::string>;

void add(Slots& to, const Slots& more) { to.insert(to.end(), more.begin(), more.end()); }

Slots dressSlots() {
  Slots s;
  for (int n = 1; n <= kItemCount[1]; ++n) s.push_back(numbered("Dress_%d", n));
  for (int n : kDressesWithSleeves) s.push_back(numbered("Dress_%d_si", n));
  return s;
}

Slots shoeSlots() {
  Slots s;
  for (int n = 1; n <= kItemCount[2]; ++n) {
    s.push_back(numbered("S_l_%d", n));
    s.push_back(numbered("S_r_%d", n));
  }
  return s;
}

Slots glassesSlots() {
  Slots s;
  for (int n = 1; n <= kItemCount[3]; ++n) s.push_back(numbered("G_%d", n));
  return s;
}

Slots costumeSlots(int costume) {
  Slots s;
  for (const char* pattern : kCostumeSlots) s.push_back(numbered(pattern, costume));
  return s;
}

Slots allCostumeSlots() {
  Slots s;
  for (int n = 1; n <= kItemCount[4]; ++n) add(s, costumeSlots(n));
  return s;
}

}  // namespace

// The list is built on the first call and then shared by reference, while the helpers above build
// a new vector on each call.
const std::vector<std::string>& baseSlots() {
  static const Slots slots = {"R_eyr", "L_eyr", "F_d_0_l_s", "F_d_0_r_s"};
  return slots;
}

std::vector<std::string> itemSlots() {
  Slots s = dressSlots();
  add(s, shoeSlots());
  add(s, glassesSlots());
  add(s, allCostumeSlots());
  return s;
}

Change change(int category, int j) {
  Change c;
  // The category is checked before it indexes kItemCount. The upper bound for j is inclusive
  // because thumbnail 0 is not an item: for costumes 6 passes and 7 gives an empty change.
  if (category < 1 || category > kCategories || j < 0 || j > kItemCount[category]) return c;
  if (j == 0) {
    switch (category) {
      case 1: c.hide = dressSlots(); break;
      case 2: c.hide = shoeSlots(); break;
      case 3: c.hide = glassesSlots(); break;
      // Only category 4 can get here, since the range test has already refused everything outside
      // 1 to 4.
      default:
        c.hide = allCostumeSlots();
        c.show = {"F_d_0_l_s", "F_d_0_r_s"};
        break;
    }
    return c;
  }
  if (category == 4) {
    c.hide = shoeSlots();
    add(c.hide, dressSlots());
    add(c.hide, glassesSlots());
    // The chosen costume is hidden along with the others and then shown again. Costume 2, for
    // example, is among the 36 costume names hidden here, and its own six form the show list.
    add(c.hide, allCostumeSlots());
    add(c.hide, baseSlots());
    c.show = costumeSlots(j);
    c.sparkles = {{"ZNV_280721_V6PhaseComp4.plist", {445, 578}}};
    return c;
  }
  c.hide = allCostumeSlots();
  c.show = baseSlots();
  switch (category) {
    case 1:
      add(c.hide, dressSlots());
      c.show.push_back(numbered("Dress_%d", j));
      // Dress 4 shows six slots: the four base ones, the dress and its sleeves. Dress 5 has no
      // sleeve slot and shows five.
      if (hasSleeves(j)) c.show.push_back(numbered("Dress_%d_si", j));
      c.sparkles = {{"ZNV_280721_V6PhaseComp1.plist", {444, 429}}};
      break;
    case 2:
      add(c.hide, shoeSlots());
      c.show.push_back(numbered("S_l_%d", j));
      c.show.push_back(numbered("S_r_%d", j));
      c.sparkles = {{"ZNV_280721_V6PhaseComp2.plist", {377, 315}}, {"ZNV_280721_V6PhaseComp21.plist", {507, 315}}};
      break;
    default:
      add(c.hide, glassesSlots());
      c.show.push_back(numbered("G_%d", j));
      c.sparkles = {{"ZNV_280721_V6PhaseComp3.plist", {443, 659}}};
      break;
  }
  return c;
}

}  // namespace wardrobe
