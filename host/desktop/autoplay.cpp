/*
 * Plays the game unattended. On each call frame() reads the clock and the running scene, and once
 * nothing holds it back, a routine chosen by screen name decides the next gesture from a fresh
 * SceneLook, finding things by their picture names. Gestures are queued in steps_, and runSteps()
 * feeds them to the input over the following frames. next_ and lastFinished_ carry progress from
 * level to level, while most other state is reset by onScreenChanged(). The run ends through
 * finish(), with code 1 when a deadline passes.
 */
#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/node.h"
#include "hop/scene.h"
#include "input_router.h"
#include "input_sink.h"
#include "menus/level_table.h"

namespace {

constexpr float kScreenW = 768, kScreenH = 1024;
constexpr double kTapRest = 0.6;  // a child looks at what a tap did before the next one

// The levels the player knows how to play, by screen class.
struct LevelRoutine {
  const char* screen;
  AutoplayPlayer::Routine routine;
};

// pattern must take exactly one int. The result is cut at 63 characters, so a longer picture name
// would no longer match anything in the scene.
std::string format(const char* pattern, int n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

// Keeps a finger at least 8 points from each edge: x from 8 to 760, y from 8 to 1016.
hop::Vec2 clampToScreen(hop::Vec2 p) {
  return {std::clamp(p.x, 8.0f, kScreenW - 8), std::clamp(p.y, 8.0f, kScreenH - 8)};
}

bool inside(const hop::Rect& r, hop::Vec2 p) { return r.containsPoint(p); }

}  // namespace

// --- what the player sees ------------------------------------------------------------------------

SceneLook::SceneLook(const hop::Node* scene) {
  if (scene) collect(scene);
}

// Walks the tree depth first, a parent before its children. An invisible node ends the walk there,
// so its whole subtree is missing from the list and the routines treat it as absent.
void SceneLook::collect(const hop::Node* n) {
  if (!n->isVisible()) return;
  hop::NodeInfo info;
  n->describe(info);
  SeenNode seen;
  seen.node = n;
  seen.type = info.type;
  seen.picture = info.picture;
  seen.text = info.text;
  const hop::Size s = n->contentSize();
  seen.box = n->nodeToWorldTransform().applyRect(hop::Rect(0, 0, s.width, s.height));
  seen.opacity = n->opacity();
  nodes_.push_back(std::move(seen));
  for (const hop::Node* c : n->children()) collect(c);
}

// The pointers lead into nodes_, so they are good only as long as this SceneLook lives; frame()
// makes a new one for each routine call, and none may be kept across frames.
std::vector<const SeenNode*> SceneLook::all(const std::string& picture) const {
  std::vector<const SeenNode*> out;
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) out.push_back(&n);
  return out;
}

const SeenNode* SceneLook::first(const std::string& picture) const {
  for (const SeenNode& n : nodes_)
    if (n.picture == picture) return &n;
  return nullptr;
}

// Judges by the centre alone: a node half off the screen still counts while its centre is on it,
// edges included. The centre is also where the taps go.
bool SceneLook::onScreen(const SeenNode& n) {
  const hop::Vec2 c = n.centre();
  return c.x >= 0 && c.x <= kScreenW && c.y >= 0 && c.y <= kScreenH;
}

// --- the player's tables -------------------------------------------------------------------------

// One row per level screen the player can play; a new level adds its row and its routine.
AutoplayPlayer::Routine AutoplayPlayer::levelRoutine(const std::string& screen) {
  static const LevelRoutine kLevels[] = {
      {"View1", &AutoplayPlayer::playView1},
  };
  for (const LevelRoutine& r : kLevels)
    if (screen == r.screen) return r.routine;
  return nullptr;
}

AutoplayPlayer::Routine AutoplayPlayer::routineFor(const std::string& screen) {
  static const LevelRoutine kMenus[] = {
      {"LoadingScreenStart", &AutoplayPlayer::playLoading},
      {"MainScreen", &AutoplayPlayer::playMainScreen},
      {"CharSelection", &AutoplayPlayer::playCharSelection},
      {"LevelScreen", &AutoplayPlayer::playLevelScreen},
      {"LoadingScreen_Complete", &AutoplayPlayer::playLevelComplete},
  };
  // Menus are tried first, then levels. A screen in neither table gives null, and frame() then
  // simply waits there until the screen changes or the deadline passes.
  for (const LevelRoutine& r : kMenus)
    if (screen == r.screen) return r.routine;
  return levelRoutine(screen);
}

