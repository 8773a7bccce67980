// The page's address settings: the same options as the command line, read by the same parser.
#include "page_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Brackets each word so that the boundaries show in the comparison: the two words "--seed" and "7"
// give "[--seed] [7]", a single word "--seed 7" would give "[--seed 7]", and an empty list gives
// "". The inner parentheses build a std::string first, since the separator before it is a plain
// char pointer that can't be added to a literal.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + ("[" + w + "]");
  return out;
}

}  // namespace

TEST(PageOptions, AddressSettingsBecomeTheCommandLinesWords) {
  struct Case {
    const char* query;
    const char* words;
  };
  // A switch that is on becomes its option word alone and one that is off leaves no word, so
  // stats=on gives [--stats] and stats=off nothing. A trace that is on gets "-" as its value,
  // whether written bare or as trace=1.
  for (const Case& c : {
           Case{"", ""},
           Case{"?", ""},
           Case{"?autoplay", "[--autoplay]"},
           Case{"?autoplay=", "[--autoplay]"},
           Case{"?autoplay=1-9&seed=7", "[--autoplay] [1-9] [--seed] [7]"},
           Case{"autoplay=1%2C4-6", "[--autoplay] [1,4-6]"},  // no '?', an escaped comma
           Case{"?autoplay&seed=3", "[--autoplay] [--seed] [3]"},
           Case{"?trace", "[--trace] [-]"},
           Case{"?trace=1&stats=on&hitboxes", "[--trace] [-] [--stats] [--hitboxes]"},
           Case{"?stats=off&trace=0", ""},
           Case{"?ads=none&parent-gate=off", "[--ads] [none] [--parent-gate] [off]"},
           Case{"?&&seed=1&", "[--seed] [1]"},
           Case{"?seed", "[--seed]"},                   // the parser says it needs a value
           Case{"?x%3Dy=a+b%zz", "[--x=y] [a b%zz]"},    // decoded once; a broken escape stays
       }) {
    SCOPED_TRACE(c.query);
    // Starts non-empty so that the check below fails unless the call itself clears it.
    std::string error = "not cleared";
    EXPECT_EQ(joined(argsFromQuery(c.query, &error)), c.words);
    EXPECT_EQ(error, "");
  }
}

TEST(PageOptions, TheParsersOwnMessagesAndWhatThePageDecidesItself) {
  struct Case {
    const char* query;
    const char* error;  // the start of it
  };
  for (const Case& c : {
           Case{"?ads=often", "--ads wants ready, slow, none or fail, not 'often'"},
           Case{"?seed=-1", "--seed wants a whole number"},
           Case{"?seed", "--seed needs a value"},
           Case{"?autoplay=12", "--autoplay wants levels from 1 to 9"},
           Case{"?parent-gate=maybe", "--parent-gate wants on or off"},
           Case{"?colour=red", "unknown option '--colour'"},
           Case{"?stats=very", "?stats is on or off"},
           Case{"?trace=/tmp/t.jsonl", "?trace writes to the browser's console"},
           Case{"?store=/tmp/s.sqlite", "?store is not a setting of the page"},
           Case{"?headless", "?headless is not a setting of the page"},
           Case{"?window=960x540", "?window is not a setting of the page"},
           Case{"?screenshots=shots", "?screenshots is not a setting of the page"},
       }) {
    SCOPED_TRACE(c.query);
    const PageOptions page = readPageOptions(c.query);
    // A search from position 0 backwards can match only at the start, so this is a prefix test; an
    // empty error gives npos and fails.
    EXPECT_EQ(page.error.rfind(c.error, 0), 0u) << page.error;
  }

  const PageOptions page = readPageOptions("?autoplay=3&seed=42&ads=slow&trace&parent-gate=off");
  // Stops here on an error, as the option values below count only for an accepted query.
  ASSERT_EQ(page.error, "");
  const Options& o = page.options;
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.autoplayLevels, "3");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.ads, AdMode::slow);
  EXPECT_FALSE(o.parentGate);
  EXPECT_EQ(o.tracePath, "-");
  // The query names neither mode, store nor assets; the two paths must be the page's own
  // constants.
  EXPECT_EQ(o.mode, RunMode::window);
  EXPECT_EQ(o.storePath, kPageStorePath);
  EXPECT_EQ(o.assetsDir, kPageAssetsDir);
  EXPECT_TRUE(readPageOptions("?help").help);
}
