/*
 * Makes the gate's question, lays out its buttons and judges touches on them. ask() fills the
 * question, answers and right index that press() later checks; a button hit or close() hides the
 * gate, after which both return none until the next ask().
 */
#include "adsdk/parent_gate.h"

#include <algorithm>
#include <utility>

#include "hop/random.h"

namespace {
constexpr const char* kWords[] = {"zero",    "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                                  "twenty"};

int draw(std::mt19937& random, int low, int high) { return hop::uniformIntOf(random, low, high); }
}  // namespace

std::string ParentGate::inWords(int n) {
  // The table ends at 20, so 21 or -1 comes back in digits; ask() passes only 2 to 9.
  if (n < 0 || n > 20) return std::to_string(n);
  return kWords[n];
}

const char* ParentGate::nameOf(Way way) {
  switch (way) {
    case Way::moreApps: return "moreApps";
    case Way::rating: return "rating";
    case Way::videoChannel: return "videoChannel";
  }
  return "moreApps";
}

void ParentGate::ask(Way way, std::string url) {
  way_ = way;
  url_ = std::move(url);
  // Sums from 2 + 2 to 9 + 9: too long to guess from the digits, short enough for any reader.
  const int a = draw(random_, 2, 9), b = draw(random_, 2, 9);
  const int sum = a + b;
  question_ = "What is " + inWords(a) + " plus " + inWords(b) + "?";
  // Two wrong answers near the right one, none of them equal, all above zero.
  std::array<int, kAnswers> set{sum, 0, 0};
  // For a sum of 11 the candidates are 8, 9, 10, 12, 13 and 14. Only the first i slots are
  // compared, as the rest are still placeholders. The smallest sum, 4, gives at least 1.
  for (int i = 1; i < kAnswers; ++i) {
    int v = 0;
    do v = sum + (draw(random_, 0, 1) ? 1 : -1) * draw(random_, 1, 3);
    while (std::find(set.begin(), set.begin() + i, v) != set.begin() + i);
    set[i] = v;
  }
  right_ = draw(random_, 0, kAnswers - 1);
  std::swap(set[0], set[right_]);
  answers_ = set;
  shown_ = true;
}

hop::Rect ParentGate::panel(hop::Size d) { return {d.width / 2 - 320, d.height / 2 - 220, 640, 460}; }

// Buttons are 160 wide at steps of 190, leaving gaps of 30 and a margin of 50 on both sides of the
// 640 panel.
hop::Rect ParentGate::answerButton(hop::Size d, int index) {
  const hop::Rect p = panel(d);
  return {p.minX() + 50 + index * 190.0f, p.minY() + 50, 160, 130};
}

hop::Rect ParentGate::closeButton(hop::Size d) {
  const hop::Rect p = panel(d);
  return {p.maxX() - 90, p.maxY() - 90, 70, 70};
}

// Needs the same design size the buttons were laid out with, or touches are matched to the wrong
// places. A miss leaves the gate up.
ParentGate::Outcome ParentGate::press(hop::Size design, hop::Vec2 p) {
  if (!shown_) return Outcome::none;
  if (closeButton(design).containsPoint(p)) return close();
  for (int i = 0; i < kAnswers; ++i) {
    if (!answerButton(design, i).containsPoint(p)) continue;
    shown_ = false;
    return i == right_ ? Outcome::right : Outcome::wrong;
  }
  return Outcome::none;
}

ParentGate::Outcome ParentGate::close() {
  if (!shown_) return Outcome::none;
  shown_ = false;
  return Outcome::closed;
}