// A level without a screen name or without a routine is not playable; the constructor puts it in
// skipped_, so it is reported and passed over rather than failing the run.
bool AutoplayPlayer::canPlay(int level) {
  const char* name = levelScreenName(level);
  return name && levelRoutine(name);
}

std::optional<std::vector<int>> AutoplayPlayer::parseLevels(const std::string& text, std::string* error) {
  std::vector<int> levels;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<int>> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) {
    for (int n = kFirstLevel; n <= kLastLevel; ++n) levels.push_back(n);
    return levels;
  }
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The count of fields read tells the forms apart: "3" gives 1 and "4-6" gives 3, while "3x"
    // and "3-" give 2 and "4-6x" gives 4. The trailing %c is there to catch that extra character.
    const int got = std::sscanf(part.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (got == 1) {
      b = a;
    } else if (got != 3 || dash != '-') {
      return fail("levels are given as 3, 1-9 or 1,4-6, not '" + text + "'");
    }
    // With a not below the first level, b not above the last and a not above b, both ends are in
    // range and the loop below stays short.
    if (a < kFirstLevel || b > kLastLevel || a > b)
      return fail("levels go from " + std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel) +
                  ", not '" + part + "'");
    for (int n = a; n <= b; ++n) levels.push_back(n);
  }
  if (levels.empty()) return fail("no level in '" + text + "'");
  // Overlapping parts are allowed: "5,1-3,2" becomes 1, 2, 3, 5. The rising order matters later,
  // when playView1() steps next_ past the finished levels.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

std::unique_ptr<Autoplay> makeAutoplay(const std::string& levels, std::string* error) {
  std::optional<std::vector<int>> list = AutoplayPlayer::parseLevels(levels, error);
  if (!list) return nullptr;
  return std::make_unique<AutoplayPlayer>(std::move(*list));
}

// --- the frame -----------------------------------------------------------------------------------

AutoplayPlayer::AutoplayPlayer(std::vector<int> levels, std::FILE* out) : out_(out) {
  for (int n : levels) (canPlay(n) ? targets_ : skipped_).push_back(n);
}

void AutoplayPlayer::say(const std::string& text) {
  if (!out_) return;
  std::fprintf(out_, "autoplay: %.2f s: %s\n", now_, text.c_str());
  // Flushed line by line, so the log is complete up to the last message even if the process ends
  // abruptly.
  std::fflush(out_);
}

// Stops nothing by itself: it records the exit code and sets finished_, after which frame()
// returns early and sends no more input.
void AutoplayPlayer::finish(int code, const std::string& text) {
  say(text);
  finished_ = true;
  exitCode_ = code;
}

void AutoplayPlayer::frame(hop::Engine& engine, InputSink& input) {
  engine_ = &engine;
  input_ = &input;
  hop::Director& d = engine.director();
  now_ = d.time();
  if (finished_) return;
  if (!started_) {
    started_ = true;
    std::string list;
    for (int n : targets_) list += (list.empty() ? "" : ", ") + std::to_string(n);
    say("playing level(s) " + (list.empty() ? std::string("none") : list));
    for (int n : skipped_) {
      const char* name = levelScreenName(n);
      say("level " + std::to_string(n) + " (" + (name ? name : "?") + "): not built yet, skipped");
    }
  }

  hop::Scene* scene = d.runningScene();
  const std::string name = scene ? scene->screenName() : "";
  // Comes before the deadline check, so a level that has just started is measured against its own
  // new deadline and not the previous one.
  if (name != screen_) onScreenChanged(name);
  if (now_ > deadline_) {
    std::ostringstream why;
    why << "gave up: " << deadlineWhat_ << " did not complete in time";
    finish(1, why.str());
    return;
  }
  // Counts down the frames a step asked for after itself; nothing else is decided meanwhile, so a
  // press stays down for its full time.
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Comes before the checks for a transition, a host dialog and the rest time, so a gesture
  // already begun is carried on through all three.
  if (runSteps()) return;
  if (d.isInTransition() || !scene) return;
  // Tested before restUntil_, so a dialog of the host is dealt with even during a rest. An input
  // that is not an InputRouter is taken to have no such dialogs.
  if (auto* router = dynamic_cast<InputRouter*>(&input); router && router->hostTakesInput()) {
    handleHostModal(input);
    return;
  }
  if (now_ < restUntil_) return;

  // Picks the child that was added to the scene first, whatever the order of children(). It is
  // found again before each routine because it is a bare pointer into the scene; screenOffset()
  // uses its transform.
  layer_ = nullptr;
  for (const hop::Node* c : scene->children())
    if (!layer_ || c->insertionOrder() < layer_->insertionOrder()) layer_ = c;
  const SceneLook look(scene);
  if (Routine r = routineFor(name)) (this->*r)(look);
}

