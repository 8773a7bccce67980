/*
 * Measures multi-line text and draws it into an RGBA picture with an optional outline and blurred
 * shadow. rasteriseText sizes a layer with measureText, paints the coverage of each line into it,
 * then lays that layer over the shadow in a larger one padded by shadowMargins. Compositing runs
 * on premultiplied floats, which become straight-alpha bytes at the end. Measuring and drawing use
 * the same line split, line widths and outline width, and have to stay in step or text would miss
 * its box.
 */
#include "label/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace hop {

namespace {

// A layer of premultiplied float RGBA, used while compositing.
struct Layer {
  int w = 0, h = 0;
  std::vector<float> px;  // r, g, b, a premultiplied, 0..1
  Layer(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0.f) {}
  // Paints `coverage` (alpha 0..1 per pixel of a cw x ch block) in `c` at (x, y), top-left origin,
  // under what is already there when `under` is set, over it otherwise.
  void paint(const std::vector<float>& coverage, int cw, int ch, int x, int y, Color4B c, bool under) {
    float cr = c.r / 255.f, cg = c.g / 255.f, cb = c.b / 255.f, ca = c.a / 255.f;
    for (int j = 0; j < ch; ++j) {
      int ty = y + j;
      if (ty < 0 || ty >= h) continue;
      for (int i = 0; i < cw; ++i) {
        int tx = x + i;
        if (tx < 0 || tx >= w) continue;
        float a = coverage[size_t(j) * cw + i] * ca;
        if (a <= 0) continue;
        float* d = &px[(size_t(ty) * w + tx) * 4];
        if (under) {
          float k = 1 - d[3];
          d[0] += cr * a * k; d[1] += cg * a * k; d[2] += cb * a * k; d[3] += a * k;
        } else {
          // Source over: coverage 0.5 of an opaque colour on an alpha of 0.5 leaves 0.5 + 0.5 *
          // 0.5 = 0.75.
          float k = 1 - a;
          d[0] = cr * a + d[0] * k; d[1] = cg * a + d[1] * k; d[2] = cb * a + d[2] * k;
          d[3] = a + d[3] * k;
        }
      }
    }
  }
};

// Coverage of one line rendered with `font` (alpha of SDL_ttf's blended rendering).
bool renderCoverage(TTF_Font* font, const std::string& line, std::vector<float>& out, int& w, int& h) {
  if (line.empty()) return false;
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  // The conversion fixes the pixel layout, so that alpha can be read below as the top byte of each
  // 32-bit value.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!conv) return false;
  SDL_LockSurface(conv);
  w = conv->w;
  h = conv->h;
  out.assign(size_t(w) * size_t(h), 0.f);
  const auto* base = static_cast<const uint8_t*>(conv->pixels);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch because SDL may pad them beyond w pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * conv->pitch);
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = float(row[x] >> 24) / 255.f;
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return true;
}

int lineWidth(TTF_Font* font, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

// The shadow's offset in image pixels (x right, y down) and its blur radius.
int shadowOffsetX(const TextLook& look) { return int(std::lround(look.shadowOffset.x)); }
// The look counts y upwards while image rows run down, hence the minus.
int shadowOffsetDown(const TextLook& look) { return int(std::lround(-look.shadowOffset.y)); }
int shadowBlur(const TextLook& look) { return std::max(0, look.shadowBlur); }

}  // namespace

// Each side gets the blur radius plus whatever the offset pushes past it: offset (2, -3) with blur
// 1 gives left 1, right 3, top 1, bottom 4.
TextMargins shadowMargins(const TextLook& look) {
  if (!look.shadow) return {};
  const int sx = shadowOffsetX(look), sy = shadowOffsetDown(look), blur = shadowBlur(look);
  return {std::max(0, -sx) + blur, std::max(0, sx) + blur, std::max(0, -sy) + blur, std::max(0, sy) + blur};
}

// Empty lines are kept, so a text ending in a newline yields a last empty line. There is at least
// one line in the result, which measureText relies on when it subtracts one from the count.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

Size measureText(const TextFonts& fonts, const std::string& text) {
  if (!fonts.fill || text.empty()) return {};
  auto lines = splitLines(text);
  int widest = 0;
  for (auto& l : lines) widest = std::max(widest, lineWidth(fonts.fill, l));
  int o = fonts.outline ? fonts.outlineWidth : 0;
  int lineHeight = TTF_FontHeight(fonts.fill);
  int skip = TTF_FontLineSkip(fonts.fill);
  // Two lines with skip 20, font height 18 and outline 2 make 20 + 18 + 4 = 42.
  int height = int(lines.size() - 1) * skip + lineHeight + 2 * o;
  return {float(widest + 2 * o), float(height)};
}

