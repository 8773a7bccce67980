#pragma once
// One run of the game as the options describe it, in steps, so that a loop other than our own
// (the browser's main loop) can drive it one frame at a time:
//
//   GameSession s(options);
//   if (const int code = s.open(); code != GameSession::kRunning) return code;
//   while (s.frame()) {}
//   return s.finish();
//
// Exit codes: 0 done, 1 something failed during the run (the game did not start, a script
// command or a screenshot could not be carried out, the trace lost lines), 2 the options or the
// script are wrong (nothing was started). Messages go to standard error.
#include <memory>

#include "options.h"

namespace hop {
class Engine;
}

class GameSession {
 public:
  static constexpr int kRunning = -1;

  explicit GameSession(const Options& options);
  // Tears the run down (the host before the engine), finished or not.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Reads what the options name, makes the backend, the engine and the host, and launches the
  // game. kRunning when the game runs; otherwise the exit code.
  int open();
  // One frame: waits until it is due (the backend's pacing; a fixed-step backend does not wait),
  // then the engine's frame with the host, the script and the autoplay before its step. False
  // once the run is over (and from then on): call finish().
  bool frame();
  // The same frame covering dt seconds, without waiting: for a loop that paces itself.
  bool frame(float dt);
  // After the last frame: flushes the store and the trace and gives the exit code. Once.
  int finish();
  // The running engine; nullptr until open() has made it.
  hop::Engine* engine();

 private:
  struct Run;
  Options options_;
  std::unique_ptr<Run> run_;
  bool over_ = true;
};
