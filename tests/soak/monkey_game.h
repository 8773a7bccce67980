#pragma once
// The game running in this process as `bunny-care --headless` runs it: the null backend wrapped
// so that the game's openURL meets the host's parent gate, the recording host with the emulated ad
// SDK (modal ads or not), and injected input going through the host's ads first. It keeps what a
// soak needs to know after every batch of input: the warnings and errors logged, the screens and
// levels visited, the deepest scene stack, whether the game has quit.
//
//   MonkeyGame game({.store = path, .seed = 7, .ads = AdMode::slow, .modalAds = true});
//   game.input().touchBegan({384, 512});
//   game.frames(3);
//   EXPECT_EQ(game.takeProblems(), std::vector<std::string>{});
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsdk/ad_mode.h"
#include "app/app_delegate.h"

namespace hop {
class Engine;
}
class InputRouter;
class RecordingHost;
class OverlayBackend;

struct MonkeyGameOptions {
  std::string store;
  std::uint32_t seed = 1;
  AdMode ads = AdMode::ready;
  bool modalAds = false;
};

class MonkeyGame {
 public:
  explicit MonkeyGame(const MonkeyGameOptions& options);
  ~MonkeyGame();
  MonkeyGame(const MonkeyGame&) = delete;
  MonkeyGame& operator=(const MonkeyGame&) = delete;

  // Launches the application delegate; false when it declined.
  bool launch();

  hop::Engine& engine() { return *engine_; }
  RecordingHost& host() { return *host_; }
  InputRouter& input() { return *router_; }

  // Fixed 1/60 s frames (the host moves on with each), `beforeEach` run before each one's step
  // as a host's frame hook is. Stops early once the game has quit.
  void frames(int n, const std::function<void()>& beforeEach = {});
  // The main screen's back key ended the application.
  bool quit() const;
  double time() const;

  // The running screen's class name, "" with none.
  std::string screen() const;
  // Warning and error lines logged since the last call ("warning: ..." / "error: ...").
  std::vector<std::string> takeProblems();

  // Screens (class names) seen running, with the frames they ran; levels entered (1..9), counted by
  // the scene operations that open them.
  const std::map<std::string, long>& screenFrames() const { return screenFrames_; }
  const std::array<int, 10>& levelsEntered() const { return levelsEntered_; }
  int deepestStack() const { return deepestStack_; }

 private:
  void look();

  AppDelegate app_;
  std::unique_ptr<hop::Engine> engine_;
  OverlayBackend* overlay_ = nullptr;
  std::unique_ptr<RecordingHost> host_;
  std::unique_ptr<InputRouter> router_;
  std::vector<std::string> problems_;
  std::map<std::string, long> screenFrames_;
  std::array<int, 10> levelsEntered_{};
  int deepestStack_ = 0;
};

// Resident memory of this process in bytes (0 where it cannot be read).
std::size_t residentBytes();
