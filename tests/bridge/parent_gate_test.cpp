// The parent gate in front of every way out of the game, driven through the host the desktop and
// headless runs share: nothing leaves the game until a grown-up answers the sum right, and then
// the page opens once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/null_backend.h"
#include "hop/trace.h"
#include "recording/recording_host.h"

namespace {

constexpr const char* kChannel = "https://www.youtube.com/@ZNVGamesStudio";
constexpr hop::Size kDesign{768, 1024};

hop::Vec2 centre(const hop::Rect& r) { return {r.midX(), r.midY()}; }

// A host on a fresh headless engine, with the `host` lines it writes.
struct Rig {
  hop::NullBackend* backend = nullptr;
  std::unique_ptr<hop::Engine> engine;
  std::unique_ptr<RecordingHost> host;
  std::vector<nlohmann::json> lines;

  explicit Rig(AdSdk::Options options) {
    auto b = std::make_unique<hop::NullBackend>(hop::Platform::android, hop::Size{540, 960});
    backend = b.get();
    hop::EngineConfig config;
    config.backend = std::move(b);
    engine = std::make_unique<hop::Engine>(std::move(config));
    engine->director().setDesignResolution(kDesign.width, kDesign.height);
    engine->trace().setCallback([this](const std::string& line) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j["kind"] == "host") lines.push_back(j);
    });
    host = std::make_unique<RecordingHost>(AdMode::ready, options);
    host->attach(*engine);
  }
  ~Rig() { engine->trace().setCallback({}); }

  const ParentGate& gate() const { return host->sdk().gate(); }
  void tap(hop::Vec2 p) {
    ASSERT_NE(host->touchTarget(p), nullptr) << "the tap would go to the game";
    host->touchBegan(p);
  }
  // The gate's lines, as "event way".
  std::vector<std::string> gateLines() const {
    std::vector<std::string> out;
    for (const nlohmann::json& j : lines)
      if (j["op"] == "gate") out.push_back(j["event"].get<std::string>() + " " + j["way"].get<std::string>());
    return out;
  }
};

// The three ways out, each as a child would take it.
struct WayOut {
  ParentGate::Way way;
  std::function<void(Rig&)> take;
};
const std::vector<WayOut>& waysOut() {
  static const std::vector<WayOut> ways = {
      {ParentGate::Way::moreApps,
       [](Rig& r) {
         r.host->callVoid("Plexora", "moreApps", "()V");
         r.tap(centre(r.host->sdk().layout().visitButton()));
       }},
      {ParentGate::Way::rating,
       [](Rig& r) {
         r.host->callVoid("AdSponsor", "Review_Popup", "()V");
         r.tap(centre(r.host->sdk().layout().rateButton()));
       }},
      {ParentGate::Way::videoChannel, [](Rig& r) { EXPECT_FALSE(r.host->openUrlFromGame(kChannel)); }},
  };
  return ways;
}

}  // namespace

// Every way out stops at the gate; only the right answer opens the page, once. A wrong answer, the
// close button and the back key open nothing. The rating dialog was answered with Rate, so it
// goes whatever the gate says; the more-games page stays for the next try.
TEST(ParentGate, EveryWayOutWaitsForTheRightAnswer) {
  enum class Answer { right, wrong, closeButton, backKey };
  const struct {
    Answer answer;
    const char* event;
  } answers[] = {{Answer::right, "right"}, {Answer::wrong, "wrong"}, {Answer::closeButton, "closed"},
                 {Answer::backKey, "closed"}};
  for (const WayOut& w : waysOut()) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(ParentGate::nameOf(w.way)) + " answered " + a.event);
      Rig rig(AdSdk::Options{.modal = true});
      w.take(rig);
      ASSERT_TRUE(rig.gate().shown());
      EXPECT_EQ(rig.gate().way(), w.way);
      EXPECT_EQ(rig.backend->urlsOpened, 0);
      // The gate takes every touch, wherever it lands.
      EXPECT_STREQ(rig.host->touchTarget({20, 20}), "parentGate");
      EXPECT_TRUE(rig.host->modal());

      const int right = rig.gate().rightIndex();
      const hop::Vec2 rightSpot = centre(ParentGate::answerButton(kDesign, right));
      switch (a.answer) {
        case Answer::right: rig.tap(rightSpot); break;
        case Answer::wrong: rig.tap(centre(ParentGate::answerButton(kDesign, (right + 1) % 3))); break;
        case Answer::closeButton: rig.tap(centre(ParentGate::closeButton(kDesign))); break;
        case Answer::backKey: rig.host->back(); break;
      }
      EXPECT_FALSE(rig.gate().shown());
      const bool opened = a.answer == Answer::right;
      EXPECT_EQ(rig.backend->urlsOpened, opened ? 1 : 0);
      if (opened) {
        EXPECT_EQ(rig.backend->lastURL, w.way == ParentGate::Way::videoChannel ? kChannel : AdSdk::kStorePage);
      }
      const std::string way = ParentGate::nameOf(w.way);
      EXPECT_EQ(rig.gateLines(), (std::vector<std::string>{"shown " + way, std::string(a.event) + " " + way}));
      EXPECT_EQ(rig.host->sdk().modal(),
                w.way == ParentGate::Way::moreApps ? AdSdk::Modal::moreApps : AdSdk::Modal::none);

      // Tapping where the right answer was opens nothing more.
      if (rig.host->touchTarget(rightSpot)) rig.host->touchBegan(rightSpot);
      EXPECT_EQ(rig.backend->urlsOpened, opened ? 1 : 0);
    }
  }
}

