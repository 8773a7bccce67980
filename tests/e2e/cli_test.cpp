// The game binary from the outside: command line, script, trace, screenshots and the desktop
// host's ads, as a user or CI runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli_runner.h"

namespace {

using nlohmann::json;

std::vector<std::string> withStore(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.end(), {"--store", dir.file("store.sqlite"), "--seed", "7"});
  return args;
}

// The lines of kind `scene`, as "op screen[ fade]".
std::vector<std::string> sceneOps(const CliRun& run) {
  std::vector<std::string> ops;
  for (const json& j : run.trace("scene")) {
    std::string s = j.value("op", "") + " " + j.value("screen", "");
    if (j.contains("fade")) s += " " + std::to_string(j["fade"].get<double>()).substr(0, 3);
    ops.push_back(s);
  }
  return ops;
}

TEST(CommandLine, WrongOptionsSayWhatIsWrongAndExitWith2) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--ads", "sometimes"}, "--ads wants ready, slow, none or fail"},
      {{"--seed", "-3"}, "--seed wants a whole number"},
      {{"--seed", "12x"}, "--seed wants a whole number"},
      {{"--seconds", "soon"}, "--seconds wants a number"},
      {{"--window", "540"}, "--window wants WIDTHxHEIGHT"},
      {{"--window", "0x960"}, "--window wants WIDTHxHEIGHT"},
      {{"--platform", "ios"}, "--platform wants android or linux"},
      {{"--store"}, "--store needs a value"},
      {{"--store", ""}, "--store wants a file path"},
      {{"--assets", ""}, "--assets wants a folder"},
      {{"--trace", ""}, "--trace wants a file, or - for stdout"},
      {{"--script", ""}, "--script wants a file"},
      {{"--screenshots", ""}, "--screenshots wants a folder"},
      {{"--headless", "--offscreen"}, "exclude each other"},
      {{"--headless", "--screenshots", dir.file("shots")}, "--screenshots needs pixels"},
      {{"--headless", "--assets", dir.file("no-such-pack")}, "--assets: no folder"},
      {{"--headless", "--script", dir.file("missing.txt")}, "--script: cannot read"},
      {{"--headless", "--script", dir.file("")}, "is not a regular file"},
      {{"--headless", "--trace", dir.file("no-such-folder/trace.jsonl")}, "--trace: cannot write"},
      {{"--headless", "--store", "/proc/no-such/store.sqlite"}, "--store: cannot create the folder"},
      {{"--autoplay", "1-12"}, "--autoplay wants levels from 1 to 9"},
      {{"--parent-gate", "maybe"}, "--parent-gate wants on or off"},
      {{"--autoplay-grown-up"}, "--autoplay-grown-up needs --autoplay"},
  };
  for (const auto& c : cases) {
    const CliRun run = runCli(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << "stderr: " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.args[0];
  }
}

TEST(Script, AMalformedLineIsNamedByNumberAndNothingStarts) {
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"at 1 tap 10\n", "line 1: tap: expected X Y"},
      {"# fine\nat 1 back\n\nat two back\n", "line 4: 'two' is not a time"},
      {"at 1 dance\n", "line 1: unknown command 'dance'"},
      {"tap 1 2\n", "line 1: expected 'at SECONDS COMMAND"},
      {"at 1 drag 1 2 3 4\n", "line 1: drag: expected X1 Y1 X2 Y2 SECONDS"},
      {"at 1 reward paid\n", "line 1: reward: expected loaded, failed or earned"},
      {"at 1 interstitial maybe\n", "line 1: interstitial: expected ready or notready"},
      {"at 1 banner tall\n", "line 1: banner: 'tall' is not a height"},
      {"at 1 tapnode a.png first\n", "line 1: tapnode: 'first' is not a node index"},
      {"at 1 dragnode a.png#x 1 2 0.5\n", "line 1: dragnode: 'a.png#x' is not PICTURE"},
      {"at 1 dragnode a.png 0.5\n", "line 1: dragnode: expected PICTURE[#INDEX] X Y SECONDS"},
      {"at 1 screenshot \"open.png\n", "line 1: a quote is not closed"},
      {"at 1 quit now\n", "line 1: quit: expected no arguments"},
      {"at 1 background 5\n", "line 1: background: expected no arguments"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string trace = dir.file("trace.jsonl");
    const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "5", "--trace", trace,
                                              "--script", dir.write("s.txt", c.text)}));
    EXPECT_EQ(run.exitCode, 2) << c.text;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << "stderr: " << run.err;
    EXPECT_FALSE(std::filesystem::exists(trace)) << "the run started: " << c.text;
    EXPECT_FALSE(std::filesystem::exists(dir.file("store.sqlite"))) << c.text;
  }
}

