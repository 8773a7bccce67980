/*
 * Turns a seeded random stream into touches, keys and ad answers for a running game, one gesture
 * per play() call. play() asks the input router whether an ad holds the input and goes to
 * hostGesture() or gameGesture() accordingly. The latter first has collect() list what shows, then
 * rolls for target and gesture. The pick methods return pointers into that list, which hold only
 * until the next collect().
 */
#include "monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "adsdk/ad_control.h"
#include "autoplay/scene_look.h"
#include "flow/level_table.h"
#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"
#include "input_router.h"
#include "monkey_game.h"
#include "recording/recording_host.h"

namespace {

constexpr size_t kRecent = 40;

// The weight of something the child sees, by what it looks like: buttons and the things a screen
// is played with first, backgrounds not at all (a touch anywhere covers them).
double weightOf(const SeenNode& n, const std::array<int, 10>& levelsEntered) {
  const float area = n.box.size.width * n.box.size.height;
  if (area > 0.4f * kScreenWidth * kScreenHeight) return 0;
  if (n.type == "Button") {
    int level = 0;
    // The range check keeps the index inside the ten counters. A level not yet entered weighs 33,
    // one entered once 18, one entered nine times 6; past 29 entries it falls below the 4 of an
    // ordinary button.
    if (std::sscanf(n.picture.c_str(), "New_Level_%d.png", &level) == 1 && level >= kFirstLevel && level <= kLastLevel)
      return 3 + 30.0 / (1 + levelsEntered[static_cast<size_t>(level)]);
    return 4;
  }
  if (n.type == "Sprite" || n.type == "SkeletonNode") {
    const std::string& p = n.picture;
    for (const char* word : {"Btn", "Button", "UI_", "Yes", "No", "Close", "Play", "Tool", "Next"})
      if (p.find(word) != std::string::npos) return 3;
    return 1;
  }
  return 0;
}

}  // namespace

void Monkey::note(const MonkeyGame& g, const std::string& what) {
  char head[64];
  std::snprintf(head, sizeof head, "%.2f s ", g.time());
  recent_.push_back(head + g.screen() + ": " + what);
  if (recent_.size() > kRecent) recent_.pop_front();
}

std::string Monkey::recentText() const {
  std::string out = "the last gestures:\n";
  for (const std::string& s : recent_) out += "  " + s + "\n";
  return out;
}

hop::Vec2 Monkey::anywhere() { return {real(2, kScreenWidth - 2), real(2, kScreenHeight - 2)}; }

hop::Vec2 Monkey::near(hop::Vec2 p, float spread) {
  return clampToScreen({p.x + real(-spread, spread), p.y + real(-spread, spread)});
}

// Rebuilds targets_ and weights_ in step: entry i of one belongs to entry i of the other, so a
// skip must come before both pushes. Without a running scene both stay empty and the pick methods
// return null.
void Monkey::collect(MonkeyGame& g) {
  targets_.clear();
  weights_.clear();
  const hop::Scene* scene = g.engine().director().runningScene();
  if (!scene) return;
  const SceneLook look(scene);
  for (const SeenNode& n : look.nodes()) {
    // Invisible nodes are passed over, except this picture, which is kept even at opacity 0.
    if (n.opacity == 0 && n.picture != "CloseNormal.png") continue;
    const bool swipeable = n.type == "ScrollView" || n.type == "PageView";
    // Weight 0 keeps a scrolling view out of pickTarget(), while its entry stays for
    // pickSwipeable().
    const double w = swipeable ? 0 : weightOf(n, g.levelsEntered());
    if (w <= 0 && !swipeable) continue;
    const std::optional<hop::Vec2> at = touchPoint(*n.node);
    if (!at) continue;
    targets_.push_back({*at, n.box, n.picture.empty() ? n.type : n.picture, swipeable});
    weights_.push_back(w);
  }
}

