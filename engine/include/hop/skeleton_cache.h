#pragma once
// Skeleton data shared by file: every skeleton made from the same NAME.json, NAME.atlas and scale
// uses one parsed copy. The copy is used only while both files are as they were when it was
// parsed: while their size and modification time stay the same nothing is read, and once either
// changes the files are read and compared again, so a file that changes is parsed again. Files
// that fail to load are remembered the same way: read, reported and refused once, until one of
// them changes; a missing file is reported once. One per Engine.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "hop/files.h"
#include "hop/skeleton_data.h"

namespace hop {

class SkeletonCache {
 public:
  explicit SkeletonCache(const FileLookup* files) : files_(files) {}

  // The data of jsonFile + atlasFile at `scale`; nullptr, with an error log line, when either file
  // is wrong or (the first time it is asked for) missing.
  std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                           float scale);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string jsonText, atlasText;
    std::optional<FileStamp> jsonStamp, atlasStamp;
    std::shared_ptr<const SkeletonData> data;
  };
  const FileLookup* files_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hop
