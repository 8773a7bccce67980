// Pictures whose drawing must meet a point the game uses: the hint's hand points with its
// fingertip where the hint's anchor lies, and the x-ray board draws each bone's outline where the
// game puts that bone when it is placed.

#include "pack.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace assettest {
namespace {

struct Picture {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s{nullptr, cairo_surface_destroy};
  int w = 0, h = 0;
  explicit Picture(const std::string& name)
      : s(cairo_image_surface_create_from_png((packDir() + "/" + name).c_str()), cairo_surface_destroy) {
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return;
    w = cairo_image_surface_get_width(s.get());
    h = cairo_image_surface_get_height(s.get());
  }
  // Premultiplied ARGB of the pixel at (x, y) from the top-left.
  uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    cairo_surface_flush(s.get());
    const unsigned char* row = cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get());
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
};

// The hand of SetMoveInstruction (anchor (0.2, 0.9)) and SetScaleInstruction ((0.1, 0.9)): the
// anchor is the hint's position, where a child puts the finger; it must lie on the drawn finger,
// a few points below its tip (the topmost drawn pixel of the picture).
TEST(PicturesFit, TheHintsHandPointsWithItsFingertipAtTheAnchor) {
  const Picture hand("Indication.png");
  ASSERT_GT(hand.w, 0);
  int tipX = -1, tipY = -1;
  for (int y = 0; y < hand.h && tipY < 0; ++y)
    for (int x = 0; x < hand.w; ++x)
      if (hand.alpha(x, y) > 128) {
        tipX = x, tipY = y;
        break;
      }
  for (auto [ax, ay] : {std::pair{0.2, 0.9}, {0.1, 0.9}}) {
    const int x = static_cast<int>(ax * hand.w), y = static_cast<int>((1 - ay) * hand.h);
    SCOPED_TRACE(testing::Message() << "anchor (" << ax << ", " << ay << ")");
    EXPECT_GT(hand.alpha(x, y), 200) << "the anchor is not on the hand";
    EXPECT_LT(std::hypot(x - tipX, y - tipY), 16) << "the fingertip is drawn at (" << tipX << ", " << tipY << ")";
  }
}

// The board "ZNV_280721_V5BoneBck.png" stands at (384, 692); the placed bones at (551, 751),
// (508, 653), (237, 755) and (287, 652). Each outline's number is drawn in its middle.
TEST(PicturesFit, TheXrayBoardDrawsEachOutlineWhereItsBoneIsPlaced) {
  const Picture board("ZNV_280721_V5BoneBck.png");
  ASSERT_GT(board.w, 0);
  const double boneAt[4][2] = {{551, 751}, {508, 653}, {237, 755}, {287, 652}};
  for (int n = 0; n < 4; ++n) {
    const int cx = static_cast<int>(boneAt[n][0] - 384 + board.w / 2.0);
    const int cy = static_cast<int>(board.h / 2.0 - (boneAt[n][1] - 692));
    // The outlines and numbers are bright green on the dark board.
    auto green = [&](int x, int y) {
      const uint32_t p = board.at(x, y);
      return ((p >> 8) & 0xff) > 150 && ((p >> 16) & 0xff) < 140;
    };
    int near = 0, ring = 0;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) near += green(cx + dx, cy + dy);
    for (int dx = -60; dx <= 60; ++dx) ring += green(cx + dx, cy - 12) + green(cx + dx, cy + 12);
    EXPECT_GT(near, 0) << "bone " << n + 1 << ": no number at its place";
    EXPECT_GT(ring, 10) << "bone " << n + 1 << ": no outline round its place";
  }
}

}  // namespace
}  // namespace assettest