// Draws in proportion to weight by walking the list and subtracting. With weights 4, 1, 3 and r =
// 4.5, the first leaves 0.5 and the second -0.5, so the second is picked. Null when nothing has
// weight, or should rounding leave r just above 0 at the end.
const Monkey::Target* Monkey::pickTarget() {
  double total = 0;
  for (double w : weights_) total += w;
  if (total <= 0) return nullptr;
  double r = std::uniform_real_distribution<double>(0, total)(random_);
  for (size_t i = 0; i < targets_.size(); ++i) {
    // Needed for a draw of exactly 0, which would otherwise pick a weightless scrolling view at
    // the head of the list.
    if (weights_[i] <= 0) continue;
    if ((r -= weights_[i]) <= 0) return &targets_[i];
  }
  return nullptr;
}

const Monkey::Target* Monkey::pickSwipeable() {
  std::vector<const Target*> views;
  for (const Target& t : targets_)
    if (t.swipeable) views.push_back(&t);
  if (views.empty()) return nullptr;
  return views[static_cast<size_t>(uniform(0, static_cast<int>(views.size()) - 1))];
}

long Monkey::tap(MonkeyGame& g, hop::Vec2 p) {
  g.input().touchBegan(p);
  // A quick tap lifts in the same frame; a slower one a frame or two later.
  const int down = chance(0.6) ? 0 : uniform(1, 3);
  g.frames(down);
  g.input().touchEnded(p);
  ++counts_.taps;
  return 2;
}

// Swipes use this too, so the caller counts the gesture. The release goes out even when the game
// quits midway and the loop stops, so no finger is left down.
long Monkey::drag(MonkeyGame& g, hop::Vec2 from, hop::Vec2 to, int frames, int holdFrames) {
  g.input().touchBegan(from);
  long events = 1;
  for (int i = 1; i <= frames && !g.quit(); ++i) {
    g.frames(1);
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    // A child's line wobbles.
    g.input().touchMoved(near(from + (to - from) * f, 6));
    ++events;
  }
  g.frames(holdFrames);
  g.input().touchEnded(to);
  return events + 1;
}

long Monkey::rub(MonkeyGame& g, hop::Vec2 from, hop::Vec2 over, float reach, int strokes) {
  g.input().touchBegan(from);
  long events = 1;
  // Over to the place first, then back and forth across it, one or two moves a frame.
  for (int i = 1; i <= 6; ++i) {
    g.frames(1);
    g.input().touchMoved(from + (over - from) * (static_cast<float>(i) / 6));
    ++events;
  }
  const bool across = chance(0.5);
  const int perStroke = uniform(3, 10);
  for (int s = 0; s < strokes && !g.quit(); ++s) {
    const float side = (s % 2 == 0 ? 1.0f : -1.0f) * reach;
    for (int i = 1; i <= perStroke; ++i) {
      // Sweeps from one side to the other, the sign of `side` flipping with the stroke. For reach
      // 100 and 4 moves, stroke 0 goes -50, 0, 50, 100 and stroke 1 goes 50, 0, -50, -100,
      // carrying on from where the last ended.
      const float f = side * (2.0f * static_cast<float>(i) / static_cast<float>(perStroke) - 1.0f);
      const hop::Vec2 p = clampToScreen(over + (across ? hop::Vec2{f, real(-8, 8)} : hop::Vec2{real(-8, 8), f}));
      g.input().touchMoved(p);
      ++events;
      if (chance(0.6)) g.frames(1);
    }
  }
  g.frames(1);
  g.input().touchEnded(over);
  ++counts_.rubs;
  return events + 1;
}

long Monkey::hold(MonkeyGame& g, hop::Vec2 p, int frames) {
  g.input().touchBegan(p);
  g.frames(frames);
  g.input().touchEnded(p);
  ++counts_.holds;
  return 2;
}