void AutoplayPlayer::onScreenChanged(const std::string& name) {
  screen_ = name;
  screenSince_ = now_;
  // Steps still queued were aimed at places on the old screen, so they are dropped along with the
  // waiting times.
  steps_.clear();
  wait_ = 0;
  restUntil_ = 0;
  swipes_ = 0;
  askedVideoAt_ = -1;
  videoFailed_ = false;
  unlockSaid_ = false;
  barFullAt_ = -1;
  lastYesBox_.reset();
  playing_ = 0;
  say(name.empty() ? std::string("no screen") : name);
  for (int n = kFirstLevel; n <= kLastLevel; ++n) {
    const char* levelName = levelScreenName(n);
    if (!levelName || name != levelName) continue;
    playing_ = n;
    say("level " + std::to_string(n) + " (" + name + ") started");
    // Only a level screen sets a deadline here. Menus keep the one already running, so the whole
    // way from one level to the next shares the time granted when Next was pressed.
    deadline_ = now_ + kLevelSeconds;
    deadlineWhat_ = "level " + std::to_string(n);
  }
}

void AutoplayPlayer::handleHostModal(InputSink& input) {
  // A reward video pays only when watched to its end: let it run before closing it.
  if (screen_ == "CharSelection" && askedVideoAt_ >= 0 && now_ - askedVideoAt_ < 7.0) return;
  // Sends back at most once every half second, which gives the host time to react before it is
  // asked again.
  if (lastBack_ >= 0 && now_ - lastBack_ < 0.5) return;
  lastBack_ = now_;
  input.back();
}

// --- gestures ------------------------------------------------------------------------------------

bool AutoplayPlayer::runSteps() {
  while (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    switch (step.op) {
      case Step::press: input_->touchBegan(step.p); break;
      case Step::move: input_->touchMoved(step.p); break;
      case Step::release: input_->touchEnded(step.p); break;
    }
    if (step.framesAfter > 0) {
      wait_ = step.framesAfter - 1;
      return true;
    }
  }
  return false;
}

void AutoplayPlayer::tap(hop::Vec2 p) {
  steps_.push_back({Step::press, p, 2});
  steps_.push_back({Step::release, p, 1});
  rest(kTapRest);
}

void AutoplayPlayer::drag(hop::Vec2 from, hop::Vec2 to, int frames) {
  steps_.push_back({Step::press, from, 1});
  for (int i = 1; i <= frames; ++i) {
    // f runs from 1/frames to exactly 1, so the last move already lies on the target before the
    // release. With 20 frames each move covers a twentieth of the way, and the whole drag takes 22
    // frames.
    const float f = static_cast<float>(i) / static_cast<float>(frames);
    steps_.push_back({Step::move, from + (to - from) * f, 1});
  }
  steps_.push_back({Step::release, to, 1});
  rest(kTapRest);
}

void AutoplayPlayer::rub(hop::Vec2 from, const std::vector<hop::Vec2>& path) {
  steps_.push_back({Step::press, from, 1});
  for (hop::Vec2 p : path) steps_.push_back({Step::move, p, 1});
  steps_.push_back({Step::release, path.empty() ? from : path.back(), 1});
  rest(kTapRest);
}

