#pragma once
// One player per screen class: created when its screen opens, destroyed when another screen runs,
// so everything it remembers dies with the screen. The autoplay asks it to decide only when nothing
// is under way: no gesture, no transition, no host ad over the game, no rest.
#include <memory>
#include <string>

#include "hop/math.h"

class Finger;
class SceneLook;
namespace hop {
class Node;
}

// What a player is given when it decides: the screen, the finger, the run's milestones and flow.
class PlayContext {
 public:
  virtual ~PlayContext() = default;

  virtual double now() const = 0;          // seconds on the running clock (the host's ads go on)
  virtual double screenSince() const = 0;  // when this screen opened
  virtual const std::string& screen() const = 0;
  virtual const SceneLook& look() const = 0;
  // The screen's own layer (the scene's first child), nullptr before it has one.
  virtual const hop::Node* layer() const = 0;
  virtual Finger& finger() = 0;
  // A touch beginning at p would land on one of the host's views (an ad banner), not the game.
  virtual bool hostCovers(hop::Vec2 p) const = 0;

  // One milestone line: "autoplay: 12.30 s: <text>".
  virtual void say(const std::string& text) = 0;
  // Nothing new is decided before `seconds` have passed.
  virtual void rest(double seconds) = 0;

  // --- the run's flow ---------------------------------------------------------------------------
  // The level to play next (0 when none is left), and the one whose Next was pressed last.
  virtual int nextTarget() const = 0;
  virtual int lastFinished() const = 0;
  // The level of this screen, 0 on a menu.
  virtual int playing() const = 0;
  // The character to pick on the character selection (1 to 3), 0 for the first locked one.
  virtual int wantedCharacter() const { return 0; }
  // The running level is done and its Next is about to be pressed.
  virtual void levelFinished() = 0;
  // Ends the run with that exit code after the line.
  virtual void finish(int code, const std::string& text) = 0;

  // A tap, then `seconds` of rest (a child looks at what a tap did before the next one).
  void tap(hop::Vec2 p, double seconds = kTapRest);
  void drag(hop::Vec2 from, hop::Vec2 to, int frames, double seconds = kTapRest);
  static constexpr double kTapRest = 0.6;
};

class ScreenPlayer {
 public:
  virtual ~ScreenPlayer() = default;
  // Decides the next gesture (or nothing, to wait); called once per frame while nothing is under way.
  virtual void play(PlayContext& context) = 0;
  // A host ad covers the game: true to let it run this frame instead of closing it.
  virtual bool letHostModalRun(const PlayContext&) const { return false; }
};

using PlayerFactory = std::unique_ptr<ScreenPlayer> (*)();
