#include "label/font_cache.h"

#include <SDL_ttf.h>

#include "hop/log.h"

namespace hop {

FontCache& FontCache::shared() {
  static FontCache cache;
  return cache;
}

TTF_Font* FontCache::font(const std::string& path, int pixelSize, int outline) {
  auto key = std::make_tuple(path, pixelSize, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!initialised_ && !initFailed_) {
    if (TTF_Init() == 0) {
      initialised_ = true;
    } else {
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
      TTF_SetFontOutline(f, outline);
    }
  }
  fonts_[key] = f;
  return f;
}

void FontCache::clear() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

FontCache::~FontCache() {
  clear();
  if (initialised_) TTF_Quit();
}

}  // namespace hop
