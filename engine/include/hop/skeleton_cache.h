#pragma once
// Skeleton data shared by file: every skeleton made from the same NAME.json, NAME.atlas and scale
// uses one parsed copy. The files are still read each time and the copy is used only while both
// read the same as when it was parsed, so a file that changes is parsed again. Files that fail to
// load are not kept: a broken file logs why on each try, as the first one did; a missing file is
// reported once. One per Engine.
#include <memory>
#include <string>
#include <unordered_map>

#include "hop/skeleton_data.h"

namespace hop {

class FileLookup;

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
    std::shared_ptr<const SkeletonData> data;
  };
  const FileLookup* files_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hop