TEST(Script, BackgroundStopsTheGameClockAndWritesTheStoreUntilForeground) {
  TempDir dir;
  const std::string script = dir.write("s.txt", "at 1 background\nat 3 foreground\nat 4 quit\n");
  const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "10", "--trace", "-", "--script", script}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = run.trace();
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines.back().value("t", 0.0), 2.0, 0.1);  // two of the four seconds in the background
  int flushes = 0;
  for (const auto& j : run.trace("store")) flushes += j.value("op", "") == "flush";
  EXPECT_EQ(flushes, 2);  // going to the background, and quitting
}

TEST(Script, AHugeWordIsCutInTheErrorMessage) {
  TempDir dir;
  const std::string huge(8 << 20, 'x');
  for (const std::string& line : {"at 1 " + huge + "\n", "at 1 tap " + huge + " " + huge + "\n"}) {
    const CliRun run = runCli(withStore(dir, {"--headless", "--script", dir.write("s.txt", line)}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_LT(run.err.size(), 1000u);
    EXPECT_NE(run.err.find("xxx... (8388608 bytes)"), std::string::npos) << run.err.substr(0, 300);
  }
  // Lines that parse but cannot be carried out, named when they are due.
  for (const std::string& line : {"at 0.1 tapnode " + huge + "\n", "at 0.1 dragnode " + huge + " 1 1 1\n",
                                  "at 0.1 screenshot " + huge + "\n"}) {
    const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "0.5", "--script", dir.write("s.txt", line)}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.find(std::string(1000, 'x')), std::string::npos) << run.err.size() << " bytes on stderr";
    EXPECT_NE(run.err.find("xxx... (8388608 bytes)"), std::string::npos) << run.err.substr(0, 300);
  }
}

TEST(Trace, AFileThatCannotTakeTheLinesFailsTheRunWithAMessage) {
  TempDir dir;
  const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "1", "--trace", "/dev/full"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("--trace: could not write every line to '/dev/full'"), std::string::npos) << run.err;
}

// `--trace -` into a pipe whose reader goes away: the run ends with a message and exit code 1
// instead of being killed by SIGPIPE.
TEST(Trace, APipeThatClosesEndsTheRunWithAMessage) {
  TempDir dir;
  const std::string store = dir.file("store.sqlite"), err = dir.file("err");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGPIPE, SIG_DFL);  // what a shell gives a program
    dup2(fds[1], 1);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(e, 2);
    close(fds[0]);
    close(fds[1]);
    execl(BUNNY_CARE_BIN, BUNNY_CARE_BIN, "--headless", "--autoplay", "--seed", "7", "--store", store.c_str(),
          "--trace", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  ASSERT_GT(read(fds[0], buffer, sizeof buffer), 0);  // it runs; then the reader goes
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(err);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(text.find("--trace: could not write every line to '-'"), std::string::npos) << text.substr(0, 2000);
}

// Taps and back keys from a script come back as input lines at their times, and the screens
// move as the player's fingers would make them.
TEST(Script, TapsAndBackKeysRoundTripThroughTheTrace) {
  TempDir dir;
  const std::string script = dir.write("s.txt",
                                       "# on the main screen: nothing there, then play\n"
                                       "at 8 tap 100 100\n"
                                       "at 9 tapnode ZNV_280721_MSPlayBtn.png   # the play button\n"
                                       "at 14 back   # character selection: back to the main screen\n"
                                       "at 16 back   # main screen: the game ends\n");
  const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "30", "--trace", "-", "--script", script}));
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<json> input = run.trace("input");
  ASSERT_EQ(input.size(), 6u) << run.out;
  const struct {
    const char* op;
    double t;
  } want[] = {{"began", 8}, {"ended", 8}, {"began", 9}, {"ended", 9}, {"back", 14}, {"back", 16}};
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(input[i]["op"], want[i].op) << i;
    EXPECT_NEAR(input[i]["t"].get<double>(), want[i].t, 0.02) << i;
  }
  EXPECT_EQ(input[0]["x"], 100.0);
  EXPECT_EQ(input[0]["y"], 100.0);
  // The play button's centre, where its entry animation left it.
  EXPECT_NEAR(input[2]["x"].get<double>(), 382, 1);
  EXPECT_EQ(input[2]["x"], input[3]["x"]);

  EXPECT_EQ(sceneOps(run), (std::vector<std::string>{"run LoadingScreenStart", "replace MainScreen",
                                                     "replace CharSelection 0.5", "push MainScreen"}));
  // The main screen's back key ended the run long before --seconds.
  EXPECT_LT(run.trace().back()["t"].get<double>(), 16.1);
}

