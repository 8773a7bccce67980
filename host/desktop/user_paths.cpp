/*
 * Works out default places from the environment and the file system: the store's path from
 * XDG_DATA_HOME or the home folder, and the asset folder from a compiled-in path or the
 * executable's own location. Failure shows as false or an empty string, and the error text is
 * written only when the caller passes a pointer for it.
 */
#include "user_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "cut_input.h"

namespace fs = std::filesystem;

namespace {

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Reached when HOME is unset or empty; the password entry of the real user id is asked instead.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

bool makeParentFolder(const std::string& file, std::string* error) {
  const fs::path parent = fs::path(file).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  // The result is ignored because it is also false for a folder that already exists; ec and a
  // fresh look at the path decide.
  fs::create_directories(parent, ec);
  if (ec || !isDir(parent)) {
    if (error) *error = "cannot create the folder " + cutInput(parent.string()) + ": " + ec.message();
    return false;
  }
  return true;
}

std::string defaultStorePath(std::string* error) {
  fs::path base;
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const std::string home = homeFolder();
    if (home.empty()) {
      if (error) *error = "no home folder to keep the store in; give one with --store PATH";
      return {};
    }
    base = fs::path(home) / ".local" / "share";
  }
  const std::string path = (base / "bunny-care" / "store.sqlite").string();
  if (!makeParentFolder(path, error)) return {};
  return path;
}

std::string defaultAssetsDir() {
#ifdef BUNNY_ASSET_DIR
  if (isDir(BUNNY_ASSET_DIR)) return BUNNY_ASSET_DIR;
#endif
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /opt/x/bin/app this is /opt/x/bin/../assets, which weakly_canonical turns into
    // /opt/x/assets.
    const fs::path beside = exe.parent_path() / ".." / "assets";
    if (isDir(beside)) return fs::weakly_canonical(beside, ec).string();
  }
  return {};
}
