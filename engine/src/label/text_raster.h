#pragma once
// Measuring and drawing a text into RGBA pixels with SDL_ttf: fill colour, outline and a drop
// shadow. One pixel per design point. The content box is the text with its outline; a shadow
// lies outside the box, so it never changes the label's size.
#include <cstdint>
#include <string>
#include <vector>

#include "hop/math.h"

typedef struct _TTF_Font TTF_Font;

namespace hop {

enum class TextAlign : uint8_t { left, center, right };

struct TextLook {
  Color3B color;
  int outlineWidth = 0;  // pixels; 0 = none
  Color4B outlineColor{0, 0, 0, 255};
  bool shadow = false;
  Color4B shadowColor{0, 0, 0, 255};
  Vec2 shadowOffset{2, -2};  // points, y up
  int shadowBlur = 0;        // pixels
  TextAlign align = TextAlign::left;
};

// The fonts a text is drawn with: `fill` plain, `outline` the same face with the outline set
// (nullptr when there is no outline).
struct TextFonts {
  TTF_Font* fill = nullptr;
  TTF_Font* outline = nullptr;
  int outlineWidth = 0;
};

// Size of the content box: the widest line plus the outline on both sides, by the lines' height.
// An empty text is 0 x 0.
Size measureText(const TextFonts& fonts, const std::string& text);

struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha, top row first
  // Lower-left corner of the content box inside the image, in pixels from the image's
  // lower-left corner (the shadow margins).
  int boxX = 0, boxY = 0;
  Size box;
};

TextImage rasteriseText(const TextFonts& fonts, const std::string& text, const TextLook& look);

// Pixels the shadow adds around the content box on each side of the image (rows run downwards,
// the offset is y up); all 0 without a shadow. Known from the look alone, without drawing.
struct TextMargins {
  int left = 0, right = 0, top = 0, bottom = 0;
};
TextMargins shadowMargins(const TextLook& look);

// Helpers shared with the tests of the compositing.
std::vector<std::string> splitLines(const std::string& text);
// Box blur of an alpha plane (two passes per axis, close to a Gaussian of that radius).
void blurAlpha(std::vector<float>& alpha, int width, int height, int radius);

}  // namespace hop
