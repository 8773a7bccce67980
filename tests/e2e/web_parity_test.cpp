// The web build's headless game under node against the desktop binary: a seeded autoplay of all
// nine levels gives the same trace line for line, with and without the modal ads (the same random
// draws, float text and float math on both C++ libraries), and the same milestones and exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(WebBuild, HeadlessAutoplayGivesTheDesktopsTrace) {
  // BUNNY_WEB_HEADLESS points at another web build's bunny-care-headless.js.
  const char* other = std::getenv("BUNNY_WEB_HEADLESS");
  const std::string js = other && *other ? other : BUNNY_WEB_HEADLESS_JS;
  if (!std::filesystem::exists(js)) GTEST_SKIP() << "no web build at " << js << " (make web builds it)";
  std::string node = findOnPath("node");
  if (node.empty()) node = findOnPath("nodejs");
  if (node.empty()) GTEST_SKIP() << "no node on PATH to run " << js;

  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "--modal-ads" : "without --modal-ads");
    TempDir dir;
    auto args = [&](const std::string& side) {
      std::vector<std::string> a{"--headless", "--autoplay",  "--seed", "7", "--assets", BUNNY_ASSET_PACK,
                                 "--store",    dir.file(side + ".sqlite"), "--trace", dir.file(side + ".jsonl")};
      if (modal) a.push_back("--modal-ads");
      return a;
    };
    const CliRun desktop = runCli(args("desktop"));
    std::vector<std::string> webArgv{node, "--no-experimental-fetch", js};
    for (const std::string& a : args("web")) webArgv.push_back(a);
    const CliRun web = runProgram(webArgv);

    ASSERT_EQ(desktop.exitCode, 0) << desktop.err;
    ASSERT_EQ(web.exitCode, 0) << web.err;
    EXPECT_EQ(web.out, desktop.out) << "the autoplay's milestones differ";
    const std::vector<std::string> want = linesOf(dir.file("desktop.jsonl")), got = linesOf(dir.file("web.jsonl"));
    ASSERT_GT(want.size(), 1000u);
    for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i)
      ASSERT_EQ(got[i], want[i]) << "first difference at trace line " << i + 1 << " (is " << js
                                 << " built from this tree? make web)";
    EXPECT_EQ(got.size(), want.size());
  }
}

}  // namespace