hop::Vec2 AutoplayPlayer::screenOffset(hop::Vec2 layerOffset) const {
  if (!layer_) return layerOffset;
  const hop::Affine t = layer_->nodeToWorldTransform();
  // Subtracting the transformed origin removes the layer's position and leaves its scale and
  // rotation, which is what an offset, unlike a point, needs.
  return t.apply(layerOffset) - t.apply({0, 0});
}

// --- menus ---------------------------------------------------------------------------------------

void AutoplayPlayer::playMainScreen(const SceneLook& look) {
  // Play is armed (254) once its slide-in has finished.
  const SeenNode* play = look.first("ZNV_280721_MSPlayBtn.png");
  if (!play || play->opacity != 254 || !SceneLook::onScreen(*play)) return;
  say("main screen: play");
  tap(play->centre());
  rest(3.0);
}

// Called again and again, it takes one step per call from what is on show: swipe from the free
// character to a locked one, tap it, answer Yes, wait for the reward, then pick. swipes_,
// askedVideoAt_ and videoFailed_ remember how far it has come; askedVideoAt_ stays at -1 until Yes
// has been tapped.
void AutoplayPlayer::playCharSelection(const SceneLook& look) {
  if (now_ - screenSince_ < 3.0) return;  // the pages scroll to character 1 first

  // The unlock question: Yes once it has stopped growing.
  const SeenNode* yes = look.first("WVidAdPopBtnY.png");
  if (yes && yes->box.size.width > 20) {
    // Steady means the same box in two looks running, so the first sight of the button never
    // counts. While the question is up nothing else is tried.
    const bool steady = lastYesBox_ && *lastYesBox_ == yes->box;
    lastYesBox_ = yes->box;
    if (askedVideoAt_ < 0 && steady) {
      say("character selection: yes, watch the video");
      askedVideoAt_ = now_;
      tap(yes->centre());
      rest(1.0);
    }
    return;
  }
  lastYesBox_.reset();

  const SeenNode* button = nullptr;
  for (const SeenNode* b : look.all("DLF_25219_CS_Btn1.png"))
    if (b->centre().x > 100 && b->centre().x < kScreenW - 100 && SceneLook::onScreen(*b)) button = b;
  if (!button) return;
  bool locked = false;
  // A character counts as locked when a badge has its centre inside the button's box; badges on
  // other pages do not matter.
  for (const SeenNode* badge : look.all("videoadbtn.png"))
    if (inside(button->box, badge->centre())) locked = true;

  if (locked) {
    if (askedVideoAt_ >= 0 && !videoFailed_) {
      // The 15 seconds run from the tap on Yes, so they include the time the video itself was
      // given in handleHostModal().
      if (now_ - askedVideoAt_ < 15.0) return;  // the reward is on its way
      videoFailed_ = true;
      say("character selection: the video brought no reward; back to the free character");
    }
    if (videoFailed_ || swipes_ >= 3) {
      const float y = button->centre().y;
      // Drags to the right, the opposite of the swipe further down, to get back to an earlier
      // page. It is repeated on later calls until the button in the middle carries no badge.
      drag({120, y}, {650, y}, 20);
      rest(2.0);
      return;
    }
    say("character selection: a locked character");
    tap(button->centre());
    rest(1.5);
    return;
  }
  // Reached with no badge on the button. Either the video was asked for, or two swipes found no
  // locked character; in both cases the one on show is picked.
  if (askedVideoAt_ >= 0 || swipes_ >= 2) {
    if (askedVideoAt_ >= 0 && !videoFailed_ && !unlockSaid_) {
      unlockSaid_ = true;
      say("character selection: unlocked by the reward video");
    }
    say("character selection: character picked");
    tap(button->centre());
    rest(3.0);
    return;
  }
  // Character 1 is free; swipe on to a locked one and unlock it.
  ++swipes_;
  say("character selection: swipe to the next character");
  const float y = button->centre().y;
  drag({650, y}, {120, y}, 20);
  rest(2.0);
}

