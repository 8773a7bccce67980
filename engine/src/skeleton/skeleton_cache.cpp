#include "hop/skeleton_cache.h"

#include <cstring>

#include "hop/files.h"
#include "hop/log.h"

namespace hop {

std::shared_ptr<const SkeletonData> SkeletonCache::load(const std::string& jsonFile,
                                                        const std::string& atlasFile, float scale) {
  // The scale's bits are part of the key, so 0.5 and 0.50000006 are two entries.
  uint32_t scaleBits = 0;
  std::memcpy(&scaleBits, &scale, sizeof scaleBits);
  std::string key = jsonFile;
  key += '\0';
  key += atlasFile;
  key += '\0';
  key += std::to_string(scaleBits);
  auto it = entries_.find(key);
  std::optional<FileStamp> jsonStamp = files_ ? files_->stamp(jsonFile) : std::nullopt;
  std::optional<FileStamp> atlasStamp = files_ ? files_->stamp(atlasFile) : std::nullopt;
  if (it != entries_.end() && jsonStamp && atlasStamp && it->second.jsonStamp == jsonStamp &&
      it->second.atlasStamp == atlasStamp) {
    return it->second.data;
  }

  auto json = files_ ? files_->readFile(jsonFile) : std::nullopt;
  auto atlas = files_ ? files_->readFile(atlasFile) : std::nullopt;
  // Each missing file is reported once, however often a screen asks for it.
  auto reportMissing = [this](const std::string& file) {
    if (!files_ || files_->firstMiss(file)) log(LogLevel::error, "skeleton " + file + ": file not found or unreadable");
  };
  if (!json) reportMissing(jsonFile);
  if (!atlas) reportMissing(atlasFile);
  if (!json || !atlas) return nullptr;
  if (it != entries_.end() && it->second.jsonText == *json && it->second.atlasText == *atlas) {
    it->second.jsonStamp = std::move(jsonStamp);  // touched, not changed
    it->second.atlasStamp = std::move(atlasStamp);
    return it->second.data;
  }
  auto loaded = loadSkeleton(*json, jsonFile, *atlas, atlasFile, scale);
  if (!loaded) {
    log(LogLevel::error, "skeleton " + loaded.error());
    // Remembered as it is on disk, without its text: asked for again, it is refused without being
    // read until one of its files changes.
    entries_[key] = Entry{{}, {}, std::move(jsonStamp), std::move(atlasStamp), nullptr};
    return nullptr;
  }
  auto data = std::make_shared<const SkeletonData>(std::move(loaded.value()));
  entries_[key] = Entry{std::move(*json), std::move(*atlas), std::move(jsonStamp), std::move(atlasStamp), data};
  return data;
}

}  // namespace hop
