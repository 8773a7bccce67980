#pragma once
// Where the built pack and its manifest are, and small readers for the tests.

#include "manifest.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace assettest {

inline std::string packDir() { return HOP_ASSET_PACK; }
const assetgen::Manifest& manifest();
bool inPack(const std::string& name);
std::optional<std::string> readFile(const std::string& path);
// Width and height from a PNG's header, nullopt for anything that is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& path);
// The skeleton json of a base name in the pack (cached); throws when it is missing or broken.
const nlohmann::json& skeleton(const std::string& base);
// A list of faults for a failure message, one an indented line.
inline std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "\n  " + x;
  return s;
}

}  // namespace assettest
