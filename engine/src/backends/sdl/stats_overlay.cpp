/*
 * Averages frame times over windows of about half a second and paints the figures as white dot
 * glyphs on a dark panel. frameDone adds up time and frames until a window closes, text() formats
 * the current figures into four lines, and draw() turns each set glyph bit into one rectangle.
 * Draw calls and triangles are not averaged: they are those of the latest frame.
 */
#include "backends/sdl/stats_overlay.h"

#include <cstdio>
#include <vector>

namespace hop {

namespace {

// 3 x 5 pixel glyphs, one row per entry, bit 2 the left column.
struct Glyph {
  char c;
  uint8_t rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'F', {7, 4, 6, 4, 4}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'D', {6, 5, 5, 5, 6}}, {'R', {6, 5, 6, 5, 5}}, {'A', {2, 5, 7, 5, 5}},
    {'W', {5, 5, 7, 7, 5}}, {'T', {7, 2, 2, 2, 2}}, {'I', {7, 2, 2, 2, 7}},
};

// Null for a character without a glyph, such as the space; draw() then leaves an empty cell.
const Glyph* glyph(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

}  // namespace

void StatsOverlay::frameDone(double seconds, int drawCalls, int triangles) {
  accumulated_ += seconds;
  ++frames_;
  drawCalls_ = drawCalls;
  triangles_ = triangles;
  // The rates change twice a second so that they stay readable; the first ones show at once.
  if (accumulated_ >= 0.5 || (fps_ == 0 && frames_ >= 10 && accumulated_ > 0)) {
    // Both conditions above leave accumulated_ above zero, so the division is defined: 30 frames
    // in 0.5 s give 60 FPS and 16.67 ms.
    fps_ = frames_ / accumulated_;
    ms_ = accumulated_ * 1000.0 / frames_;
    accumulated_ = 0;
    frames_ = 0;
  }
}

std::string StatsOverlay::text() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f FPS\n%.2f MS\n%d DRAWS\n%d TRIS", fps_, ms_, drawCalls_,
                triangles_);
  return buf;
}

void StatsOverlay::draw(SDL_Renderer* renderer, int pixelHeight) const {
  const int dot = pixelHeight >= 900 ? 3 : 2;
  const std::string lines = text();
  std::vector<SDL_Rect> rects;
  int lineCount = 1;
  for (char c : lines) lineCount += c == '\n';
  int x = dot * 2;
  // A line takes 7 dots, 5 of glyph and 2 of gap. At height 1080 a dot is 3 pixels, so four lines
  // start at 1080 - 84 - 3 = 993, inside a panel that starts at 990.
  int y = pixelHeight - lineCount * dot * 7 - dot;
  for (char c : lines) {
    if (c == '\n') {
      x = dot * 2;
      y += dot * 7;
      continue;
    }
    if (const Glyph* g = glyph(c)) {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (g->rows[row] & (4 >> col)) rects.push_back({x + col * dot, y + row * dot, dot, dot});
        }
      }
    }
    x += dot * 4;
  }
  SDL_Rect back{0, pixelHeight - lineCount * dot * 7 - dot * 2, dot * 4 * 12, lineCount * dot * 7 + dot * 2};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 160);
  SDL_RenderFillRect(renderer, &back);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderFillRects(renderer, rects.data(), int(rects.size()));
}

}  // namespace hop
