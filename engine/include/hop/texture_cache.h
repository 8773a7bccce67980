#pragma once
// Pictures by file name. The engine needs only a picture's size, read from the PNG header; the
// backend loads the pixels when it first draws one. A missing or unreadable picture gives a magenta
// placeholder (64 x 64, or the size its users said it has) and one log line per name.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hop/renderer.h"

namespace hop {

class FileLookup;

class TextureCache {
 public:
  explicit TextureCache(const FileLookup* files = nullptr);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void setFileLookup(const FileLookup* files) { files_ = files; }
  // The size a missing picture takes when the game knows it (the layout it was made for), so that
  // hit areas and positions taken from it stay what they would be; a picture the function gives no
  // size for is 64 x 64.
  using MissingSizes = std::function<std::optional<Size>(const std::string& name)>;
  void setMissingSizes(MissingSizes sizes) { missingSizes_ = std::move(sizes); }

  // Never nullptr; the pointer stays valid as long as the cache.
  const Texture* get(const std::string& name);
  bool has(const std::string& name) const { return textures_.count(name) != 0; }
  // Adds or replaces a picture made in memory (text, effects): rgba holds w * h * 4 bytes. The
  // same pointer is returned for the same key; its version goes up on every replacement.
  const Texture* addGenerated(const std::string& key, int w, int h, std::vector<uint8_t> rgba);
  const Texture* placeholder() const { return placeholder_.get(); }
  // Forgets every picture (for backends that drop their GPU resources).
  void clear();

 private:
  const FileLookup* files_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
  std::unique_ptr<Texture> placeholder_;
  MissingSizes missingSizes_;
};

}  // namespace hop
