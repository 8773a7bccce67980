#pragma once
// The built-in player of --autoplay: plays the game the way a child would, through touches only.
// Each frame it looks at the running scene (pictures, world boxes, opacities, visibility: what the
// trace dump shows), and, when nothing is under way, lets the routine of the running screen decide
// the next tap, drag or rub. It waits for hints and for the screen to settle, closes the host's ads
// with the back key once they can be closed, and prints one line per milestone:
//
//   autoplay: 6.55 s: MainScreen
//   autoplay: 41.20 s: level 1 (View1): complete, Next pressed
//
// A level that does not reach its Next button within kLevelSeconds, or a flow that does not reach
// the next level in time, ends the run with exit code 1. Levels without a routine here are skipped
// with a line. A later level adds its routine to the level table in autoplay.cpp.
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "autoplay_hook.h"
#include "hop/math.h"

namespace hop {
class Node;
}

// What the player sees of one node: only what is drawn and where.
struct SeenNode {
  const hop::Node* node = nullptr;
  std::string type, picture, text;
  hop::Rect box;  // world design points
  int opacity = 255;
  hop::Vec2 centre() const { return {box.midX(), box.midY()}; }
};

// The visible nodes of the running scene, in drawing order.
class SceneLook {
 public:
  explicit SceneLook(const hop::Node* scene);
  // Every visible node showing the picture (or skeleton base name).
  std::vector<const SeenNode*> all(const std::string& picture) const;
  const SeenNode* first(const std::string& picture) const;
  const std::vector<SeenNode>& nodes() const { return nodes_; }
  // The centre of the node is on the design surface.
  static bool onScreen(const SeenNode& n);

 private:
  void collect(const hop::Node* n);
  std::vector<SeenNode> nodes_;
};

class AutoplayPlayer final : public Autoplay {
 public:
  static constexpr double kLevelSeconds = 300;  // from a level's start to its Next
  static constexpr double kFlowSeconds = 240;   // from launch or a Next to the next level

  // `levels` in playing order; out receives the milestone lines.
  explicit AutoplayPlayer(std::vector<int> levels, std::FILE* out = stdout);

  void frame(hop::Engine& engine, InputSink& input) override;
  bool finished() const override { return finished_; }
  int exitCode() const override { return exitCode_; }

  // "" (all), "3", "1-9", "1,4-6"; nullopt with *error for anything else or levels outside 1 to 9.
  static std::optional<std::vector<int>> parseLevels(const std::string& text, std::string* error);
  // Whether the player has a routine for the level.
  static bool canPlay(int level);

  // The routine of one screen; screens are looked up by class name.
  using Routine = void (AutoplayPlayer::*)(const SceneLook&);

  // --- one routine per screen: called when nothing is under way; queues the next gesture --------
  void playLoading(const SceneLook&) {}
  void playMainScreen(const SceneLook& look);
  void playCharSelection(const SceneLook& look);
  void playLevelScreen(const SceneLook& look);
  void playLevelComplete(const SceneLook& look);
  void playView1(const SceneLook& look);
  // The routine of a screen class, nullptr for a screen the player does not know.
  static Routine routineFor(const std::string& screen);
  // The routine of a level's screen, nullptr when the player cannot play that level.
  static Routine levelRoutine(const std::string& screen);

 private:
  struct Step {
    enum Op { press, move, release } op;
    hop::Vec2 p;
    int framesAfter = 1;
  };

  // Taps the level's button when its scroll view shows it, else scrolls towards it.
  void tapLevelButton(const SceneLook& look, int level);

  // --- gestures ----------------------------------------------------------------------------------
  void tap(hop::Vec2 p);
  void drag(hop::Vec2 from, hop::Vec2 to, int frames);
  // Press at `from`, then one move per point.
  void rub(hop::Vec2 from, const std::vector<hop::Vec2>& path);
  // Nothing new is decided before `seconds` have passed.
  void rest(double seconds) { restUntil_ = now_ + seconds; }
  bool runSteps();

  // --- flow --------------------------------------------------------------------------------------
  void say(const std::string& text);
  void onScreenChanged(const std::string& name);
  void handleHostModal(InputSink& input);
  void finish(int code, const std::string& text);
  // The level to play next, or 0 when none is left.
  int nextTarget() const { return next_ < targets_.size() ? targets_[next_] : 0; }
  // A layer-space offset (what the child sees as a tool's working point) in screen points.
  hop::Vec2 screenOffset(hop::Vec2 layerOffset) const;

  std::vector<int> targets_;  // playable levels, in order
  std::vector<int> skipped_;
  size_t next_ = 0;
  std::FILE* out_;
  bool started_ = false;
  bool finished_ = false;
  int exitCode_ = 0;

  hop::Engine* engine_ = nullptr;
  InputSink* input_ = nullptr;
  double now_ = 0;
  double nextSeenAt_ = -1;  // when Next came into view on the running level
  static constexpr double kCelebrationWatch = 1.5;
  std::string screen_;
  double screenSince_ = 0;
  double deadline_ = kFlowSeconds;
  std::string deadlineWhat_ = "reaching the first level";
  std::deque<Step> steps_;
  int wait_ = 0;
  double restUntil_ = 0;
  double lastBack_ = -1;
  const hop::Node* layer_ = nullptr;

  // Per-screen memory, cleared when the screen changes.
  int swipes_ = 0;
  double askedVideoAt_ = -1;
  bool videoFailed_ = false;  // the reward never came: play a free character
  bool unlockSaid_ = false;
  double barFullAt_ = -1;
  int playing_ = 0;       // the level on screen
  int lastFinished_ = 0;  // the level whose Next was pressed last
  std::optional<hop::Rect> lastYesBox_;
};
