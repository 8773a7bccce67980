#pragma once
// A seeded monkey that plays the running game like a small child: it looks at the screen, mostly
// goes for what it can see there (buttons, a popup's buttons, the entries of a level strip, the
// tools it can pick up; a level it has not been in yet more than one it has) and otherwise
// touches anywhere. It taps, drags things onto other things or anywhere, rubs back and forth,
// swipes strips and pages, holds, presses the back key, sends the game to the background and
// back, and now and then the ad SDK answers something (a reward loaded, failed or earned, an
// interstitial or icon ad (not) ready, a banner height, another --ads mode). While one of the
// host's ads covers the game it closes it, answers the parent gate at random, presses back or
// just waits for the video to end.
//
// One gesture per play() call, with the frames it takes; the same seed on the same game plays the
// same gestures.
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "hop/math.h"

class MonkeyGame;

struct MonkeyCounts {
  long events = 0;  // every press, move, release, back key, background, foreground and ad answer
  long taps = 0, drags = 0, rubs = 0, swipes = 0, holds = 0, backs = 0, backgrounds = 0, adAnswers = 0,
       waits = 0, hostGestures = 0;
  long onTargets = 0, anywhere = 0;  // where the gestures began
};

class Monkey {
 public:
  // `stays`: never the back key on the main screen, which ends the game (a session that lasts).
  explicit Monkey(std::uint64_t seed, bool stays = false) : random_(seed), stays_(stays) {}

  // Plays one gesture on the game and the frames it takes; the events it sent.
  long play(MonkeyGame& game);

  const MonkeyCounts& counts() const { return counts_; }
  // The last gestures, oldest first, for a failure's message.
  const std::deque<std::string>& recent() const { return recent_; }
  std::string recentText() const;

 private:
  struct Target {
    hop::Vec2 at;
    hop::Rect box;
    std::string what;
    bool swipeable = false;  // a scroll view or page view
  };

  long hostGesture(MonkeyGame& game);
  long gameGesture(MonkeyGame& game);
  void collect(MonkeyGame& game);
  const Target* pickTarget();
  const Target* pickSwipeable();
  hop::Vec2 anywhere();
  hop::Vec2 near(hop::Vec2 p, float spread);

  // Gestures; each returns the events sent.
  long tap(MonkeyGame& g, hop::Vec2 p);
  long drag(MonkeyGame& g, hop::Vec2 from, hop::Vec2 to, int frames, int holdFrames);
  long rub(MonkeyGame& g, hop::Vec2 from, hop::Vec2 over, float reach, int strokes);
  long hold(MonkeyGame& g, hop::Vec2 p, int frames);
  long adAnswer(MonkeyGame& g);
  long backgroundAndBack(MonkeyGame& g);

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  void note(const MonkeyGame& g, const std::string& what);

  std::mt19937_64 random_;
  bool stays_;
  MonkeyCounts counts_;
  std::deque<std::string> recent_;
  std::vector<Target> targets_;
  std::vector<double> weights_;
};
