#include "hop/label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/missing_box.h"
#include "hop/draw_context.h"
#include "hop/engine.h"
#include "hop/files.h"
#include "hop/log.h"
#include "hop/texture_cache.h"
#include "label/font_cache.h"
#include "label/text_raster.h"

namespace hop {

namespace {

int pixelSize(float size) { return std::max(1, int(std::lround(std::isfinite(size) ? size : 1.f))); }

std::string hexColor(Color4B c) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return buf;
}

// A font every machine the game runs on has (Debian's fonts-dejavu-core), for labels whose own font
// file is missing; empty when it is not there either.
const std::string& fallbackFont() {
  static const std::string path = [] {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return std::string(p);
    }
    return std::string();
  }();
  return path;
}

// Where text would go when no font at all can draw it: about half an em per character, one line
// high per line.
Size guessTextSize(const std::string& text, float fontSize) {
  int longest = 0, line = 0, lines = 1;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      line = 0;
    } else if ((ch & 0xC0) != 0x80) {  // one per UTF-8 character, not per byte
      longest = std::max(longest, ++line);
    }
  }
  const float px = float(pixelSize(fontSize));
  return {0.55f * px * float(longest), 1.2f * px * float(lines)};
}

}  // namespace

Label::Label(const std::string& text, const std::string& fontFile, float fontSize)
    : text_(text), fontSize_(fontSize) {
  setFontFile(fontFile);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
  return make<Label>(text, fontFile, fontSize);
}

void Label::describe(NodeInfo& info) const {
  Node::describe(info);
  info.text = text_;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  remeasure();
}

void Label::setFontFile(const std::string& fontFile) {
  fontFile_ = fontFile;
  fontPath_.clear();
  Engine* e = engine();
  if (e) {
    if (auto path = e->files().resolve(fontFile)) fontPath_ = *path;
  }
  if (fontPath_.empty()) {
    // A missing font is reported once, with what is drawn instead.
    fontPath_ = fallbackFont();
    if (!e || e->files().firstMiss(fontFile))
      log(LogLevel::error, "label: font \"" + fontFile + "\" not found; " +
                               (fontPath_.empty() ? std::string("its text is shown as a box")
                                                  : "drawn with " + std::filesystem::path(fontPath_).filename().string()));
  }
  remeasure();
}

void Label::setFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  remeasure();
}

void Label::enableOutline(Color4B color, int width) {
  outlineColor_ = color;
  outlineWidth_ = std::max(0, width);
  remeasure();
}

void Label::disableOutline() {
  outlineWidth_ = 0;
  remeasure();
}

void Label::enableShadow(Color4B color, Vec2 offset, int blur) {
  shadow_ = true;
  shadowColor_ = color;
  shadowOffset_ = offset;
  shadowBlur_ = std::max(0, blur);
  stale_ = true;
}

void Label::disableShadow() {
  shadow_ = false;
  stale_ = true;
}

void Label::setHorizontalAlignment(int align) {
  align_ = std::clamp(align, 0, 2);
  stale_ = true;
}

static TextFonts openFonts(const std::string& path, float size, int outline) {
  TextFonts f;
  if (path.empty()) return f;
  int px = pixelSize(size);
  f.fill = FontCache::shared().font(path, px, 0);
  if (f.fill && outline > 0) {
    f.outline = FontCache::shared().font(path, px, outline);
    f.outlineWidth = f.outline ? outline : 0;
  }
  return f;
}

void Label::remeasure() {
  TextFonts f = openFonts(fontPath_, fontSize_, outlineWidth_);
  hasFont_ = f.fill != nullptr;
  setContentSize(hasFont_ || text_.empty() ? FontCache::shared().measure(f, text_) : guessTextSize(text_, fontSize_));
  stale_ = true;
}

void Label::rasterise() {
  stale_ = false;
  rasterColor_ = color();
  texture_ = nullptr;
  Engine* e = engine();
  TextFonts f = openFonts(fontPath_, fontSize_, outlineWidth_);
  if (!e || !f.fill || text_.empty()) return;

  // Pictures are shared by every label with the same text and look, so a counter that comes back
  // to a value it showed before costs no new drawing.
  std::string key = "label:" + fontPath_ + "|" + std::to_string(pixelSize(fontSize_)) + "|" +
                    hexColor({rasterColor_.r, rasterColor_.g, rasterColor_.b, 255}) + "|" +
                    std::to_string(f.outlineWidth) + hexColor(outlineColor_) + "|";
  if (shadow_)
    key += hexColor(shadowColor_) + std::to_string(std::lround(shadowOffset_.x)) + "," +
           std::to_string(std::lround(shadowOffset_.y)) + "," + std::to_string(shadowBlur_);
  key += "|" + std::to_string(align_) + "|" + text_;

  TextLook look;
  look.color = rasterColor_;
  look.outlineWidth = f.outlineWidth;
  look.outlineColor = outlineColor_;
  look.shadow = shadow_;
  look.shadowColor = shadowColor_;
  look.shadowOffset = shadowOffset_;
  look.shadowBlur = shadowBlur_;
  look.align = TextAlign(align_);
  // The margins depend only on the look, so a shared picture needs no drawing to place it.
  const TextMargins margins = shadowMargins(look);
  boxX_ = margins.left;
  boxY_ = margins.bottom;

  TextureCache& cache = e->textures();
  if (cache.has(key)) {
    texture_ = cache.get(key);
    return;
  }
  if (!e->backend().renderer().showsPixels()) {
    // Nothing is shown: the picture needs its size, not its pixels (left transparent).
    const Size box = FontCache::shared().measure(f, text_);
    const int w = int(box.width) + margins.left + margins.right;
    const int h = int(box.height) + margins.top + margins.bottom;
    if (box.width <= 0 || box.height <= 0 || w <= 0 || h <= 0) return;
    texture_ = cache.addGenerated(key, w, h, {});
    return;
  }
  TextImage img = rasteriseText(f, text_, look);
  if (img.width <= 0 || img.height <= 0) return;
  texture_ = cache.addGenerated(key, img.width, img.height, std::move(img.rgba));
}

const Texture* Label::texture() {
  if (stale_ || !(rasterColor_ == color())) rasterise();
  return texture_;
}

void Label::draw(DrawContext& dc) {
  const Texture* t = texture();
  if (!t) {
    // No font could draw the text: a box where it would be.
    if (!hasFont_ && !text_.empty()) {
      const Size s = contentSize();
      drawMissingBox(dc, {0, 0, s.width, s.height}, dc.vertexColor(), fontFile_);
    }
    return;
  }
  // The colour is drawn into the picture, so the quad only carries the opacity.
  Rect r(float(-boxX_), float(-boxY_), float(t->width), float(t->height));
  dc.quadLocal(t, r, UvRect{}, Color4B{255, 255, 255, dc.opacity()}, BlendMode::alpha);
}

}  // namespace hop