// A trace, script or screenshots path that is the store (or its write-ahead log or index), spelled
// any way, is refused before anything is opened: the store is left exactly as it was, or not made.
TEST(CommandLine, APathThatIsTheStoreIsRefusedAndTheStoreIsUntouched) {
  TempDir dir;
  const std::string store = dir.file("store.sqlite");
  std::filesystem::create_directories(dir.file("sub"));
  std::filesystem::create_symlink(dir.path(), dir.file("link"));
  const std::string script = dir.write("s.txt", "at 1 screenshot " + dir.file("link/store.sqlite-wal") + "\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--trace", store},
      {"--trace", dir.file("sub/../store.sqlite")},
      {"--trace", dir.file("link/store.sqlite-wal")},
      {"--trace", store + "-shm"},
      {"--script", store},
      {"--offscreen", "--screenshots", dir.file("./store.sqlite")},
      {"--offscreen", "--script", script},
  };
  for (bool exists : {false, true}) {
    if (exists) std::ofstream(store, std::ios::binary) << "a store that must stay as it is";
    for (std::vector<std::string> args : cases) {
      args.insert(args.end(), {"--headless", "--seconds", "1", "--store", store});
      if (args[0] == "--offscreen") args.erase(std::find(args.begin(), args.end(), std::string("--headless")));
      const CliRun run = runCli(args);
      EXPECT_EQ(run.exitCode, 2) << args[0] << " " << args[1] << "\n" << run.err;
      EXPECT_NE(run.err.find("is the store's own file"), std::string::npos) << run.err;
      if (exists) {
        std::ifstream in(store, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                  "a store that must stay as it is") << args[1];
      } else {
        EXPECT_FALSE(std::filesystem::exists(store)) << args[1];
      }
      EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << args[1];
      EXPECT_FALSE(std::filesystem::exists(store + "-shm")) << args[1];
    }
  }
}

