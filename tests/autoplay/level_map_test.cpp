// Choosing a level card on a list: tapped where no ad banner covers it.
#include <gtest/gtest.h>

#include <optional>

#include "autoplay/level_map.h"
#include "fake_context.h"
#include "hop/engine.h"
#include "hop/layer.h"
#include "hop/scene.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "input_sink.h"

namespace {

struct Taps final : InputSink {
  std::optional<hop::Vec2> began;
  void touchBegan(hop::Vec2 p) override { began = p; }
  void touchMoved(hop::Vec2) override {}
  void touchEnded(hop::Vec2) override {}
  void back() override {}
};

}  // namespace

TEST(LevelMap, ACardPartlyUnderABannerIsTappedWhereTheBannerLeavesItFree) {
  hop::Engine engine;
  hop::Scene* scene = hop::Scene::create();
  hop::Layer* layer = hop::Layer::create();
  scene->addChild(layer);
  hop::ScrollView* list = hop::ScrollView::create();
  list->setContentSize({700, 800});
  list->setPosition(34, 100);
  layer->addChild(list);
  hop::Sprite* card = hop::Sprite::create("New_Level_5.png");
  card->setPosition(200, 300);
  layer->addChild(card);
  engine.director().runWithScene(scene);
  engine.stepFrame();
  const hop::Rect box = card->boundingBox();

  struct Case {
    std::optional<hop::Rect> banner;
    bool tapped;
  };
  const Case cases[] = {
      {std::nullopt, true},
      // Over the card's middle and right: its left part is still free.
      {hop::Rect(box.midX() - 10, 0, 600, 1024), true},
      // Over all of it: nothing is tapped (the list is dragged instead).
      {hop::Rect(0, 0, 768, 1024), false},
  };
  for (const Case& k : cases) {
    FakeContext c(scene);
    c.covered = k.banner;
    tapLevelButton(c, 5);
    Taps taps;
    for (int f = 0; f < 120 && c.finger().frame(taps, f / 60.0); ++f) engine.stepFrame();
    if (!k.tapped) {
      EXPECT_TRUE(c.said.empty());
      continue;
    }
    ASSERT_TRUE(taps.began.has_value());
    EXPECT_TRUE(box.containsPoint(*taps.began));
    EXPECT_FALSE(c.hostCovers(*taps.began));
  }
}
