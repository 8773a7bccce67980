// The game's code against the pack: every data file it names, and every skeleton animation
// and slot it asks for, must be there. Game code arrives bit by bit; with none, nothing is
// asked and the tests pass.

#include "pack.h"
#include "source_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace assettest {
namespace {

struct Source {
  std::string path;  // relative to the source root
  std::vector<Literal> literals;
  bool callsSkeletons = false;  // the text calls one of the skeleton operations
};

Source makeSource(const std::string& path, const std::string& text) {
  Source s{path, scanSource(text), false};
  for (const auto& call : skeletonCalls())
    for (size_t at = text.find(call); at != std::string::npos && !s.callsSkeletons; at = text.find(call, at + 1)) {
      size_t after = text.find_first_not_of(" \t", at + call.size());
      bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
      s.callsSkeletons = wordStart && after != std::string::npos && text[after] == '(';
    }
  return s;
}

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
    if (auto text = readFile(f.string())) out.push_back(makeSource(fs::relative(f, HOP_SOURCE_ROOT).string(), *text));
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

// Data files named by the sources that the pack lacks, as "file:line: name".
std::vector<std::string> missingFiles(const std::vector<Source>& sources) {
  std::vector<std::string> missing;
  for (const auto& src : sources)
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
  return missing;
}

// Skeleton animations and slots asked by the sources that the pack's skeletons lack.
std::vector<std::string> missingSkeletonNames(const std::vector<Source>& sources) {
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
  for (const auto& src : sources) {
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
    // Names asked of a skeleton: string arguments of the skeleton calls and, in a file that
    // uses skeletons, the members of initializer lists made only of name-like strings
    // (the animation lists and slot patterns the screens loop over).
    bool usesSkeletons = !mentioned.empty() || src.callsSkeletons;
    auto nameLike = [](const std::string& t) {
      return !t.empty() && std::isalpha(static_cast<unsigned char>(t[0])) &&
             std::all_of(t.begin(), t.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '%'; });
    };
    std::map<int, bool> namesOnly;
    for (const auto& lit : src.literals)
      if (lit.list >= 0) {
        bool ok = nameLike(lit.text) && !isSkeletonBase(lit.text);
        auto [it, fresh] = namesOnly.emplace(lit.list, ok);
        if (!fresh) it->second = it->second && ok;
      }
    auto asked = [&](const Literal& lit) {
      if (!lit.call.empty()) return true;
      return usesSkeletons && lit.list >= 0 && namesOnly[lit.list];
    };
    // A name asked in a file must be in every skeleton of one of the families the file
    // names; a file that names none may ask of any family.
    std::vector<const assetgen::Family*> candidates = mentioned;
    if (candidates.empty())
      for (const auto& f : families) candidates.push_back(&f);
    for (const auto& lit : src.literals) {
      if (!asked(lit) || lit.text.empty() || isFileName(lit.text) || isSkeletonBase(lit.text)) continue;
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
          missing.push_back(where(src, lit) + (lit.call.empty() ? "listed" : lit.call) + " \"" + name + "\" is in no skeleton of " + fams);
        }
      }
    }
  }
  return missing;
}

TEST(GameNames, EveryDataFileTheGameNamesIsInThePack) {
  auto missing = missingFiles(gameSources());
  EXPECT_TRUE(missing.empty()) << "named by the game, missing from the pack:" << joined(missing);
}

TEST(GameNames, EverySkeletonHoldsWhatTheGameAsksOfIt) {
  auto missing = missingSkeletonNames(gameSources());
  EXPECT_TRUE(missing.empty()) << "asked by the game, missing from the skeletons:" << joined(missing);
}

// The checks report exactly the names a screen asks for that the pack does not have.
TEST(GameNames, ReportMissingNamesWithTheirPlace) {
  Source runner = makeSource("game/minigames/x.cpp", R"src(
auto* c = Gen.GetSkeletonAnimation(this, 0.7f, rig::format("KX280721_B_%d_b", n), {377, 9}, "Idle");
c->setAnimation(1, "Run", true);
c->setAnimation(1, "Fly", true);
play("ZNV_280721_Mini1Jumpsound.mp3"); play("Nope.mp3"); pic("ZNV_280721_Mini2BGAni%d.png"); pic("X%d.png");
)src");
  Source rig = makeSource("game/toolkit/r.cpp", R"src(
void hide(SkeletonNode* s) { for (const char* p : {"Leaf_%d", "Wing_%d"}) hideSlot(s, fmt(p, 1)); }
const std::vector<std::string> names = {"Laugh_1", "Dance_9"};
const std::vector<std::string> words = {"hello world", "Dance_8"};
)src");
  EXPECT_EQ(missingFiles({runner}), (std::vector<std::string>{
                                        "game/minigames/x.cpp:5: Nope.mp3",
                                        "game/minigames/x.cpp:5: X%d.png (a pattern the manifest gives no range for)"}));
  EXPECT_EQ(missingSkeletonNames({runner, rig}),
            (std::vector<std::string>{
                "game/minigames/x.cpp:4: setAnimation \"Fly\" is in no skeleton of KX280721_B_%d_b",
                "game/toolkit/r.cpp:2: Wing_%d (a pattern the manifest gives no range for)",
                "game/toolkit/r.cpp:3: listed \"Dance_9\" is in no skeleton of KX280721_B_%d, KX280721_B_%d_dress_up, "
                "KX280721_B_%d_b, KX280721_B_%dPopup"}));
}

}  // namespace
}  // namespace assettest
