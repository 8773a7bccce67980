#pragma once
// Pictures by file name. The engine needs only a picture's size, read from the PNG header; the
// backend loads the pixels when it first draws one. A missing or unreadable picture gives a magenta
// placeholder (64 x 64, or the size its users said it has) and one log line per name.
//
// Pictures are let go once no node holds them (TextureRef) and nobody has asked for them for a
// second or two of frames, so a run's memory holds the pictures of what is on screen, not of
// everything it ever showed. The backend hears of each picture let go (setForget) and frees what
// it made for it. Names that failed to load are remembered for good, so each logs once.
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

  // Never nullptr. The pointer stays valid until the picture is let go: hold it in a TextureRef
  // to keep it beyond the frame, or ask again each frame.
  const Texture* get(const std::string& name);
  bool has(const std::string& name) const { return textures_.count(name) != 0; }
  // Adds or replaces a picture made in memory (text, effects): rgba holds w * h * 4 bytes. The
  // same pointer is returned for the same key; its version goes up on every replacement.
  const Texture* addGenerated(const std::string& key, int w, int h, std::vector<uint8_t> rgba);
  const Texture* placeholder() const { return placeholder_.get(); }
  // Forgets every picture that no node holds, at once.
  void clear();

  // Called once at the end of every frame: now and then lets go of the pictures nobody holds or
  // asked for since the last time.
  void collect();
  // Called for each picture let go, just before it goes.
  void setForget(std::function<void(const Texture&)> forget) { forget_ = std::move(forget); }
  std::size_t size() const { return textures_.size(); }

 private:
  void stamp(const Texture& t) const { t.lastAsked = epoch_; }
  // Lets go of the unheld pictures last asked for before epoch `before`.
  void drop(uint32_t before);

  const FileLookup* files_ = nullptr;
  std::function<void(const Texture&)> forget_;
  uint32_t epoch_ = 0;
  int framesToSweep_ = 0;
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
  std::unique_ptr<Texture> placeholder_;
  MissingSizes missingSizes_;
};

}  // namespace hop