void blurAlpha(std::vector<float>& alpha, int width, int height, int radius) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  std::vector<float> tmp(alpha.size());
  auto pass = [&](bool horizontal) {
    int n = horizontal ? width : height, lines = horizontal ? height : width;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> float& {
        return horizontal ? alpha[size_t(l) * width + i] : alpha[size_t(i) * width + l];
      };
      auto out = [&](int i) -> float& {
        return horizontal ? tmp[size_t(l) * width + i] : tmp[size_t(i) * width + l];
      };
      // A running sum over 2 * radius + 1 pixels slides along the line, so the cost per pixel does
      // not grow with the radius. Pixels beyond the ends count as 0 while the divisor stays the
      // same, which fades the edges.
      float sum = 0;
      for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < n) sum += at(i);
      for (int i = 0; i < n; ++i) {
        out(i) = sum / float(2 * radius + 1);
        int add = i + radius + 1, drop = i - radius;
        if (add < n) sum += at(add);
        if (drop >= 0) sum -= at(drop);
      }
      // Copied back only once the line is done, since the sliding sum still has to subtract the
      // unblurred values.
      for (int i = 0; i < n; ++i) at(i) = out(i);
    }
  };
  // The second round softens the box shape: along a row, radius 1 turns a single 1 into 1/3, 1/3,
  // 1/3 and then into 1/9, 2/9, 3/9, 2/9, 1/9.
  for (int k = 0; k < 2; ++k) {
    pass(true);
    pass(false);
  }
}

TextImage rasteriseText(const TextFonts& fonts, const std::string& text, const TextLook& look) {
  TextImage img;
  Size box = measureText(fonts, text);
  if (box.width <= 0 || box.height <= 0) return img;
  int bw = int(box.width), bh = int(box.height);
  int o = fonts.outline ? fonts.outlineWidth : 0;

  // The text with its outline, in a layer of the content box's size.
  Layer textLayer(bw, bh);
  auto lines = splitLines(text);
  int skip = TTF_FontLineSkip(fonts.fill);
  std::vector<float> cov;
  for (size_t i = 0; i < lines.size(); ++i) {
    int lw = lineWidth(fonts.fill, lines[i]) + 2 * o;
    int x = look.align == TextAlign::left ? 0
            : look.align == TextAlign::center ? (bw - lw) / 2
                                              : bw - lw;
    int y = int(i) * skip;
    int cw = 0, ch = 0;
    // The outline goes first and the fill over it, shifted by o because the outlined glyphs reach
    // o pixels further on each side.
    if (o > 0 && renderCoverage(fonts.outline, lines[i], cov, cw, ch))
      textLayer.paint(cov, cw, ch, x, y, look.outlineColor, false);
    if (renderCoverage(fonts.fill, lines[i], cov, cw, ch))
      textLayer.paint(cov, cw, ch, x + o, y + o, Color4B{look.color.r, look.color.g, look.color.b, 255}, false);
  }

  const TextMargins m = shadowMargins(look);
  const int padL = m.left, padT = m.top;
  Layer out(bw + padL + m.right, bh + padT + m.bottom);

  if (look.shadow) {
    // The shadow is the silhouette of text and outline, blurred, moved by the offset.
    const int sx = shadowOffsetX(look), sy = shadowOffsetDown(look), blur = shadowBlur(look);
    int w = out.w, h = out.h;
    std::vector<float> mask(size_t(w) * size_t(h), 0.f);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) {
        // The margins keep tx and ty inside the mask: with sx -2 and blur 1, padL is 3 and the
        // first column lands at 1.
        int tx = x + padL + sx, ty = y + padT + sy;
        mask[size_t(ty) * w + tx] = textLayer.px[(size_t(y) * bw + x) * 4 + 3];
      }
    blurAlpha(mask, w, h, blur);
    out.paint(mask, w, h, 0, 0, look.shadowColor, false);
  }
  // The text over the shadow.
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const float* s = &textLayer.px[(size_t(y) * bw + x) * 4];
      float* d = &out.px[(size_t(y + padT) * out.w + x + padL) * 4];
      float k = 1 - s[3];
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * k;
    }

  img.width = out.w;
  img.height = out.h;
  // Where the content box starts inside the picture, counted from the left and from the bottom.
  img.boxX = m.left;
  img.boxY = m.bottom;
  img.box = box;
  img.rgba.resize(size_t(out.w) * size_t(out.h) * 4);
  for (size_t i = 0; i < size_t(out.w) * size_t(out.h); ++i) {
    const float* p = &out.px[i * 4];
    float a = p[3];
    // Dividing by alpha undoes the premultiplying: 0.25 at alpha 0.5 stands for a colour of 0.5.
    // Fully transparent pixels get 0, which avoids dividing by zero.
    img.rgba[i * 4 + 0] = a > 0 ? unitToByte(p[0] / a) : 0;
    img.rgba[i * 4 + 1] = a > 0 ? unitToByte(p[1] / a) : 0;
    img.rgba[i * 4 + 2] = a > 0 ? unitToByte(p[2] / a) : 0;
    img.rgba[i * 4 + 3] = unitToByte(a);
  }
  return img;
}

}  // namespace hop
