/*
 * Builds the numbered level buttons with their new-level tags and arranges them by play count.
 * Making and placing are separate steps, so a caller can put the same buttons in a grid of its own
 * or hand them to placeLeastPlayedFirst, as makeLevelStrip does. Both steps read LevelValue once,
 * when they run: the counters have to be loaded before, and a later change moves no button and
 * hides no tag.
 */
#include "menus/level_buttons.h"

#include <cstdio>
#include <string>

#include "hop/actions.h"
#include "hop/scroll_view.h"
#include "hop/sprite.h"
#include "hop/ui_button.h"
#include "menus/level_order.h"
#include "toolkit/generator_class2.h"

namespace act = hop::act;

namespace {
std::string levelPicture(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "New_Level_%d.png", n);
  return name;
}

// The inner width fits nine slots 296 apart: the first centre is at 150 and the last at 150 + 296
// * 8 = 2518, which leaves 142 to the right end. Another level or a wider step needs a wider
// container.
constexpr hop::Size kStripView{768, 327};
constexpr hop::Size kStripInner{2660, 307};
}  // namespace

void makeLevelButtons(hop::ScrollView* scroll, const LevelButtonStyle& style, const std::function<void(int)>& onChosen,
                      LevelButtons& buttons, NewTags& tags) {
  hop::FrameAnimation tagFrames;
  tagFrames.pictures = {"NewTag_1.png", "NewTag_2.png", "NewTag_3.png"};
  tagFrames.delayPerUnit = style.tagFrameSeconds;
  for (int n = 1; n <= kLevelCount; ++n) {
    hop::Button* button = hop::Button::create(levelPicture(n));
    button->setScale(style.buttonScale);
    button->setTag(n);
    // onChosen is captured by copy, because the button outlives this call and the caller's
    // function object may be a temporary.
    button->addTouchEventListener([onChosen, n](hop::Button*, hop::TouchEventType type) {
      if (type == hop::TouchEventType::ended) onChosen(n);
    });
    scroll->addChild(button);
    buttons[n] = button;

    hop::Sprite* tag = Gen.GetSprite(button, style.tagScale, "NewTag_1.png", style.tagPosition);
    // With the default threshold of 1, a count of 0 shows the tag and a count of 1 hides it.
    tag->setVisible(LevelValue[n] < style.tagHiddenFrom);
    tag->run(act::forever(act::animate(tagFrames)));
    tags[n] = tag;
  }
}

// For counts 2, 0, 1 and then six zeros, the order is 2, 4, 5, 6, 7, 8, 9, 3, 1: level 2 gets
// slots[0] and level 1 gets slots[8]. A null button leaves its slot empty.
void placeLeastPlayedFirst(const LevelButtons& buttons, const std::array<hop::Vec2, kLevelCount>& slots) {
  const std::array<int, kLevelCount> order = leastPlayedFirst(LevelValue);
  for (int t = 0; t < kLevelCount; ++t)
    if (hop::Button* button = buttons[order[t]]) button->setPosition(slots[t]);
}

hop::ScrollView* makeLevelStrip(hop::Node* layer, hop::Node* runner, hop::Vec2 position, float buttonScale,
                                const std::function<void(int)>& onChosen, LevelButtons& buttons, NewTags& tags) {
  hop::ScrollView* strip = hop::ScrollView::create();
  strip->setDirection(hop::ScrollDirection::horizontal);
  strip->setPosition(position);
  strip->setScale(1);
  strip->setContentSize(kStripView);
  strip->setInnerContainerSize(kStripInner);
  strip->setBounceEnabled(true);
  strip->setScrollBarEnabled(false);
  // Touches stay off until the opening scroll has ended, so that a drag cannot interfere with it.
  strip->setEnabled(false);
  strip->jumpToRight();
  strip->setAnchorPoint({0.5f, 0.5f});
  // Scroll events change nothing on the strip.
  strip->addEventListener([](hop::ScrollView*, hop::ScrollEvent) {});

  LevelButtonStyle style;
  style.buttonScale = buttonScale;
  makeLevelButtons(strip, style, onChosen, buttons, tags);

  layer->addChild(strip);
  // Both calls keep the bare strip pointer, so the strip must live as long as these actions can
  // run on `runner`.
  runner->run(act::seq(act::delay(0.5f), act::call([strip] { strip->scrollToLeft(2.0f, true); }), act::delay(2.0f),
                       act::call([strip] { strip->setEnabled(true); })));

  std::array<hop::Vec2, kLevelCount> slots{};
  for (int t = 0; t < kLevelCount; ++t) slots[t] = {150.0f + 296.0f * static_cast<float>(t), 125.0f};
  placeLeastPlayedFirst(buttons, slots);
  return strip;
}
