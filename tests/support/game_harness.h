#pragma once
// Boots the game as the host application would, on the null backend with a recording host, a
// temporary store and a fixed seed, and drives it like a finger and a clock:
//
//   GameHarness game;                 // launched: LoadingScreenStart is about to run
//   game.advance(61);                 // fixed 1/60 s frames
//   auto* main = game.runningScreen<MainScreen>();
//   game.tapNode(main->playButton);
//
// Coordinates are design points of the screen (world coordinates of the running scene), where a
// finger would touch. Every test gets fresh globals, a fresh engine and a fresh store.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_delegate.h"
#include "hop/application.h"
#include "hop/math.h"
#include "recording/recording_host.h"

namespace hop {
class AudioEngine;
class Director;
class Engine;
class Node;
class Scene;
class Store;
struct SoundState;
}  // namespace hop

// A store file in the temporary folder, removed (with its WAL files) when this goes away. Hand
// its path to two harnesses in a row to start the game twice on one installation.
class TempStore {
 public:
  TempStore();
  ~TempStore();
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct HarnessOptions {
  hop::Platform platform = hop::Platform::android;  // android: the tall layout is in force
  hop::Size window{540, 960};                       // pixels; a square one starts without design surface
  std::uint32_t seed = 1234;
  AdMode ads = AdMode::ready;
  std::string storePath;  // empty: a temporary store of the harness's own
  bool launch = true;     // false: call launch() yourself (after setting host answers)
  bool draws = true;      // false: frames are stepped without drawing, as the headless game runs
  // The host's full-window ads, pages and dialogs show and hold the game until they are closed
  // (through host()), as with --modal-ads; without, they pass at once unseen.
  bool modalAds = false;
};

class GameHarness {
 public:
  explicit GameHarness(HarnessOptions options = {});
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // Runs the application delegate's launch; its result.
  bool launch();

  hop::Engine& engine() { return *engine_; }
  hop::Director& director();
  hop::AudioEngine& audio();
  hop::Store& store();
  RecordingHost& host() { return host_; }
  AppDelegate& app() { return app_; }

  // --- time ------------------------------------------------------------------------------------
  // Fixed 1/60 s frames until at least `seconds` more game time has passed.
  void advance(double seconds);
  void frames(int n);
  // Frames until pred() holds (checked after each frame) or maxSeconds have passed; whether it held.
  bool advanceUntil(const std::function<bool()>& pred, double maxSeconds);
  double time() const;

  // --- input (design points of the screen) -----------------------------------------------------
  void press(hop::Vec2 p);
  void move(hop::Vec2 p);
  void release(hop::Vec2 p);
  // Press and release at p, then one frame.
  void tap(hop::Vec2 p);
  void tap(float x, float y) { tap(hop::Vec2{x, y}); }
  // Press at from, one move per frame along the line for `seconds`, release at to.
  void drag(hop::Vec2 from, hop::Vec2 to, double seconds);
  // Press and release the back key, then one frame.
  void back();
  // Taps the world centre of the node's bounding box.
  void tapNode(const hop::Node* node);
  static hop::Vec2 worldCentre(const hop::Node* node);

  // --- screens ---------------------------------------------------------------------------------
  hop::Scene* runningScene();
  // The running scene's screen layer (its first child) as T, or nullptr.
  template <class T>
  T* runningScreen() {
    return dynamic_cast<T*>(runningLayer());
  }
  hop::Node* runningLayer();
  // The running screen's typeName(), or "" with no scene.
  std::string runningScreenName();

  // --- what the host and the player observe ----------------------------------------------------
  // Ids of every sound started with that file, in start order.
  std::vector<int> soundIds(std::string_view file) const;
  int playCount(std::string_view file) const { return static_cast<int>(soundIds(file).size()); }
  // Files of the sounds started since `fromId` (ids are 1, 2, ...), in start order.
  std::vector<std::string> soundsSince(int fromId) const;
  // The id the next sound will get.
  int nextSoundId() const;

  const std::vector<RecordingHost::Call>& bridgeCalls() const { return host_.calls(); }
  int bridgeCount(std::string_view method) const { return host_.count(method); }

  // Every trace line so far, and those of one kind parsed.
  const std::vector<std::string>& traceLines() const { return trace_; }
  std::vector<nlohmann::json> trace(std::string_view kind) const;
  // Log lines (kind "log") whose message contains `text`.
  int logCount(std::string_view text) const;

 private:
  HarnessOptions options_;
  std::unique_ptr<TempStore> ownStore_;
  AppDelegate app_;
  RecordingHost host_;
  std::vector<std::string> trace_;
  std::unique_ptr<hop::Engine> engine_;
};