long Monkey::adAnswer(MonkeyGame& g) {
  AdControl& ads = g.host();
  ++counts_.adAnswers;
  switch (uniform(0, 9)) {
    case 0: note(g, "ad: reward loaded"); ads.reportReward(AdControl::Reward::loaded); break;
    case 1: note(g, "ad: reward failed"); ads.reportReward(AdControl::Reward::failed); break;
    case 2: note(g, "ad: reward earned"); ads.reportReward(AdControl::Reward::earned); break;
    case 3:
    case 4: {
      const bool ready = chance(0.5);
      note(g, std::string("ad: interstitial ") + (ready ? "ready" : "not ready"));
      ads.setInterstitialReady(ready);
      break;
    }
    case 5:
    case 6: {
      const bool ready = chance(0.5);
      note(g, std::string("ad: icon ") + (ready ? "ready" : "not ready"));
      ads.setIconReady(ready);
      break;
    }
    case 7:
    case 8: {
      const int height = std::array<int, 4>{0, 50, 50, 90}[static_cast<size_t>(uniform(0, 3))];
      note(g, "ad: banner " + std::to_string(height));
      ads.setBannerHeight(height);
      break;
    }
    default: {
      const AdMode mode = std::array<AdMode, 4>{AdMode::ready, AdMode::slow, AdMode::none, AdMode::fail}[static_cast<size_t>(uniform(0, 3))];
      note(g, std::string("ad: --ads ") + adModeName(mode));
      ads.setAdMode(mode);
      break;
    }
  }
  g.frames(1);
  return 1;
}

long Monkey::backgroundAndBack(MonkeyGame& g) {
  note(g, "background, then foreground");
  g.engine().enterBackground();
  g.frames(uniform(1, 90));
  g.engine().enterForeground();
  ++counts_.backgrounds;
  return 2;
}

long Monkey::hostGesture(MonkeyGame& g) {
  ++counts_.hostGestures;
  InputRouter& in = g.input();
  const AdSdk& sdk = g.host().sdk();
  // Close, gate answer, back, tap anywhere and wait get 45, 20, 13, 10 and 12 of 100 rolls. With
  // no gate up, its 20 go to the back key; with no close button, a close roll falls out of the
  // chain to the wait at the end.
  const int roll = uniform(0, 99);
  if (roll < 45) {
    if (const std::optional<hop::Rect> close = in.hostCloseButton()) {
      // A third of the shorter side keeps the tap on the button: 60 by 40 gives at most 13.3 off
      // centre on each axis, and the nearest edge is 20 away.
      const hop::Vec2 p = near({close->midX(), close->midY()}, std::min(close->size.width, close->size.height) / 3);
      note(g, std::string("host ") + g.host().modalName() + ": close");
      return tap(g, p);
    }
  } else if (roll < 65 && sdk.gate().shown()) {
    const int answer = uniform(0, ParentGate::kAnswers - 1);
    const hop::Rect r = ParentGate::answerButton(sdk.layout().design, answer);
    note(g, "parent gate: answer " + std::to_string(answer));
    return tap(g, {r.midX(), r.midY()});
  } else if (roll < 78) {
    note(g, std::string("host ") + g.host().modalName() + ": back");
    in.back();
    ++counts_.backs;
    g.frames(1);
    return 1;
  } else if (roll < 88) {
    note(g, std::string("host ") + g.host().modalName() + ": tap anywhere");
    ++counts_.anywhere;
    return tap(g, anywhere());
  }
  // A video plays to its end while the child looks.
  note(g, std::string("host ") + g.host().modalName() + ": wait");
  ++counts_.waits;
  g.frames(uniform(10, 90));
  return 0;
}

