/*
 * Turns the words of the command line into an Options value, or into one error text. parseOptions
 * walks the words once from left to right, and the small parsers above it check the text of a
 * value before anything is stored. The first bad word ends the walk; clashes between options are
 * looked for only after it, so the order in which they were typed does not matter. Nothing is
 * printed and no file is touched here.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cut_input.h"

namespace {

// The whole text must be one decimal number in min..max. from_chars skips no blanks and takes no
// plus sign, and p != last turns away trailing characters such as "12a". Empty text and numbers
// too big for long long come back in ec. out is written only on success.
bool parseInt(const std::string& text, long long min, long long max, long long& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  long long v = 0;
  auto [p, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || p != last || v < min || v > max) return false;
  out = v;
  return true;
}

bool parseSeconds(const std::string& text, double& out) {
  // On empty text strtod converts nothing and leaves end at the start, which is also the end of
  // the text, so the test below would let it pass as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan" and turns "1e999" into infinity; isfinite refuses all three.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

bool parseWindow(const std::string& text, int& w, int& h) {
  // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part is "960x2",
  // which parseInt refuses. w and h change only when both halves are good.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!parseInt(text.substr(0, x), 1, 16384, a) || !parseInt(text.substr(x + 1), 1, 16384, b))
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// "1-9", "3", "1,4-6": level numbers 1 to 9.
bool validLevels(const std::string& text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  // <= rather than <: after the comma of "1," start equals the size, and one more round must see
  // the empty part and refuse it.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto dash = part.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
      if (!parseInt(part, 1, 9, a)) return false;
    } else if (!parseInt(part.substr(0, dash), 1, 9, a) || !parseInt(part.substr(dash + 1), 1, 9, b) || b < a) {
      return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace

// The defaults named here are typed by hand; a change to one in Options, such as the 540x960
// window, has to be made here too.
const char* usageText() {
  return "usage: bunny-care [options]\n"
         "  --headless              null backend, fixed 1/60 s steps as fast as possible\n"
         "  --offscreen             render without a display (SDL offscreen driver)\n"
         "  --window WxH            window or offscreen size in pixels (default 540x960)\n"
         "  --platform android|linux  what the game is told it runs on (default android)\n"
         "  --seed N                seed of the shared random engine\n"
         "  --store PATH            the persistent store (default: the user's data directory)\n"
         "  --assets DIR            the asset pack (default: the built placeholder pack)\n"
         "  --ads ready|slow|none|fail  how the ad SDK behaves (default ready)\n"
         "  --modal-ads             headless: full-window ads and dialogs show and hold the game\n"
         "                          until they are closed, as on the desktop\n"
         "  --script FILE           timed input and host events ('at T': seconds on the host's\n"
         "                          clock, which runs on while an ad holds the game)\n"
         "  --trace FILE|-          observable events as JSON lines ('-' for stdout)\n"
         "  --screenshots DIR       a PNG at every new screen and every level completion\n"
         "  --seconds N             stop after N seconds on the script's clock (game time plus\n"
         "                          the time the game stood still behind ads or minimized)\n"
         "  --stats                 show the frame statistics\n"
         "  --hitboxes              outline the hidden hit areas (markers, targets) over the game\n"
         "  --parent-gate on|off    a grown-up's question before anything leaves the game: store,\n"
         "                          more games, rating, video channel (default on; off for studio runs)\n"
         "  --autoplay [LEVELS]     a built-in player plays the levels (default 1-9)\n"
         "  --autoplay-character N  the character the autoplay picks (1 free, 2 and 3 by video;\n"
         "                          default: the first locked one)\n"
         "  --autoplay-grown-up     the autoplay answers the parent gate right and so may leave the\n"
         "                          game (without it, it closes the gate as a child would)\n"
         "  --help                  this text\n";
}

// Returns at the first error with the options read so far, so a caller must look at error before
// using them. --help does not stop the walk, and a bad word after it still gives an error. A
// repeated option overwrites its earlier value.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  bool headless = false, offscreen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = cutInput(a) + " needs a value";
        return false;
      }
      // Moves the loop's index past the value, so it is not read as an option next. The reference
      // a stays bound to the option's own word, and later messages still name it.
      out = args[++i];
      return true;
    };
    // A file or folder: an empty word is no place.
    auto placeValue = [&](std::string& out, const char* wants) {
      if (!value(out)) return false;
      if (!out.empty()) return true;
      // An empty path in Options means "not given", so an accepted empty word would quietly fall
      // back to the default or switch the output off.
      r.error = cutInput(a) + " wants " + wants;
      return false;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--offscreen") {
      offscreen = true;
    } else if (a == "--modal-ads") {
      o.modalAds = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--hitboxes") {
      o.hitboxes = true;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      long long n = 0;
      // Checked as a long long before it is narrowed: -1 and 4294967296 are refused here instead
      // of wrapping into some other seed.
      if (!parseInt(v, 0, 4294967295LL, n)) {
        r.error = "--seed wants a whole number from 0 to 4294967295, not '" + cutInput(v) + "'";
        return r;
      }
      o.seed = static_cast<std::uint32_t>(n);
      // The value alone cannot tell a typed 5489 from the default; a windowed run draws a random
      // seed unless this is set.
      o.seedGiven = true;
    } else if (a == "--store") {
      if (!placeValue(o.storePath, "a file path")) return r;
    } else if (a == "--assets") {
      if (!placeValue(o.assetsDir, "a folder")) return r;
    } else if (a == "--ads") {
      if (!value(v)) return r;
      auto mode = parseAdMode(v);
      if (!mode) {
        r.error = "--ads wants ready, slow, none or fail, not '" + cutInput(v) + "'";
        return r;
      }
      o.ads = *mode;
    } else if (a == "--parent-gate") {
      if (!value(v)) return r;
      if (v != "on" && v != "off") {
        r.error = "--parent-gate wants on or off, not '" + v + "'";
        return r;
      }
      o.parentGate = v == "on";
    } else if (a == "--autoplay-character") {
      if (!value(v)) return r;
      if (v != "1" && v != "2" && v != "3") {
        r.error = "--autoplay-character wants 1, 2 or 3, not '" + cutInput(v) + "'";
        return r;
      }
      o.autoplayCharacter = v[0] - '0';
    } else if (a == "--autoplay-grown-up") {
      o.autoplayGrownUp = true;
    } else if (a == "--platform") {
      if (!value(v)) return r;
      if (v == "android") {
        o.platform = hop::Platform::android;
      } else if (v == "linux") {
        o.platform = hop::Platform::linux;
      } else {
        r.error = "--platform wants android or linux, not '" + cutInput(v) + "'";
        return r;
      }
    } else if (a == "--window") {
      if (!value(v)) return r;
      if (!parseWindow(v, o.windowWidth, o.windowHeight)) {
        r.error = "--window wants WIDTHxHEIGHT in pixels (1 to 16384 each), e.g. 540x960, not '" + cutInput(v) + "'";
        return r;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      double s = 0;
      if (!parseSeconds(v, s)) {
        r.error = "--seconds wants a number of seconds of 0 or more, not '" + cutInput(v) + "'";
        return r;
      }
      // 0 is a real limit that ends the run before its first step; no limit is the empty optional.
      o.seconds = s;
    } else if (a == "--trace") {
      if (!placeValue(o.tracePath, "a file, or - for stdout")) return r;
    } else if (a == "--script") {
      if (!placeValue(o.scriptPath, "a file")) return r;
    } else if (a == "--screenshots") {
      if (!placeValue(o.screenshotsDir, "a folder")) return r;
    } else if (a == "--autoplay") {
      o.autoplay = true;
      // The level list is optional: take the next word only when it is not an option.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        o.autoplayLevels = args[++i];
        if (!validLevels(o.autoplayLevels)) {
          r.error = "--autoplay wants levels from 1 to 9 such as 1-9, 3 or 1,4-6, not '" +
                    cutInput(o.autoplayLevels) + "'";
          return r;
        }
      }
    } else {
      r.error = "unknown option '" + cutInput(a) + "'";
      return r;
    }
  }
  if (headless && offscreen) {
    r.error = "--headless and --offscreen exclude each other";
    return r;
  }
  o.mode = headless ? RunMode::headless : offscreen ? RunMode::offscreen : RunMode::window;
  if (headless && !o.screenshotsDir.empty()) {
    r.error = "--screenshots needs pixels: use --offscreen or a window, not --headless";
    return r;
  }
  // 0 stands for "no character asked for", which is why the parser above accepts only 1 to 3.
  if (o.autoplayCharacter && !o.autoplay) {
    r.error = "--autoplay-character needs --autoplay";
    return r;
  }
  if (o.autoplayGrownUp && !o.autoplay) {
    r.error = "--autoplay-grown-up needs --autoplay";
    return r;
  }
  // A headless run sets no draw hook, so the outlines would never appear.
  if (headless && o.hitboxes) {
    r.error = "--hitboxes needs pixels: use --offscreen or a window, not --headless";
    return r;
  }
  return r;
}
