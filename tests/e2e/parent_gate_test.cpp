// The parent gate seen from the outside: the video button of the play-area popup asks a grown-up
// first, the game below gets no touch while the gate is up, and nothing of the game's own trace
// changes but the `host` lines and the touches the gate took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

using nlohmann::json;

// Closes the app-open ad, plays, takes the free character, opens level 1, closes its
// interstitial, opens the play-area popup and taps its video button at 30 s of the script's clock
// (the game's clock stood still behind the two ads: 7 s less).
constexpr const char* kToTheVideoButton =
    "at 9.5 tap 703 959\n"
    "at 11 tapnode ZNV_280721_MSPlayBtn.png\n"
    "at 15 tapnode DLF_25219_CS_Btn1.png 0\n"
    "at 22 tapnode New_Level_1.png\n"
    "at 26 tap 703 959\n"
    "at 28 tapnode UI_GameBtn.png\n"
    "at 30 tapnode YoutubeButton.png\n";

CliRun runGate(const std::string& gate, const std::string& more) {
  TempDir dir;
  return runCli({"--headless", "--modal-ads", "--parent-gate", gate, "--store", dir.file("store.sqlite"), "--seed",
                 "7", "--trace", "-", "--seconds", "34", "--script",
                 dir.write("s.txt", std::string(kToTheVideoButton) + more)});
}

std::vector<json> hostOps(const CliRun& run, const std::string& op) {
  std::vector<json> out;
  for (const json& j : run.trace("host"))
    if (j.value("op", "") == op) out.push_back(j);
  return out;
}

// When the popup over level 1 was popped, -1 when it was not.
double popAt(const CliRun& run) {
  for (const json& j : run.trace("scene"))
    if (j.value("op", "") == "pop") return j["t"].get<double>();
  return -1;
}

// What the game did: every line but the host's, the touches the host took and the game's going
// behind the host's views and back (its sounds paused and its store written through meanwhile).
// Touches go without their times: the finger that opened the gate lifts while the gate holds the
// game, at the game time where it stands.
std::vector<std::string> gameLines(const CliRun& run) {
  std::vector<std::string> out;
  for (json j : run.trace()) {
    const std::string kind = j.value("kind", "");
    if (kind == "host" || j.contains("host") || j.value("background", false)) continue;
    if (kind == "store" && j.value("op", "") == "flush") continue;
    if (kind == "input") {
      j.erase("t");
      j.erase("frame");
    }
    out.push_back(j.dump());
  }
  return out;
}

std::string tapAt(double t, const json& rect) {
  const double x = rect[0].get<double>() + rect[2].get<double>() / 2, y = rect[1].get<double>() + rect[3].get<double>() / 2;
  return "at " + std::to_string(t) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

// The gate holds the game's touches (the popup's close button at 31 s does nothing) and the game
// itself (it stands still from 30 s to 32 s, when the gate's close button is tapped), its close
// button opens nothing, and afterwards the popup closes as usual. With the gate off the channel
// opens at once. Either way the game's own lines are the same, at the same game times, once the
// run without the gate closes the popup the two seconds earlier that the gate held the game.
TEST(ParentGateRun, TheGateHoldsTheGamesTouchesAndOpensNothingWhenClosed) {
  const CliRun off = runGate("off", "at 31 tapnode UI_Close.png\n");
  ASSERT_EQ(off.exitCode, 0) << off.err;
  ASSERT_EQ(hostOps(off, "open-url").size(), 1u);
  EXPECT_TRUE(hostOps(off, "open-url")[0].value("opened", false));
  EXPECT_NEAR(hostOps(off, "open-url")[0]["at"].get<double>(), 30, 0.1);
  EXPECT_TRUE(hostOps(off, "gate").empty());

  // A first run shows where the gate's close button is.
  const CliRun look = runGate("on", "");
  ASSERT_EQ(look.exitCode, 0) << look.err;
  const std::vector<json> shown = hostOps(look, "gate");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].value("event", ""), "shown");
  EXPECT_EQ(shown[0].value("way", ""), "videoChannel");

  const CliRun on = runGate("on", "at 31 tapnode UI_Close.png\n" + tapAt(32, shown[0]["close"]) +
                                      "at 33 tapnode UI_Close.png\n");
  ASSERT_EQ(on.exitCode, 0) << on.err;
  std::vector<std::string> events;
  for (const json& j : hostOps(on, "gate")) events.push_back(j.value("event", ""));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "closed"}));
  EXPECT_TRUE(hostOps(on, "open-url").empty());
  int gateTouches = 0;
  for (const json& j : on.trace("input")) gateTouches += j.value("host", "") == "parentGate";
  EXPECT_EQ(gateTouches, 3);  // the held tap, the close button's began (its end follows the gate)
  // Only the tap after the gate closes the popup: a game second after the gate showed.
  const double gateShownT = hostOps(on, "gate")[0]["t"].get<double>();
  EXPECT_GT(popAt(on), gateShownT + 0.9);
  EXPECT_EQ(hostOps(on, "gate")[1]["t"].get<double>(), gateShownT);  // the game stood still

  EXPECT_EQ(gameLines(on), gameLines(off));
}

// The right answer opens the video channel, once.
TEST(ParentGateRun, TheRightAnswerOpensTheChannelOnce) {
  const CliRun look = runGate("on", "");
  ASSERT_EQ(look.exitCode, 0) << look.err;
  const std::vector<json> shown = hostOps(look, "gate");
  ASSERT_EQ(shown.size(), 1u);
  const json& answers = shown[0]["answers"];
  const json& buttons = shown[0]["buttons"];
  // The sum in the question, worked out by a grown-up who reads it.
  const std::string q = shown[0].value("question", "");
  const std::vector<std::string> words = {"zero", "one", "two", "three", "four", "five", "six",
                                          "seven", "eight", "nine", "ten"};
  int sum = 0;
  for (int n = 0; n < static_cast<int>(words.size()); ++n) {
    for (const std::string& form : {" " + words[n] + " ", " " + words[n] + "?"})
      for (std::size_t at = q.find(form); at != std::string::npos; at = q.find(form, at + 1)) sum += n;
  }
  int right = -1;
  for (int i = 0; i < 3; ++i)
    if (answers[i].get<int>() == sum) right = i;
  ASSERT_GE(right, 0) << q;
  const json rect = {buttons[4 * right], buttons[4 * right + 1], buttons[4 * right + 2], buttons[4 * right + 3]};

  const CliRun run = runGate("on", tapAt(31, rect) + tapAt(32, rect));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> events;
  for (const json& j : hostOps(run, "gate")) events.push_back(j.value("event", ""));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "right"}));
  const std::vector<json> opened = hostOps(run, "open-url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].value("url", ""), shown[0].value("url", ""));
  EXPECT_TRUE(opened[0].value("opened", false));
}
