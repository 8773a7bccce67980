#pragma once
// The command line of bunny-care.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hop/application.h"
#include "adsdk/ad_mode.h"

enum class RunMode {
  window,     // a desktop window (offscreen when there is no display)
  offscreen,  // SDL's offscreen driver: pixels and screenshots without a display
  headless,   // the null backend: no pixels, no sound device
};

struct Options {
  RunMode mode = RunMode::window;
  std::uint32_t seed = 5489u;
  bool seedGiven = false;
  std::string storePath;   // empty: the user's data directory
  std::string assetsDir;   // empty: the built pack
  AdMode ads = AdMode::ready;
  bool modalAds = false;  // headless: the full-window ads show and wait for their close button
  hop::Platform platform = hop::Platform::android;
  int windowWidth = 540, windowHeight = 960;
  std::optional<double> seconds;  // stop after this much time on the script's clock (Director::runningTime)
  std::string tracePath;          // "-" for stdout
  std::string scriptPath;
  std::string screenshotsDir;
  bool stats = false;
  bool hitboxes = false;  // outline the hit areas over every frame
  bool parentGate = true;  // ways out of the game wait for a grown-up's answer
  bool autoplay = false;
  bool autoplayGrownUp = false;  // the autoplay answers the parent gate right instead of closing it
  std::string autoplayLevels;  // empty: all of them
  int autoplayCharacter = 0;  // the character the autoplay picks, 1 to 3; 0: the first locked one
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // non-empty: the command line is wrong (exit code 2)
};

// Reads argv[1..]; never exits. Unknown options, missing or malformed values and contradictory
// combinations give an error text naming the option.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The usage text printed by --help and after a command-line error.
const char* usageText();
