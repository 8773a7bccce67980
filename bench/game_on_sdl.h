#pragma once
// The game booted the way the desktop binary boots it offscreen: SDL's offscreen backend (GL through
// Mesa), the real AppDelegate, a recording host standing in for the ad SDK, the placeholder asset
// pack, a temporary store and a fixed seed; frames advance by a fixed 1/60 s.
//
//   GameOnSdl game(540, 960);       // launched, first frame shown
//   game.replace(createLevelScene(1));
//   game.frames(60);
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "hop/math.h"
#include "recording/recording_host.h"

namespace hop {
class Engine;
class Node;
class Scene;
class SdlBackend;
class SdlRenderer;
}  // namespace hop

class GameOnSdl {
 public:
  // Boots the game and draws its first frame; ok() is false when SDL could not start.
  GameOnSdl(int width, int height);
  ~GameOnSdl();
  GameOnSdl(const GameOnSdl&) = delete;
  GameOnSdl& operator=(const GameOnSdl&) = delete;

  bool ok() const { return engine_ != nullptr; }
  hop::Engine& engine() { return *engine_; }
  hop::SdlBackend& backend() { return *backend_; }
  hop::SdlRenderer& renderer();

  void frames(int n);
  void advance(double seconds);
  // Replaces the running scene (no fade) and runs one frame.
  void replace(hop::Scene* scene);
  // The running scene's screen layer (its first child), or nullptr.
  hop::Node* screen();

  // Finger in design points of the screen.
  void press(hop::Vec2 p);
  void move(hop::Vec2 p);
  void release(hop::Vec2 p);

 private:
  std::string storePath_;
  AppDelegate app_;
  RecordingHost host_;
  hop::SdlBackend* backend_ = nullptr;  // owned by the engine
  std::unique_ptr<hop::Engine> engine_;
};