long Monkey::gameGesture(MonkeyGame& g) {
  collect(g);
  // One roll decides both where and what. Below 70 a gesture begins on a target if there is one,
  // from 70 it does not; both ranges hold taps, drags and rubs, which total 44, 18 and 13 of 100.
  // Rolls from 88 up are for the back key, ad answers, the background and waiting.
  const int roll = uniform(0, 99);
  const Target* t = roll < 70 ? pickTarget() : nullptr;
  // Most touches on a target are dead on; the rest stray by up to 40 on each axis and may land
  // beside it. Without a target the spread is 0, so the random point stays as drawn.
  const hop::Vec2 start = t && chance(0.85) ? t->at : near(t ? t->at : anywhere(), t ? 40.0f : 0.0f);
  const std::string on = t ? " on " + t->what : " anywhere";
  if (t)
    ++counts_.onTargets;
  else if (roll < 88)
    ++counts_.anywhere;

  if (roll < 36 || (roll >= 70 && roll < 78)) {
    note(g, "tap" + on);
    return tap(g, start);
  }
  if (roll < 50 || (roll >= 78 && roll < 82)) {
    // Onto something else that shows, or anywhere.
    const Target* onto = chance(0.6) ? pickTarget() : nullptr;
    const hop::Vec2 to = onto ? onto->at : anywhere();
    note(g, "drag" + on + " to " + (onto ? onto->what : "anywhere"));
    ++counts_.drags;
    return drag(g, start, to, uniform(3, 40), chance(0.5) ? uniform(1, 40) : 0);
  }
  if (roll < 60 || (roll >= 82 && roll < 85)) {
    const Target* over = chance(0.7) ? pickTarget() : nullptr;
    const hop::Vec2 to = over ? over->at : anywhere();
    note(g, "rub" + on + " over " + (over ? over->what : "anywhere"));
    return rub(g, start, to, real(15, 140), uniform(2, 24));
  }
  if (roll < 66) {
    note(g, "hold" + on);
    return hold(g, start, uniform(10, 120));
  }
  if (roll < 70) {
    note(g, "double tap" + on);
    const long events = tap(g, start);
    g.frames(uniform(0, 6));
    return events + tap(g, near(start, 4));
  }
  if (roll < 88) {
    // A swipe across a strip or a page view if one shows, else across the screen.
    const Target* view = pickSwipeable();
    const hop::Rect box = view ? view->box : hop::Rect(0, 0, kScreenWidth, kScreenHeight);
    const bool sideways = view ? box.size.width >= box.size.height || chance(0.3) : chance(0.5);
    const float length = real(120, 600) * (chance(0.5) ? 1.0f : -1.0f);
    const hop::Vec2 mid = clampToScreen({box.midX() + real(-0.3f, 0.3f) * box.size.width, box.midY() + real(-0.3f, 0.3f) * box.size.height});
    // Half the stroke lies either side of `mid`: a length of 300 goes from 150 before it to 150
    // after, a negative one runs the other way. The clamp below can shorten a swipe near an edge.
    const hop::Vec2 half = sideways ? hop::Vec2{length / 2, real(-20, 20)} : hop::Vec2{real(-20, 20), length / 2};
    note(g, std::string("swipe ") + (sideways ? "sideways" : "up or down") + " on " + (view ? view->what : "the screen"));
    ++counts_.swipes;
    return drag(g, clampToScreen(mid - half), clampToScreen(mid + half), uniform(3, 14), 0);
  }
  // With stays_ set on the main screen the condition fails, and rolls 88 to 92 drop through to
  // adAnswer() instead of ending the game.
  if (roll < 93 && !(stays_ && g.screen() == "MainScreen")) {
    note(g, "back key");
    g.input().back();
    ++counts_.backs;
    g.frames(1);
    return 1;
  }
  if (roll < 95) return adAnswer(g);
  if (roll < 96) return backgroundAndBack(g);
  // The child looks at what happens, now and then for longer.
  note(g, "wait");
  ++counts_.waits;
  g.frames(chance(0.75) ? uniform(10, 120) : uniform(180, 720));
  return 0;
}

long Monkey::play(MonkeyGame& g) {
  // Asked afresh for each gesture, since an ad can open or close during the last one.
  const long events = g.input().hostTakesInput() ? hostGesture(g) : gameGesture(g);
  // A frantic child: the next gesture follows at once or a frame or two later.
  g.frames(uniform(0, 2));
  counts_.events += events;
  return events;
}