void AutoplayPlayer::tapLevelButton(const SceneLook& look, int level) {
  const SeenNode* button = look.first(format("New_Level_%d.png", level));
  if (!button) return;
  const SeenNode* scroll = nullptr;
  for (const SeenNode& n : look.nodes())
    if (n.type == "ScrollView" && inside(n.box, button->centre())) scroll = &n;
  const hop::Vec2 c = button->centre();
  if (scroll) {
    // Trims 30 points from every side of the list, so a button at its very edge is scrolled
    // further in before it is tapped.
    hop::Rect inner = scroll->box;
    inner.origin += hop::Vec2{30, 30};
    inner.size.width -= 60;
    inner.size.height -= 60;
    if (inside(inner, c) && SceneLook::onScreen(*button)) {
      say("level " + std::to_string(level) + " chosen on " + screen_);
      tap(c);
      rest(3.0);
      return;
    }
  }
  // Not in view: drag the list towards it.
  const SeenNode* view = nullptr;
  for (const SeenNode& n : look.nodes())
    if (n.type == "ScrollView") view = &n;
  if (!view) return;
  const hop::Vec2 m = clampToScreen(view->centre());
  const bool vertical = view->box.size.height > view->box.size.width;
  // The finger moves 200 points away from the side where the button lies, centred on the list.
  // With the list's middle at y 512 and the button at y 100, it goes from 412 to 612 and pulls the
  // button upwards. Each call makes one such drag, and later calls look again.
  hop::Vec2 shift;
  if (vertical)
    shift = {0, c.y < m.y ? 200.0f : -200.0f};
  else
    shift = {c.x < m.x ? 200.0f : -200.0f, 0};
  drag(m - shift * 0.5f, m + shift * 0.5f, 20);
  rest(1.5);
}

void AutoplayPlayer::playLevelScreen(const SceneLook& look) {
  if (now_ - screenSince_ < 5.0) return;  // the list scrolls to level 1 and unlocks at 4.5 s
  const int target = nextTarget();
  if (target == 0) {
    finish(0, "nothing left to play");
    return;
  }
  tapLevelButton(look, target);
}

void AutoplayPlayer::playLevelComplete(const SceneLook& look) {
  if (barFullAt_ < 0) {
    // Notes the time when a label first shows 100; the end of the run is measured from it.
    for (const SeenNode& n : look.nodes())
      if (n.type == "Label" && n.text.find("100") != std::string::npos) {
        barFullAt_ = now_;
        say("level-complete screen: bar at 100 %");
      }
  }
  const int target = nextTarget();
  if (target == 0) {
    // The screen counts the visit just after the bar is full.
    if (barFullAt_ >= 0 && now_ - barFullAt_ > 1.0) finish(0, "all levels played");
    return;
  }
  // After level 1, a target of 2 needs no tap, while a target of 4 is looked for in the strip
  // below.
  if (target == lastFinished_ + 1) return;  // the screen opens it by itself
  if (now_ - screenSince_ < 5.0) return;    // the strip scrolls and unlocks first
  tapLevelButton(look, target);
}

// --- level 1: room cleaning ----------------------------------------------------------------------

