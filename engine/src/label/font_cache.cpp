/*
 * Opens fonts through SDL_ttf on request and remembers both the handles and the sizes of measured
 * texts. Sizes are keyed by font handle, so the two maps have to be emptied together. SDL_ttf is
 * started by the first lookup that finds no entry, and stopped after the fonts are closed.
 */
#include "label/font_cache.h"

#include <SDL_ttf.h>

#include "hop/log.h"

namespace hop {

FontCache& FontCache::shared() {
  static FontCache cache;
  return cache;
}

namespace {

// Texts measured and kept at most; a full cache starts afresh (counters that never come back, a
// long session).
constexpr std::size_t kMaxSizes = 4096;

}  // namespace

TTF_Font* FontCache::font(const std::string& path, int pixelSize, int outline) {
  if (auto it = fonts_.find(std::tie(path, pixelSize, outline)); it != fonts_.end()) return it->second;
  if (!initialised_ && !initFailed_) {
    if (TTF_Init() == 0) {
      initialised_ = true;
    } else {
      // One failed start is final: later requests store and return nullptr without trying again,
      // even after clear().
      initFailed_ = true;
      log(LogLevel::error, std::string("fonts: SDL_ttf could not start: ") + TTF_GetError());
    }
  }
  TTF_Font* f = nullptr;
  if (initialised_) {
    f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
      log(LogLevel::error, "fonts: cannot open \"" + path + "\": " + TTF_GetError());
    } else if (outline > 0) {
      // The outline is a setting on the handle itself, so each width needs its own open font.
      TTF_SetFontOutline(f, outline);
    }
  }
  fonts_.emplace(std::make_tuple(path, pixelSize, outline), f);
  return f;
}

std::size_t FontCache::SizeKeyHash::operator()(const SizeKey& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<const void*>()(k.fill) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= std::hash<const void*>()(k.outline) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h ^ (std::size_t(k.outlineWidth) << 1);
}

Size FontCache::measure(const TextFonts& fonts, const std::string& text) {
  if (!fonts.fill || text.empty()) return measureText(fonts, text);
  SizeKey key{fonts.fill, fonts.outline, fonts.outlineWidth, text};
  if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
  const Size size = measureText(fonts, text);
  if (sizes_.size() >= kMaxSizes) sizes_.clear();
  sizes_.emplace(std::move(key), size);
  return size;
}

void FontCache::clear() {
  // A font opened later may get the address of a closed one, and a size kept from before would
  // then be returned for the wrong font.
  sizes_.clear();
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

FontCache::~FontCache() {
  clear();
  if (initialised_) TTF_Quit();
}

}  // namespace hop
