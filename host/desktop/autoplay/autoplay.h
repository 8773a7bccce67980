#pragma once
// The built-in player of --autoplay: plays the game the way a child would, through touches only.
// Each frame it looks at the running scene (pictures, world boxes, opacities, visibility: what the
// trace dump shows), and, when nothing is under way, lets the player of the running screen decide
// the next gesture. One player per screen class (player_table.h) is created when its screen opens
// and dies with it. The driver here keeps what spans screens: the levels to play, the deadlines,
// the milestone lines and the exit code; the host's ads go to the HostModalCloser.
//
//   autoplay: 6.55 s: MainScreen
//   autoplay: 41.20 s: level 1 (View1): complete, Next pressed
//
// A level that does not reach its Next button within kLevelSeconds, or a flow that does not reach
// the next level in time, ends the run with exit code 1. Levels without a player are skipped with
// a line.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/finger.h"
#include "autoplay/host_modal.h"
#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"
#include "autoplay_hook.h"

namespace hop {
class Scene;
}

class AutoplayDriver final : public Autoplay, private PlayContext {
 public:
  static constexpr double kLevelSeconds = 300;  // from a level's start to its Next
  static constexpr double kFlowSeconds = 240;   // from launch or a Next to the next level

  // `levels` in playing order; out receives the milestone lines (nullptr: none).
  explicit AutoplayDriver(std::vector<int> levels, std::FILE* out = stdout);

  void frame(hop::Engine& engine, InputSink& input) override;
  bool finished() const override { return finished_; }
  int exitCode() const override { return exitCode_; }
  // The character to pick on the character selection, 1 to 3; 0 (the default) the first locked one.
  void pickCharacter(int n) { character_ = n; }

  // "" (all), "3", "1-9", "1,4-6"; nullopt with *error for anything else or levels outside 1 to 9.
  static std::optional<std::vector<int>> parseLevels(const std::string& text, std::string* error);
  // Whether the autoplay has a player for the level.
  static bool canPlay(int level);

 private:
  // --- PlayContext ---------------------------------------------------------------------------------
  double now() const override { return now_; }
  double screenSince() const override { return screenSince_; }
  const std::string& screen() const override { return screen_; }
  const SceneLook& look() const override;  // built when first asked for in a frame
  const hop::Node* layer() const override { return layer_; }
  Finger& finger() override { return finger_; }
  bool hostCovers(hop::Vec2 p) const override;
  void say(const std::string& text) override;
  void rest(double seconds) override { restUntil_ = now_ + seconds; }
  int nextTarget() const override { return next_ < targets_.size() ? targets_[next_] : 0; }
  int lastFinished() const override { return lastFinished_; }
  int playing() const override { return playing_; }
  int wantedCharacter() const override { return character_; }
  void levelFinished() override;
  void finish(int code, const std::string& text) override;

  void onScreenChanged(const std::string& name, const hop::Scene* scene);

  std::vector<int> targets_;  // playable levels, in order
  std::vector<int> skipped_;
  size_t next_ = 0;
  std::FILE* out_;
  bool started_ = false;
  bool firstFrameSaid_ = false;  // the line said once the first frame has been drawn
  bool finished_ = false;
  int exitCode_ = 0;

  double now_ = 0;
  std::string screen_;
  const hop::Scene* scene_ = nullptr;
  double screenSince_ = 0;
  double deadline_ = kFlowSeconds;
  std::string deadlineWhat_ = "reaching the first level";
  double restUntil_ = 0;
  Finger finger_;
  const InputSink* input_ = nullptr;  // of this frame
  HostModalCloser hostModal_;
  std::unique_ptr<ScreenPlayer> player_;  // of the running screen
  mutable std::optional<SceneLook> look_;  // of this frame
  const hop::Node* layer_ = nullptr;
  int playing_ = 0;       // the level on screen
  int character_ = 0;     // the one to pick, 0: the first locked one
  int lastFinished_ = 0;  // the level whose Next was pressed last
};
