// What the offscreen binary draws and saves on the way into level 1: a settled picture of every
// screen, and the hit-area outlines of --hitboxes, which change the pixels and nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Game seconds of trace lines differ in nothing but the run: every line as written.
std::vector<std::string> traceLines(const CliRun& run) {
  std::vector<std::string> out;
  for (const nlohmann::json& j : run.trace()) out.push_back(j.dump());
  return out;
}

}  // namespace

TEST(Offscreen, EveryScreenOnTheWayIsTakenAndHitboxesChangeOnlyThePixels) {
  TempDir dir;
  // With the desktop's ads the level map's interstitial holds the game from 31.3 s to 34.7 s of
  // the script's clock, when level 1 opens; at 39.5 s its drop marker waits over the bucket.
  const std::string script = dir.write("s.txt", "at 39.5 screenshot " + dir.file("room.png") + "\n");
  auto run = [&](const std::string& name, bool hitboxes) {
    std::vector<std::string> args = {"--offscreen", "--autoplay", "1", "--seconds", "40", "--seed", "7",
                                     "--store", dir.file(name + ".sqlite"), "--screenshots", dir.file(name),
                                     "--script", script, "--trace", "-"};
    if (hitboxes) args.push_back("--hitboxes");
    CliRun r = runCli(args);
    std::filesystem::rename(dir.file("room.png"), dir.file(name + "-room.png"));
    return r;
  };
  const CliRun plain = run("plain", false);
  const CliRun outlined = run("outlined", true);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(outlined.exitCode, 0) << outlined.err;

  for (const char* shot : {"0001-LoadingScreenStart.png", "0002-MainScreen.png", "0003-CharSelection.png",
                           "0004-LevelScreen.png", "0005-View1.png"})
    EXPECT_EQ(pngSize(dir.file("plain") + "/" + shot), std::make_pair(540, 960)) << shot;

  EXPECT_EQ(traceLines(plain), traceLines(outlined));
  const std::string a = bytesOf(dir.file("plain-room.png")), b = bytesOf(dir.file("outlined-room.png"));
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a != b) << "the outlines are drawn";
  // Before level 1 there is no hit area: the level map looks the same.
  EXPECT_TRUE(bytesOf(dir.file("plain") + "/0004-LevelScreen.png") ==
              bytesOf(dir.file("outlined") + "/0004-LevelScreen.png"));
}

TEST(CommandLine, HitboxesNeedPixels) {
  TempDir dir;
  const CliRun run = runCli({"--headless", "--hitboxes", "--store", dir.file("s.sqlite")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--hitboxes needs pixels"), std::string::npos) << run.err;
}