TEST(Script, ACommandThatCannotBeCarriedOutFailsTheRun) {
  TempDir dir;
  const std::string script = dir.write("s.txt", "at 0.5 tapnode no-such-picture.png\nat 1 screenshot x.png\n");
  const CliRun run = runCli(withStore(dir, {"--headless", "--seconds", "2", "--script", script}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("line 1 (tapnode no-such-picture.png #0): no visible node"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 2 (screenshot)"), std::string::npos) << run.err;
}

// The first 70 s of a fresh installation: music, the app-open ad, the first start recorded, and
// the main screen at the time the loading bar's speed gives for the ad SDK's behaviour.
TEST(Headless, LaunchOrderAndLoadingTimeFollowTheAds) {
  const struct {
    const char* ads;
    double mainAt;  // 0.5 s slide-in, then 1 s to the first check and 99 fast ticks, or 100 slow ones
  } cases[] = {{"ready", 0.5 + 1 + 99 * 0.05}, {"none", 0.5 + 100 * 0.6}};
  for (const auto& c : cases) {
    TempDir home;
    // No --store: the user's data folder, which does not exist yet.
    const CliRun run = runCli({"--headless", "--seconds", "70", "--seed", "3", "--ads", c.ads, "--trace", "-"},
                              {"XDG_DATA_HOME=" + home.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(home.file("bunny-care/store.sqlite"))) << c.ads;

    int music = -1, appOpen = -1, rateUs = -1, mainScreen = -1, i = 0;
    double mainT = -1;
    for (const json& j : run.trace()) {
      const std::string kind = j.value("kind", "");
      if (kind == "sound" && j.value("op", "") == "play" && j.value("file", "") == "ZNV_280721_BGMusic.mp3" &&
          j.value("loop", false))
        music = i;
      if (kind == "bridge" && j.value("method", "") == "AppOpenMethod" && appOpen < 0) appOpen = i;
      if (kind == "store" && j.value("op", "") == "set" && j.value("key", "") == "FirstTimeRateUs" &&
          j.value("value", false))
        rateUs = i;
      if (kind == "scene" && j.value("op", "") == "replace" && j.value("screen", "") == "MainScreen") {
        mainScreen = i;
        mainT = j["t"].get<double>();
      }
      ++i;
    }
    ASSERT_GE(music, 0) << c.ads;
    EXPECT_LT(music, appOpen) << c.ads;
    EXPECT_LT(appOpen, rateUs) << c.ads;
    EXPECT_LT(rateUs, mainScreen) << c.ads;
    EXPECT_NEAR(mainT, c.mainAt, 0.05) << c.ads;
  }
}

// --offscreen on a machine without a display: the binary picks SDL's offscreen driver itself.
TEST(Offscreen, ScreenshotsOfTheFirstScreenWithoutADisplay) {
  TempDir dir;
  const std::string shots = dir.file("shots");
  const std::string script = dir.write("s.txt", "at 4 screenshot " + dir.file("at4.png") + "\n");
  const CliRun run = runCli(withStore(dir, {"--offscreen", "--seconds", "5", "--window", "360x640",
                                            "--screenshots", shots, "--script", script}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(pngSize(shots + "/0001-LoadingScreenStart.png"), std::make_pair(360, 640));
  EXPECT_EQ(pngSize(dir.file("at4.png")), std::make_pair(360, 640));
  // The main screen comes at 6.45 s, after this run.
  EXPECT_FALSE(std::filesystem::exists(shots + "/0002-MainScreen.png"));
}

// The emulated reward video: a character's badge goes only when the video is watched to its end.
// The script closes the app-open ad, opens the character selection, swipes to character 2, asks
// to unlock it and then closes the video at 25 s (watched) or at 20 s (early). The desktop host
// offscreen and a headless run with modal ads show the same. The video holds the game still: the
// reward reaches it at the game time the video started, 5 s later on the host's clock.
TEST(DesktopHost, OnlyAVideoWatchedToTheEndPaysTheReward) {
  const struct {
    double closeAt;
    bool paid;
    std::vector<std::string> host;
  } cases[] = {{25, true, {"--offscreen"}},
               {20, false, {"--offscreen"}},
               {25, true, {"--headless", "--modal-ads"}},
               {20, false, {"--headless", "--modal-ads"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host.back() + " closed at " + std::to_string(c.closeAt));
    TempDir dir;
    const std::string closeTap = " tap 703 959\n";  // the host's close button, top right
    const std::string script = dir.write(
        "s.txt", "at 9.5" + closeTap +
                     "at 11 tapnode ZNV_280721_MSPlayBtn.png\n"
                     "at 15 drag 600 400 100 400 0.3\n"
                     "at 17 tapnode DLF_25219_CS_Btn1.png 1\n"
                     "at 18.5 tapnode WVidAdPopBtnY.png\n"
                     "at 19 tap 384 400   # on the video: not for the game\n"
                     "at " + std::to_string(c.closeAt) + closeTap +
                     "at 26 dump\n");
    std::vector<std::string> args = c.host;
    args.insert(args.end(), {"--seconds", "27", "--trace", "-", "--script", script});
    const CliRun run = runCli(withStore(dir, args));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    double shownAt = -1, shownT = -1, paidAt = -1;  // the host's clock, the game's
    bool closedWatched = !c.paid;
    for (const json& j : run.trace("host")) {
      if (j["op"] == "show" && j["ad"] == "rewardVideo") {
        shownAt = j["at"].get<double>();
        shownT = j["t"].get<double>();
      }
      if (j["op"] == "reward") paidAt = j["at"].get<double>();
      if (j["op"] == "close" && j["ad"] == "rewardVideo") closedWatched = j["watched"].get<bool>();
    }
    ASSERT_GT(shownAt, 18) << "no reward video was shown";
    EXPECT_EQ(closedWatched, c.paid);

    std::vector<double> earned;
    for (const json& j : run.trace("callback"))
      if (j["name"] == "PlexoraOnUserEarnedReward") earned.push_back(j["t"].get<double>());
    if (c.paid) {
      ASSERT_EQ(earned.size(), 1u);
      EXPECT_NEAR(paidAt, shownAt + 5, 0.05);
      EXPECT_EQ(earned[0], shownT);
    } else {
      EXPECT_TRUE(earned.empty());
    }

    // The tap on the video went to the host, not to the game.
    int hostTaps = 0;
    for (const json& j : run.trace("input"))
      if (j.value("host", "") == "rewardVideo" && j["op"] == "began") ++hostTaps;
    EXPECT_EQ(hostTaps, 2);

    // Badges of characters 1 to 3 in drawing order: 1 never shows, 2 only while locked.
    std::vector<bool> badges;
    for (const json& j : run.trace("dump"))
      if (j.value("picture", "") == "videoadbtn.png") badges.push_back(j["visible"].get<bool>());
    EXPECT_EQ(badges, (std::vector<bool>{false, !c.paid, true})) << "closed at " << c.closeAt;
  }
}

}  // namespace
