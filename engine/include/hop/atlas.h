#pragma once
// The atlas of a skeleton: which picture file holds each named region (docs/skeleton-format.md).
#include <string>
#include <string_view>
#include <vector>

#include "hop/parsed.h"

namespace hop {

struct AtlasPage {
  std::string file;  // picture file name
  int width = 0, height = 0;  // pixels
};

struct AtlasRegion {
  std::string name;
  int page = 0;                      // index into Atlas::pages
  int x = 0, y = 0, width = 0, height = 0;  // pixels from the page's top-left corner
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  // Index into regions, or -1.
  int findRegion(std::string_view name) const;
};

// Reads the text of an atlas file. `fileName` is only used in the error message, which names the
// line that is wrong.
Parsed<Atlas> parseAtlas(std::string_view text, std::string_view fileName);

}  // namespace hop
