#include "hop/texture_cache.h"

#include "hop/files.h"
#include "hop/log.h"

namespace hop {

namespace {
constexpr int kPlaceholderSize = 64;
// Frames between two looks for pictures to let go. An unheld picture goes one or two of these
// after it was last asked for: long enough that a counter coming back to a value it just showed,
// or a particle effect between two bursts, finds its picture still there.
constexpr int kSweepFrames = 60;
}  // namespace

TextureCache::TextureCache(const FileLookup* files) : files_(files) {
  placeholder_ = std::make_unique<Texture>();
  placeholder_->key = "<missing>";
  placeholder_->width = placeholder_->height = kPlaceholderSize;
  placeholder_->missing = true;
  placeholder_->rgba.resize(kPlaceholderSize * kPlaceholderSize * 4);
  for (std::size_t i = 0; i < placeholder_->rgba.size(); i += 4) {
    placeholder_->rgba[i] = 255;
    placeholder_->rgba[i + 1] = 0;
    placeholder_->rgba[i + 2] = 255;
    placeholder_->rgba[i + 3] = 255;
  }
  placeholder_->version = 1;
}

TextureCache::~TextureCache() = default;

const Texture* TextureCache::get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) {
    if (!it->second) return placeholder_.get();
    stamp(*it->second);
    return it->second.get();
  }
  std::optional<std::string> path = files_ ? files_->resolve(name) : std::optional<std::string>{};
  std::optional<Size> size = path ? FileLookup::pngSize(*path) : std::nullopt;
  if (!size || size->width <= 0 || size->height <= 0) {
    log(LogLevel::warning, (path ? "picture is not a readable PNG: " : "picture not found: ") + name);
    // Remembered, so the line is written once.
    std::optional<Size> expected = missingSizes_ ? missingSizes_(name) : std::nullopt;
    if (!expected || expected->width < 1 || expected->height < 1) {
      textures_.emplace(name, nullptr);
      return placeholder_.get();
    }
    auto t = std::make_unique<Texture>();
    t->key = name;
    t->width = static_cast<int>(expected->width);
    t->height = static_cast<int>(expected->height);
    t->missing = true;
    const Texture* out = t.get();
    textures_.emplace(name, std::move(t));
    return out;
  }
  auto t = std::make_unique<Texture>();
  t->key = name;
  t->path = *path;
  t->width = static_cast<int>(size->width);
  t->height = static_cast<int>(size->height);
  stamp(*t);
  const Texture* out = t.get();
  textures_.emplace(name, std::move(t));
  return out;
}

const Texture* TextureCache::addGenerated(const std::string& key, int w, int h,
                                          std::vector<uint8_t> rgba) {
  auto& slot = textures_[key];
  if (!slot) slot = std::make_unique<Texture>();
  slot->key = key;
  slot->path.clear();
  slot->width = w;
  slot->height = h;
  slot->missing = false;
  slot->rgba = std::move(rgba);
  slot->rgba.resize(static_cast<std::size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4);
  ++slot->version;
  stamp(*slot);
  return slot.get();
}

void TextureCache::clear() { drop(epoch_ + 1); }

void TextureCache::collect() {
  if (++framesToSweep_ < kSweepFrames) return;
  framesToSweep_ = 0;
  ++epoch_;
  // Asked for in the period that just ended or later: kept.
  drop(epoch_ - 1);
}

void TextureCache::drop(uint32_t before) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const Texture* t = it->second.get();
    // A missing picture stays, so that its name keeps to the one log line.
    if (t && !t->missing && t->holders <= 0 && t->lastAsked < before) {
      if (forget_) forget_(*t);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hop
