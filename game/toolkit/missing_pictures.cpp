#include "toolkit/missing_pictures.h"

#include <cctype>
#include <string_view>

#include "hop/engine.h"
#include "hop/texture_cache.h"

namespace missing {

namespace {

struct KnownSize {
  const char* picture;  // "%d" stands for a number
  float width, height;
};

// Backgrounds and the dimmer reach past the 1024-point surface at both ends for the tall layout.
constexpr KnownSize kSizes[] = {
    // shared frame
    {"BlackBg.png", 768, 1296},
    // menus
    {"ZNV_280721_LSBG.png", 768, 1296},
    {"ZNV_280721_MSTitle.png", 600, 260},
    {"ZNV_280721_LSPBBck.png", 520, 70},
    {"ZNV_280721_LSPBUp.png", 490, 46},
    {"ZNV_280721_MainBg.png", 768, 1296},
    {"ZNV_280721_CSBG.png", 768, 1296},
    {"DLF_25219_CS_Btn%d.png", 560, 620},
    {"ZNV_280721_LVLBG.png", 768, 1296},
    {"Level_Popup.png", 760, 900},
    {"ZNV_280721_AdPopBg.png", 768, 1296},
    {"ZNV_280721_AdPopText.png", 600, 160},
    {"PASN_Popup.png", 720, 740},
    // activities
    {"ZNV_280721_V1BG.png", 768, 1296},
    {"ZNV_280721_V2BG.png", 768, 1296},
    {"ZNV_280721_V3BGBck.png", 768, 1296},
    {"ZNV_280721_V3BG.png", 768, 1296},
    {"ZNV_280721_V3BedBck.png", 1108, 846},
    {"ZNV_280721_V3BedRajai.png", 1108, 846},
    {"ZNV_280721_V3BedUp.png", 1108, 846},
    {"ZNV_280721_V3LampBG.png", 768, 1296},
    {"ZNV_280721_V4BG.png", 768, 1296},
    {"ZNV_280721_V4Table.png", 768, 600},
    {"ZNV_280721_V5BG.png", 768, 1296},
    {"ZNV_280721_V5Popup.png", 680, 760},
    {"ZNV_280721_V5BoneBck.png", 520, 240},
    {"ZNV_280721_V6BG.png", 768, 1296},
    {"ZNV_280721_V6Panel.png", 768, 330},
    // mini-games
    {"ZNV_280721_MiniGamePopup.png", 640, 640},
    {"ZNV_280721_Mini1BG.png", 768, 1296},
    {"ZNV_280721_mini2BGBck.png", 768, 1296},
    {"ZNV_280721_Mini2BGAni%d.png", 768, 1024},
    {"ZNV_280721_Mini3BG.png", 768, 1296},
    {"ZNV_280721_Mini3Tree%d.png", 768, 160},
};

// `name` is `pattern` with a run of digits where the pattern has "%d".
bool matches(std::string_view pattern, std::string_view name) {
  const size_t hole = pattern.find("%d");
  if (hole == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, hole), tail = pattern.substr(hole + 2);
  if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
      name.substr(name.size() - tail.size()) != tail)
    return false;
  for (char c : name.substr(head.size(), name.size() - head.size() - tail.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

std::optional<hop::Size> pictureSize(const std::string& picture) {
  for (const KnownSize& k : kSizes)
    if (matches(k.picture, picture)) return hop::Size{k.width, k.height};
  return std::nullopt;
}

hop::Rect characterBox(const std::string& skeletonBaseName) {
  // The result popups' bunny is a small figure raised on its origin; every other one stands about
  // 400 x 770 on it.
  if (endsWith(skeletonBaseName, "Popup")) return {-58, 62, 116, 225};
  return {-200, 0, 400, 770};
}

void registerPictureSizes() {
  if (hop::Engine* e = hop::engine()) e->textures().setMissingSizes(pictureSize);
}

}  // namespace missing
