#pragma once
// Open TrueType fonts, cached per (file, pixel size, outline width). SDL_ttf needs no window, so
// this works the same in every backend, headless included. Main thread only.
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "label/text_raster.h"

typedef struct _TTF_Font TTF_Font;

namespace hop {

class FontCache {
 public:
  // The one cache of the process (font handles do not depend on any engine state).
  static FontCache& shared();

  // The font at `path` (a resolved file path) and `pixelSize`, with SDL_ttf's outline set to
  // `outline` pixels. nullptr when the file cannot be opened as a font; the failure is cached, so a
  // broken file is reported once, not on every re-measure.
  TTF_Font* font(const std::string& path, int pixelSize, int outline);

  // measureText() of fonts this cache opened, kept per fonts and text: a counter that comes back
  // to a text costs no new measuring.
  Size measure(const TextFonts& fonts, const std::string& text);

  // Closes every font and forgets what was measured with them (tests call it between runs; the
  // cache refills on demand).
  void clear();

  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

 private:
  FontCache() = default;
  bool initialised_ = false;
  bool initFailed_ = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*, std::less<>> fonts_;

  struct SizeKey {
    TTF_Font* fill;
    TTF_Font* outline;
    int outlineWidth;
    std::string text;
    bool operator==(const SizeKey&) const = default;
  };
  struct SizeKeyHash {
    std::size_t operator()(const SizeKey& k) const;
  };
  std::unordered_map<SizeKey, Size, SizeKeyHash> sizes_;
};

}  // namespace hop
