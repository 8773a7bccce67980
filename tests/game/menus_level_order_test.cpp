// The least-played-first order, the play counter, and the video-channel address setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "app/globals.h"
#include "game_harness.h"
#include "hop/store.h"
#include "menus/level_order.h"
#include "menus/video_channel.h"

TEST(LevelOrder, LeastPlayedFirstWithTiesInLevelOrder) {
  struct Case {
    std::array<int, 10> counts;  // index n = level n
    std::array<int, 9> order;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {3, 4, 5, 6, 7, 8, 9, 1, 2}},
      {{0, 5, 4, 3, 2, 1, 0, 0, 9, 2}, {6, 7, 5, 4, 9, 3, 2, 1, 8}},
      // Counters the store could hand back after a bad write: still every level exactly once.
      {{0, -1, -1, 0, 0, INT_MAX, 0, 0, 0, -7}, {9, 1, 2, 3, 4, 6, 7, 8, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(leastPlayedFirst(c.counts.data()), c.order);
  }
}

TEST(LevelOrder, RaisingACounterWritesItAndCopiesItBack) {
  GameHarness game;
  EXPECT_EQ(raiseLevelPlay(4), 1);
  EXPECT_EQ(raiseLevelPlay(4), 2);
  EXPECT_EQ(game.store().integer("LevelPlay4"), 2);
  EXPECT_EQ(LevelValue[4], 2);

  game.store().setInteger("LevelPlay9", INT_MAX);
  EXPECT_EQ(raiseLevelPlay(9), INT_MAX);
  EXPECT_EQ(raiseLevelPlay(0), 0);
  EXPECT_EQ(raiseLevelPlay(10), 0);
  EXPECT_EQ(LevelValue[10], 0);

  game.store().setInteger("LevelPlay2", 7);
  loadLevelValues();
  EXPECT_EQ(LevelValue[2], 7);
  EXPECT_EQ(LevelValue[9], INT_MAX);
}

TEST(VideoChannel, OnlyPlainWebAddressesAreTaken) {
  EXPECT_TRUE(isVideoChannelUrl(kDefaultVideoChannelUrl));
  for (const char* good : {"https://example.org/channel", "HTTP://example.org", "https://a.b/c?d=e&f=g"})
    EXPECT_TRUE(isVideoChannelUrl(good)) << good;
  for (const char* bad : {"", "https://", "https:///path", "file:///etc/passwd", "javascript:alert(1)",
                          "example.org", "https://a.b/ x", "https://a.b/\n", "https://a.b/;rm -rf ~ &", "ftp://a.b"})
    EXPECT_FALSE(isVideoChannelUrl(bad)) << bad;

  const std::string before = videoChannelUrl();
  EXPECT_FALSE(setVideoChannelUrl("javascript:alert(1)"));
  EXPECT_EQ(videoChannelUrl(), before);
  EXPECT_TRUE(setVideoChannelUrl("https://example.org/studio"));
  EXPECT_EQ(videoChannelUrl(), "https://example.org/studio");
  EXPECT_TRUE(setVideoChannelUrl(before));
}
