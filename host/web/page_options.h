#pragma once
// The page's address settings are the command line's options by the same names:
//   index.html?autoplay=1-9&seed=7&ads=none&parent-gate=off&stats&hitboxes&trace
// They are turned into the words of a command line and read by the desktop's own parser, so the
// two agree on every name, value and message. What the page decides itself (where the store and
// the pictures are, the window, no headless run) is not a setting of the page.
#include <string>
#include <vector>

#include "options.h"

// Folders of the page's file system: the store (kept in the browser's IndexedDB) and the pack.
inline constexpr const char* kPageStoreFolder = "/store";
inline constexpr const char* kPageStorePath = "/store/store.sqlite";
inline constexpr const char* kPageAssetsDir = "/assets";

struct PageOptions {
  Options options;
  std::string error;  // non-empty: the address is wrong and the game does not start
  bool help = false;  // ?help: the page lists its settings instead
};

// `query` is the address's search part, with or without its leading '?'. Each setting is
// name[=value], percent-escapes and '+' decoded; a setting that takes no value may still say
// =1/on/true (given) or =0/off/false (left out).
std::vector<std::string> argsFromQuery(const std::string& query, std::string* error);

// The whole of it: the words, the desktop parser, then what the page fixes.
PageOptions readPageOptions(const std::string& query);

// The page's own list of its settings (for ?help and under a message about a wrong one).
const char* pageUsageText();
