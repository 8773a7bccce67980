// The game's code against the pack: every data file it names, and every skeleton animation
// and slot it asks for, must be there. Game code arrives bit by bit; with none, nothing is
// asked and the tests pass.

#include "pack.h"
#include "source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace assettest {
namespace {

struct Source {
  std::string path;  // relative to the source root
  std::vector<Literal> literals;
};

std::vector<Source> gameSources() {
  std::vector<Source> out;
  fs::path root = fs::path(HOP_SOURCE_ROOT) / "game";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return out;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
    auto ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    if (auto text = readFile(f.string())) out.push_back({fs::relative(f, HOP_SOURCE_ROOT).string(), scanSource(*text)});
  return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFileName(const std::string& s) {
  for (const char* ext : {".png", ".mp3", ".plist", ".ttf", ".TTF"})
    if (endsWith(s, ext) && s.size() > std::string(ext).size()) return true;
  return false;
}

bool isSkeletonBase(const std::string& s) { return s.rfind("KX280721_B_", 0) == 0 && !isFileName(s); }

// Expands a printf pattern (one or two %d) over the values the manifest records for it.
std::vector<std::string> expand(const std::string& pattern, const std::vector<std::pair<int, int>>& values) {
  std::vector<std::string> out;
  for (auto [a, b] : values) out.push_back(assetgen::formatPattern(pattern, a, b));
  return out;
}

std::string where(const Source& s, const Literal& l) { return s.path + ":" + std::to_string(l.line) + ": "; }

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "\n  " + x;
  return s;
}

TEST(GameNames, EveryDataFileTheGameNamesIsInThePack) {
  std::vector<std::string> missing;
  for (const auto& src : gameSources())
    for (const auto& lit : src.literals) {
      if (!isFileName(lit.text) || lit.text.find("%s") != std::string::npos) continue;
      if (assetgen::countDirectives(lit.text) == 0) {
        if (!inPack(lit.text)) missing.push_back(where(src, lit) + lit.text);
        continue;
      }
      auto values = manifest().patternValues(lit.text);
      if (values.empty()) {
        missing.push_back(where(src, lit) + lit.text + " (a pattern the manifest gives no range for)");
        continue;
      }
      for (const auto& name : expand(lit.text, values))
        if (!inPack(name)) missing.push_back(where(src, lit) + name);
    }
  EXPECT_TRUE(missing.empty()) << "named by the game, missing from the pack:" << joined(missing);
}

TEST(GameNames, EverySkeletonHoldsWhatTheGameAsksOfIt) {
  auto families = manifest().families();
  // The family a base-name literal belongs to, or null.
  auto familyOf = [&](const std::string& lit) -> const assetgen::Family* {
    for (const auto& f : families)
      if (lit == f.base || std::count(f.bases.begin(), f.bases.end(), lit)) return &f;
    return nullptr;
  };
  auto holds = [](const assetgen::Family& f, const std::string& name) {
    for (const auto& base : f.bases) {
      const auto& j = skeleton(base);
      bool slot = std::any_of(j["slots"].begin(), j["slots"].end(), [&](const auto& s) { return s["name"] == name; });
      if (!slot && !j["animations"].contains(name)) return false;
    }
    return true;
  };
  std::vector<std::string> missing;
  for (const auto& src : gameSources()) {
    std::vector<const assetgen::Family*> mentioned;
    for (const auto& lit : src.literals) {
      if (!isSkeletonBase(lit.text)) continue;
      const auto* f = familyOf(lit.text);
      if (!f) {
        missing.push_back(where(src, lit) + "skeleton " + lit.text + " (no such family in the manifest)");
        continue;
      }
      if (std::find(mentioned.begin(), mentioned.end(), f) == mentioned.end()) mentioned.push_back(f);
    }
    // A name asked in a file must be in every skeleton of one of the families the file
    // names; a file that names none may ask of any family.
    std::vector<const assetgen::Family*> candidates = mentioned;
    if (candidates.empty())
      for (const auto& f : families) candidates.push_back(&f);
    for (const auto& lit : src.literals) {
      if (lit.call.empty() || lit.text.empty() || isFileName(lit.text) || isSkeletonBase(lit.text)) continue;
      if (lit.text.find("%s") != std::string::npos) continue;
      std::vector<std::string> names{lit.text};
      if (assetgen::countDirectives(lit.text) > 0) {
        names.clear();
        for (const auto* f : candidates)
          if (auto it = f->slotPatterns.find(lit.text); it != f->slotPatterns.end())
            for (int v : it->second.values()) names.push_back(assetgen::formatPattern(lit.text, v));
        if (names.empty()) {
          missing.push_back(where(src, lit) + lit.text + " (a pattern the manifest gives no range for)");
          continue;
        }
      }
      for (const auto& name : names) {
        bool found = std::any_of(candidates.begin(), candidates.end(), [&](const auto* f) { return holds(*f, name); });
        if (!found) {
          std::string fams;
          for (const auto* f : candidates) fams += (fams.empty() ? "" : ", ") + f->base;
          missing.push_back(where(src, lit) + lit.call + " \"" + name + "\" is in no skeleton of " + fams);
        }
      }
    }
  }
  EXPECT_TRUE(missing.empty()) << "asked by the game, missing from the skeletons:" << joined(missing);
}

}  // namespace
}  // namespace assettest
