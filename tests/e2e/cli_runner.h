#pragma once
// Runs the real bunny-care binary the way a user or CI would: no shell, no display (DISPLAY,
// WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed from its environment), SDL's dummy audio.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct CliRun {
  int exitCode = -1;
  std::string out, err;

  // The stdout lines that parse as JSON objects of that kind (all of them for "").
  std::vector<nlohmann::json> trace(const std::string& kind = "") const;
};

// extraEnv: "NAME=value" entries added to the child's environment.
CliRun runCli(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});
// The same for another program: argv[0] is its path.
CliRun runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
// The program's path from PATH; empty when it is not there.
std::string findOnPath(const std::string& name);

// A fresh folder under the temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes text to the file `name` in this folder; its path.
  std::string write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path);
