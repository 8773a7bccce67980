#pragma once
// A level's tools: each rests as an icon (on a back picture in some levels) and, once picked up,
// is a second picture that follows the finger. The level owns the panel and its sprites; the
// panel only holds pointers to them.
//
//   tools = {{.icon = toolIcons[0], .inHand = toolsInHand[0]}, ...};        // the icon is pressed
//   tools = {{.back = toolBacks[0], .icon = toolIcons[0], .inHand = ...}};  // the back is pressed
#include <functional>
#include <string>
#include <vector>

#include "frame/button_rule.h"
#include "hop/math.h"

namespace hop {
class Sprite;
}

namespace kit {

struct Tool {
  hop::Sprite* back = nullptr;    // what the finger presses; when null, the icon itself
  hop::Sprite* icon = nullptr;    // the tool at rest, hidden while it is in the hand
  hop::Sprite* inHand = nullptr;  // the tool following the finger, parked otherwise

  hop::Sprite* pressArea() const { return back ? back : icon; }

  // Picks the tool up: the gated `sound`, with `pressAnimation` the button press animation on the
  // press area (without re-arming), the press area's opacity to `usedOpacity`, the icon hidden and
  // the tool in hand at `p`. The level clears the hint and sets its lock (LevelLayer::startAction)
  // and its own drag flag.
  void pickUp(hop::Vec2 p, int usedOpacity, bool pressAnimation = false,
              const std::string& sound = frame::kTapButtonSound) const;

  // The tool in hand flies to `to` over `seconds`, is parked, the icon is shown again, then `then`
  // runs (if any).
  void flyBack(hop::Vec2 to, float seconds, std::function<void()> then = {}) const;
};

// How the icons change when a step is finished: the old icon waits, plays gated "exit_sfx.mp3" and
// slides out by `out`; the new one waits, plays gated "entry_sfx.mp3" and slides in by -`out`.
struct IconSwap {
  hop::Vec2 out{900, 0};
  float seconds = 0.5f;
  float outDelay = 0.2f;
  float inDelay = 0.5f;
};

struct ToolPanel {
  std::vector<Tool> tools{};

  Tool& operator[](int i) { return tools[static_cast<std::size_t>(i)]; }
  const Tool& operator[](int i) const { return tools[static_cast<std::size_t>(i)]; }
  int size() const { return static_cast<int>(tools.size()); }

  // The first tool whose press area contains `p` and shows `armedOpacity`, or -1.
  int toolAt(hop::Vec2 p, int armedOpacity) const;

  // The old tool's icon is shown and slides out, then `then` runs (if any).
  void slideOut(int oldTool, const IconSwap& swap, std::function<void()> then = {}) const;
  // The old tool's icon slides out and the new one slides in.
  void swapIcons(int oldTool, int newTool, const IconSwap& swap) const;
};

}  // namespace kit
