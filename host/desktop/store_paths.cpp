/*
 * Finds out whether a path given by the user leads to the store's SQLite file or one of its two
 * side files. Paths are resolved first and then compared, by text and by the file they lead to.
 */
#include "store_paths.h"

#include <filesystem>
#include <system_error>

#include "cut_input.h"

namespace fs = std::filesystem;

namespace {

// The path with every link and "." or ".." of its existing part resolved; as given when even
// that fails.
fs::path resolved(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? fs::path(path).lexically_normal() : p;
}

bool same(const fs::path& a, const fs::path& b) {
  // Equal paths match even before the file exists. Differing paths can be told to be one file only
  // when both exist; an error counts as no match.
  if (a == b) return true;
  std::error_code ec;
  return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec;  // hard links
}

}  // namespace

std::string clashWithStore(const std::string& store, const std::vector<std::pair<std::string, std::string>>& named) {
  if (store.empty()) return {};
  const fs::path files[] = {resolved(store), resolved(store + "-wal"), resolved(store + "-shm")};
  for (const auto& [what, path] : named) {
    if (path.empty() || path == "-") continue;
    const fs::path p = resolved(path);
    for (const fs::path& f : files)
      if (same(p, f))
        return what + ": '" + cutInput(path) + "' is the store's own file ('" + cutInput(f.string()) +
               "'); give another path";
  }
  return {};
}
