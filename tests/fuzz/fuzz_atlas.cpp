// Atlas text: parse; whatever parses must describe regions that lie on their pages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hop/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  auto atlas = hop::parseAtlas(text, "fuzz.atlas");
  if (!atlas) return 0;
  for (const hop::AtlasRegion& r : atlas.value().regions) {
    const hop::AtlasPage& p = atlas.value().pages.at(static_cast<size_t>(r.page));
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > p.width || r.y + r.height > p.height)
      __builtin_trap();
  }
  return 0;
}
