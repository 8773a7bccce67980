#pragma once
// What every screen shares about buttons: the opacity that says whether a button can be pressed,
// the hit test, the button sound and the press animation.
//
// A button's opacity is its state flag, not a look: 255 armed (the usual rest value), 254 pressed
// and waiting, 150 disabled. The main screen shifts this by one (254 armed, 253 pressed).
#include <string>

#include "hop/actions.h"
#include "hop/math.h"

namespace hop {
class Node;
}

namespace frame {

inline constexpr int kArmed = 255;
inline constexpr int kPressed = 254;
inline constexpr int kDisabled = 150;

// Far off-screen: where nodes that are not needed wait.
inline constexpr hop::Vec2 kParked{100000, 100000};
void park(hop::Node* node);

inline constexpr const char* kTapButtonSound = "Tap Button.mp3";
inline constexpr const char* kTopBarSound = "Other button.mp3";

// True when `layerPoint` (in the button's parent space) lies in the button's bounding box and the
// button shows `armedOpacity`, the state the caller is looking for (kArmed for most buttons; a
// screen names its own states). A null button is never hit.
bool isButtonHit(const hop::Node* button, hop::Vec2 layerPoint, int armedOpacity);

// The button sound rule: only while MUSIC is 1, plays `file` once at volume 1.0 and keeps its id
// in MuteSnd2. Returns the id, or 0 when nothing was played.
int playButtonSound(const std::string& file);

// Scale to 0.7 over 0.2 s, then to 1.0 over 0.5 s with elastic-out (period 0.3); with `rearm`
// an instant fade-in follows, which sets the opacity back to 255 and so arms the button again.
hop::act::Action pressAnimation(bool rearm);

// Steps 1 to 3 of a press: pressed opacity, the button sound, the press animation. The caller
// does the button's own work afterwards.
void pressButton(hop::Node* button, const std::string& sound, bool rearm, int pressedOpacity = kPressed);

// The idle jump of top-bar buttons, forever: a 1 s jump in place (height 5, 2 jumps) together
// with three 0.3 s scalings (x 0.9 / y 1.0, x 1.0 / y 0.9, back to 1.0), then a 1.5 s pause.
hop::act::Action idleJump();

// The idle pulse of video buttons and icon-ad frames, forever: 0.5 s scaling to `to`, then 0.5 s
// back to `from`.
hop::act::Action pulse(float from, float to);

// A quick squeeze under the finger: to 0.9 over 0.1 s, back to 1.0 over 0.1 s.
hop::act::Action tapScale();

}  // namespace frame
