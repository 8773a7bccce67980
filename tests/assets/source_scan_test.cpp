/*
 * Scans one small made-up source and checks the literals by position, so a missed or extra one
 * would shift the later expectations; the count is asserted first to keep the indices in range.
 */
#include "source_scan.h"

#include <gtest/gtest.h>

namespace assettest {
namespace {

TEST(SourceScan, FindsLiteralsTheirLinesAndTheCallTheyArgue) {
  const std::string src = R"src(// "Commented.png" is no file name
/* nor "Block.png"
   here */
auto* s = Gen.GetSprite(this, 1, "ZNV_280721_V1BG.png", {384, 512});
character->setAnimation(1, "Idle_eb", true);
character->setSlotAlpha(fmt("Leaf_%d", n), 0.0f);
const char* q = "say \"hi\"";  char c = '"';
addAnimation(1, std::string("Jump_1"), false); play("Tap Button.mp3");
static const std::vector<std::string> names = {"Laugh_1", "Look_up"};
void f() { for (const char* p : {"Res_%d"}) hideSlot(c, "Ice-Bag1"); if (x) { g("plain"); } }
)src";
  auto lits = scanSource(src);
  // The quoted names in the comments and the '"' character add nothing to the eleven.
  ASSERT_EQ(lits.size(), 11u);
  EXPECT_EQ(lits[0].text, "ZNV_280721_V1BG.png");
  EXPECT_EQ(lits[0].line, 4);
  EXPECT_EQ(lits[0].call, "");
  EXPECT_EQ(lits[1].text, "Idle_eb");
  EXPECT_EQ(lits[1].call, "setAnimation");
  EXPECT_EQ(lits[2].text, "Leaf_%d");
  EXPECT_EQ(lits[2].call, "setSlotAlpha");  // nested in another call, still its argument
  EXPECT_EQ(lits[3].text, "say \"hi\"");
  EXPECT_EQ(lits[4].text, "Jump_1");
  EXPECT_EQ(lits[4].call, "addAnimation");
  EXPECT_EQ(lits[5].text, "Tap Button.mp3");
  EXPECT_EQ(lits[5].call, "");  // the tracked call closed before it
  EXPECT_EQ(lits[5].line, 8);
  EXPECT_EQ(lits[5].list, -1);
  // Members of one initializer list share its id; a block is no list.
  EXPECT_GE(lits[6].list, 0);
  EXPECT_EQ(lits[6].list, lits[7].list);
  EXPECT_GE(lits[8].list, 0);
  // Ids follow opening order: the names list gets 0, the one in the for loop 1.
  EXPECT_NE(lits[8].list, lits[6].list);
  EXPECT_EQ(lits[9].text, "Ice-Bag1");
  EXPECT_EQ(lits[9].call, "hideSlot");
  // The loop's list has closed by now, leaving the function's block innermost.
  EXPECT_EQ(lits[9].list, -1);
  EXPECT_EQ(lits[10].text, "plain");
  EXPECT_EQ(lits[10].list, -1);
}

}  // namespace
}  // namespace assettest
