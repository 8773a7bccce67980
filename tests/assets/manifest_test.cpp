/*
 * Feeds small inline manifests to Manifest::parse and checks the outcome: broken text must raise a
 * runtime_error that holds an expected phrase, and good text must unfold into file names, pattern
 * values, labels and slots. The "m" is just the name handed to the parser along with the text.
 */
#include "manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace assetgen {
namespace {

TEST(Manifest, RejectsBrokenLinesNamingTheLine) {
  // The phrase need only occur somewhere in the message, so a case can pin the line, as ":2:" does
  // after a comment line, or just the complaint.
  struct Case { const char* text; const char* says; };
  // The last case clashes through expansion: A%d.png over 1-2 already yields A2.png, which the
  // second line lists again.
  const Case cases[] = {
      {"picture A.png draw=panel\n", ":1: picture needs size=WxH"},
      {"# c\npicture A%d.png size=10x10 draw=panel\n", ":2: pattern 'A%d.png' needs range="},
      {"picture A%dB%d.png range=1-2 size=10x10 draw=panel\n", "needs range2="},
      {"picture A.png size=10x10\n", "needs draw="},
      {"sound \"x.mp3\n", "unterminated quote"},
      {"sound x.mp3 synth=tap\n", "needs dur="},
      {"widget x\n", "unknown kind 'widget'"},
      {"picture A%d.png range=3-1 size=1x1 draw=panel\n", "bad range"},
      {"picture A.png size=1x1 draw=panel\npicture A.png size=1x1 draw=panel\n", "'A.png' listed twice"},
      {"picture A%d.png range=1-2 size=1x1 draw=panel\npicture A2.png size=1x1 draw=panel\n", "'A2.png' listed twice"},
  };
  for (const auto& c : cases) {
    try {
      Manifest::parse(c.text, "m");
      // Reached only when parsing threw nothing; the loop then goes on to the next case.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(Manifest, ExpandsPatternsOverTheirRanges) {
  auto m = Manifest::parse(
      "picture \"T%dB%d.png\" range=1-2 range2=0-1 size=4x4 draw=thumb label=\"a|b%d\"\n"
      "picture \"T%dB%d.png\" range=4-4 range2=0-0 size=4x4 draw=thumb\n"
      "family K_%d range=1-2 kind=bunny anims=Idle slots=S_%d:1-2+5,Ice\n",
      "m");
  auto files = m.allFiles();
  // In name order: 2 x 2 files from the first picture line, one from the second and 2 x 3 from the
  // family, 11 in all.
  std::vector<std::string> want{"K_1.atlas", "K_1.json", "K_1.png", "K_2.atlas", "K_2.json", "K_2.png",
                                "T1B0.png", "T1B1.png", "T2B0.png", "T2B1.png", "T4B0.png"};
  EXPECT_EQ(files, want);
  auto values = m.patternValues("T%dB%d.png");
  // Lines with the same pattern pool their values: four pairs from the first and one from the
  // second.
  EXPECT_EQ(values.size(), 5u);
  EXPECT_TRUE(m.patternValues("T%d.png").empty());
  const Entry& first = m.entries()[0];
  EXPECT_EQ(first.item("label", 0, 1), "a");
  EXPECT_EQ(first.item("label", 3, 2), "b2");  // past the list: the last item, %d filled in
  auto fam = m.families().at(0);
  EXPECT_EQ(fam.bases, (std::vector<std::string>{"K_1", "K_2"}));
  // The list 1-2+5 means the range 1 to 2 and the single value 5, while Ice has no %d and is taken
  // as written.
  EXPECT_EQ(fam.slots, (std::vector<std::string>{"S_1", "S_2", "S_5", "Ice"}));
  EXPECT_EQ(fam.slotPatterns.at("S_%d").values(), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(formatPattern("a%d_%d%%", 3, 4), "a3_4%");
}

}  // namespace
}  // namespace assetgen
