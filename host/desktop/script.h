#pragma once
// The --script file: one timed command per line.
//
//   # comment
//   at 8 tap 384 300
//   at 9.5 drag 600 400 100 400 0.3
//   at 12 tapnode ZNV_280721_MSPlayBtn.png
//   at 15 dragnode "Some Picture.png"#1 384 200 0.5
//   at 20 reward earned
//
// Commands: tap X Y, drag X1 Y1 X2 Y2 SECONDS, press X Y, move X Y, release X Y,
// tapnode PICTURE [INDEX], dragnode PICTURE[#INDEX] X Y SECONDS,
// dragnode PICTURE[#INDEX] PICTURE2[#INDEX2] SECONDS, back, background, foreground (the host
// sending the game to the background and back, as a phone does), reward loaded|failed|earned,
// interstitial ready|notready, banner HEIGHT, icon ready|notready, ads ready|slow|none|fail (the
// --ads behaviour from then on), dump, screenshot FILE, quit.
//
// Times are seconds from launch on the engine's running time: the game time plus the time the game
// spent in the background (minimized, or behind a full-window ad or dialog of the host's), where
// the game's own clock stands still; it is the `at` of the trace's `host` lines. Coordinates are
// design points of the screen (origin bottom-left), where a finger would touch. Words may be put
// in double quotes to hold blanks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/ad_mode.h"

// A node of the running scene by what it shows: the INDEX-th visible node, in drawing order from
// 0, whose picture or skeleton base name is `picture`.
struct NodeRef {
  std::string picture;
  int index = 0;
};

struct ScriptCommand {
  enum class Op {
    tap, drag, press, move, release,
    tapnode, dragnode,
    back, background, foreground,
    reward, interstitial, banner, icon, ads,
    dump, screenshot, quit,
  };
  enum class Reward { loaded, failed, earned };

  int line = 0;  // in the script file, from 1
  double at = 0;
  Op op = Op::tap;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // tap/press/move/release use x1, y1
  double seconds = 0;                    // drag and dragnode
  NodeRef node, node2;                   // tapnode, dragnode
  bool toNode = false;                   // dragnode ends on node2 rather than (x2, y2)
  Reward reward = Reward::loaded;
  bool ready = false;  // interstitial, icon
  int height = 0;      // banner, pixels
  AdMode ads = AdMode::ready;
  std::string file;    // screenshot
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;  // in file order
  std::string error;                    // "line N: ..." when a line is malformed
};

ParsedScript parseScript(std::string_view text);

// A short text of the command for messages, e.g. "line 3 (tapnode X.png #0)".
std::string describe(const ScriptCommand& c);