void AutoplayPlayer::playView1(const SceneLook& look) {
  // The level is done once Next has come into view.
  const SeenNode* next = look.first("UI_Next.png");
  if (next && SceneLook::onScreen(*next) && next->opacity == 255) {
    // Like a child, it watches the celebration a moment before it goes on.
    if (nextSeenAt_ < 0) nextSeenAt_ = now_;
    // nextSeenAt_ keeps the first moment Next was seen, so these calls only wait; it goes back to
    // -1 below, ready for the next level.
    if (now_ - nextSeenAt_ < kCelebrationWatch) return;
    nextSeenAt_ = -1;
    say("level " + std::to_string(playing_) + " (" + screen_ + "): complete, Next pressed");
    // playing_ was set when the screen came up. The loop below moves next_ past each target up to
    // this level, which relies on targets_ being in rising order.
    lastFinished_ = playing_;
    while (next_ < targets_.size() && targets_[next_] <= playing_) ++next_;
    deadline_ = now_ + kFlowSeconds;
    deadlineWhat_ = "the way from level " + std::to_string(playing_) + " to the next";
    tap(next->centre());
    rest(3.0);
    return;
  }
  // The hand shows when the room waits for the child.
  const SeenNode* hint = look.first("Indication.png");
  if (!hint || !SceneLook::onScreen(*hint)) return;

  // Things on the floor go into the bucket, then the dustbin: drop them into the opening.
  struct Tidy {
    const char* item;
    int count;
    const char* container;
  };
  for (const Tidy& t : {Tidy{"ZNV_280721_V1BuckeObj%d.png", 4, "ZNV_280721_V1BucketBck.png"},
                        Tidy{"ZNV_280721_V1DustbinObj%d.png", 5, "ZNV_280721_V1DustbinBck.png"}}) {
    const SeenNode* bin = look.first(t.container);
    if (!bin || !SceneLook::onScreen(*bin)) continue;
    for (int n = 1; n <= t.count; ++n) {
      const SeenNode* item = look.first(format(t.item, n));
      if (!item || item->opacity != 254 || !SceneLook::onScreen(*item)) continue;
      // A quarter of the height above the centre: for a box 200 high centred at y 300, the item is
      // let go at y 350.
      const hop::Vec2 opening = bin->centre() + hop::Vec2{0, bin->box.size.height * 0.25f};
      drag(item->centre(), opening, 20);
      // One item per call: the next look shows whether it went in, and if it is still there it is
      // dragged again.
      return;
    }
  }

  // The sprayer at the window: tap it.
  if (const SeenNode* sprayer = look.first("ZNV_280721_V1UTool3.png");
      sprayer && sprayer->opacity == 254 && SceneLook::onScreen(*sprayer)) {
    tap(sprayer->centre());
    rest(4.0);
    return;
  }

  // The tool that has come in; each works at its own point of the picture, not under the finger.
  struct Tool {
    int n;
    hop::Vec2 workingPoint;  // from the finger, in the room's own points
    const char* dirt;
  };
  for (const Tool& t : {Tool{1, {-119, -327}, "ZNV_280721_V1FloorDst%d.png"},
                        Tool{2, {-97, 204}, "ZNV_280721_V1Web%d.png"}, Tool{3, {0, 0}, nullptr},
                        Tool{4, {0, 0}, "ZNV_280721_V1WindowWaterD.png"}}) {
    // Tools are tried in table order and the first one ready is used. An opacity of 254 is the
    // sign of readiness here; any other value, 255 included, means not yet.
    const SeenNode* icon = look.first(format("ZNV_280721_V1Tool%d.png", t.n));
    if (!icon || icon->opacity != 254 || !SceneLook::onScreen(*icon)) continue;
    if (!t.dirt) {
      // The sprayer goes to the window.
      if (const SeenNode* window = look.first("ZNV_280721_V1WindowDst.png")) drag(icon->centre(), window->centre(), 20);
      return;
    }
    std::vector<const SeenNode*> pieces;
    // A name with %d stands for up to five numbered pictures, one node each; a name without it is
    // one picture that several nodes may share. Pieces at opacity 0 are left out in both cases.
    if (std::string(t.dirt).find("%d") != std::string::npos) {
      for (int n = 1; n <= 5; ++n)
        if (const SeenNode* d = look.first(format(t.dirt, n)); d && d->opacity > 0) pieces.push_back(d);
    } else {
      for (const SeenNode* d : look.all(t.dirt))
        if (d->opacity > 0) pieces.push_back(d);
    }
    if (pieces.empty()) return;
    const hop::Vec2 offset = screenOffset(t.workingPoint);
    std::vector<hop::Vec2> path;
    hop::Vec2 at = icon->centre();
    for (const SeenNode* piece : pieces) {
      // The finger goes where the tool's working point, not the finger, meets the dirt. With tool
      // 1 in an unscaled layer and dirt at (300, 200), the offset (-119, -327) puts the finger at
      // (419, 527).
      const hop::Vec2 finger = clampToScreen(piece->centre() - offset);
      // Eight moves lead to the piece and 70 rub it, so each piece adds 78 points at one per
      // frame; five pieces take 390 frames plus the press and the release. The finger stays down
      // between pieces, so the tool is never let go on the way.
      for (int i = 1; i <= 8; ++i) path.push_back(at + (finger - at) * (static_cast<float>(i) / 8));
      // Back and forth over the dirt, a little more than it takes.
      for (int i = 0; i < 70; ++i) path.push_back(finger + hop::Vec2{(i % 2) ? 4.0f : -4.0f, 0});
      at = finger;
    }
    rub(icon->centre(), path);
    return;
  }
}
