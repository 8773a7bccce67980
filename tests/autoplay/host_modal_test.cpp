// The autoplay in front of the host's parent gate: as a child it closes the gate; only a run that
// lets it answer as a grown-up has it tap the right answer (and so leave the game).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "autoplay/host_modal.h"
#include "fake_context.h"
#include "input_sink.h"

namespace {

class GateSink final : public InputSink {
 public:
  void touchBegan(hop::Vec2 p) override { began.push_back(p); }
  void touchMoved(hop::Vec2) override {}
  void touchEnded(hop::Vec2) override {}
  void back() override {}
  bool hostTakesInput() const override { return true; }
  std::optional<hop::Rect> hostCloseButton() const override { return hop::Rect{600, 650, 70, 70}; }
  std::optional<hop::Rect> hostGateAnswer() const override { return answer; }

  std::optional<hop::Rect> answer;
  std::vector<hop::Vec2> began;
};

}  // namespace

TEST(HostModalCloser, ClosesTheParentGateUnlessAGrownUpMayAnswer) {
  const struct {
    std::optional<hop::Rect> answer;
    hop::Vec2 tapped;
  } cases[] = {{std::nullopt, {635, 685}}, {hop::Rect{100, 300, 160, 130}, {180, 365}}};
  for (const auto& c : cases) {
    FakeContext context(nullptr);  // the closer never looks at the scene
    GateSink sink;
    sink.answer = c.answer;
    HostModalCloser closer;
    for (int frame = 0; frame < 60 && sink.began.empty(); ++frame) {
      context.now_ = frame / 60.0;
      if (context.finger().frame(sink, context.now_)) continue;
      EXPECT_TRUE(closer.frame(context, sink, nullptr));
    }
    ASSERT_EQ(sink.began.size(), 1u);
    EXPECT_FLOAT_EQ(sink.began[0].x, c.tapped.x);
    EXPECT_FLOAT_EQ(sink.began[0].y, c.tapped.y);
  }
}
