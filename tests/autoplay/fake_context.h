#pragma once
// A PlayContext for tests: a clock the test sets, a finger, the look of a given scene; lines that
// are said are kept.
#include <optional>
#include <string>
#include <vector>

#include "autoplay/finger.h"
#include "autoplay/scene_look.h"
#include "autoplay/screen_player.h"

class FakeContext final : public PlayContext {
 public:
  explicit FakeContext(const hop::Node* scene) : scene_(scene) {}

  double now() const override { return now_; }
  double screenSince() const override { return 0; }
  const std::string& screen() const override { return screen_; }
  const SceneLook& look() const override {
    look_.emplace(scene_);
    return *look_;
  }
  const hop::Node* layer() const override { return nullptr; }
  Finger& finger() override { return finger_; }
  bool hostCovers(hop::Vec2 p) const override { return covered && covered->containsPoint(p); }
  void say(const std::string& text) override { said.push_back(text); }
  void rest(double) override {}
  int nextTarget() const override { return 0; }
  int lastFinished() const override { return 0; }
  int playing() const override { return 0; }
  void levelFinished() override {}
  void finish(int, const std::string&) override {}

  double now_ = 0;
  std::vector<std::string> said;
  std::optional<hop::Rect> covered;  // where a host ad takes the touches

 private:
  const hop::Node* scene_;
  std::string screen_ = "Test";
  mutable std::optional<SceneLook> look_;
  Finger finger_;
};