// A tap beside the buttons answers nothing and keeps the gate up.
TEST(ParentGate, ATapBesideTheButtonsAnswersNothing) {
  Rig rig(AdSdk::Options{.modal = true});
  rig.host->openUrlFromGame(kChannel);
  rig.tap(centre(ParentGate::panel(kDesign)));
  rig.tap({10, 10});
  EXPECT_TRUE(rig.gate().shown());
  EXPECT_EQ(rig.backend->urlsOpened, 0);
  EXPECT_EQ(rig.gateLines(), std::vector<std::string>{"shown videoChannel"});
}

// The studio's own runs (--parent-gate off) open every way out at once; a run without modal
// views cannot show the gate, so there the way out stays shut and the trace says so.
TEST(ParentGate, OffOpensAtOnceAndAGateThatCannotShowOpensNothing) {
  for (const WayOut& w : waysOut()) {
    SCOPED_TRACE(ParentGate::nameOf(w.way));
    Rig rig(AdSdk::Options{.modal = true, .parentGate = false});
    if (w.way == ParentGate::Way::videoChannel)
      EXPECT_TRUE(rig.host->openUrlFromGame(kChannel));
    else
      w.take(rig);
    EXPECT_FALSE(rig.gate().shown());
    EXPECT_EQ(rig.backend->urlsOpened, 1);
    EXPECT_TRUE(rig.gateLines().empty());
  }
  Rig unseen(AdSdk::Options{.modal = false});
  EXPECT_FALSE(unseen.host->openUrlFromGame(kChannel));
  EXPECT_FALSE(unseen.gate().shown());
  EXPECT_EQ(unseen.backend->urlsOpened, 0);
  ASSERT_EQ(unseen.gateLines(), std::vector<std::string>{"closed videoChannel"});
  EXPECT_EQ(unseen.lines.back().value("seen", true), false);
}

// The questions: a sum of two numbers written in words, three different answers of which exactly
// one is the sum, the same ones for the same seed, drawn from the gate's own stream.
TEST(ParentGate, QuestionsAreSumsInWordsFromTheGatesOwnStream) {
  ParentGate a(7), b(7);
  for (int round = 0; round < 200; ++round) {
    a.ask(ParentGate::Way::videoChannel, kChannel);
    b.ask(ParentGate::Way::videoChannel, kChannel);
    ASSERT_EQ(a.question(), b.question());
    ASSERT_EQ(a.answers(), b.answers());
    int x = -1, y = -1;
    for (int i = 0; i <= 20; ++i)
      for (int j = 0; j <= 20; ++j)
        if (a.question() == "What is " + ParentGate::inWords(i) + " plus " + ParentGate::inWords(j) + "?") x = i, y = j;
    ASSERT_GE(x, 0) << a.question();
    EXPECT_EQ(a.question().find_first_of("0123456789"), std::string::npos) << a.question();
    const auto& v = a.answers();
    EXPECT_EQ(v[a.rightIndex()], x + y);
    EXPECT_TRUE(v[0] != v[1] && v[1] != v[2] && v[0] != v[2]) << a.question();
    for (int n : v) EXPECT_GT(n, 0);
  }

  // The game's own random draws do not move when the host asks.
  Rig rig(AdSdk::Options{.modal = true});
  hop::Random same(rig.engine->random().seedValue());
  for (int i = 0; i < 5; ++i) {
    rig.host->openUrlFromGame(kChannel);
    rig.host->back();
  }
  EXPECT_EQ(rig.engine->random().uniformInt(0, 1 << 30), same.uniformInt(0, 1 << 30));
}
