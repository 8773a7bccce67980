#pragma once
// Finds data files by name under the asset root (and extra search folders).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "hop/math.h"

namespace hop {

// What a data file looked like on disk, taken without reading it: a loader that keeps what it made
// of a file (or that the file was broken) sees from this whether the file has changed since.
struct FileStamp {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const FileStamp&) const = default;
};

class FileLookup {
 public:
  explicit FileLookup(std::string root = ".");

  void setRoot(std::string root);
  const std::string& root() const { return root_; }

  // Adds a folder searched after the root and the folders added before it; a relative folder is
  // taken relative to the root.
  void addSearchPath(std::string folder);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // The full path of an existing regular file called `name` under the root or a search folder.
  // Names are relative and may contain subfolders ("fonts/Marker Felt.ttf"); an empty or absolute
  // name, or one with a ".." component, is rejected (nullopt), as is a name that is missing.
  std::optional<std::string> resolve(std::string_view name) const;

  // The stamp of the file `name` resolves to; nullopt when it is missing or cannot be looked at.
  std::optional<FileStamp> stamp(std::string_view name) const;

  // The whole content of the file `name` resolves to; nullopt when missing or unreadable.
  std::optional<std::string> readFile(std::string_view name) const;

  // Width and height in pixels from a PNG file's signature and IHDR chunk (reads 24 bytes);
  // nullopt when the file is missing, short, or not a PNG.
  static std::optional<Size> pngSize(const std::string& path);

  // True for a name resolve() would consider (relative, no "..", not empty).
  static bool isSafeName(std::string_view name);

  // Loaders call this when `name` turned out missing: true the first time for that name, so a
  // file asked for again and again is reported in one log line.
  bool firstMiss(std::string_view name) const { return missed_.emplace(name).second; }

 private:
  std::string root_;
  std::vector<std::string> searchPaths_;
  mutable std::unordered_set<std::string> missed_;
};

}  // namespace hop
