/*
 * Starts a program with its own argument list and a filtered environment, waits for it to end and
 * returns its exit code and captured output. The child's stdout and stderr go to two files in a
 * temporary folder that lasts as long as the call, and are read back after the child has ended.
 * The trace lookup then works on that stored text, so it can be repeated with different kinds.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool dropped(const char* entry) {
  // The "=" makes the prefix match a whole variable name: "DISPLAY=:0" is dropped, "DISPLAY_X=1"
  // stays.
  for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="})
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  return false;
}

}  // namespace

std::vector<nlohmann::json> CliRun::trace(const std::string& kind) const {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, a line that is not JSON gives a discarded value, which fails
    // is_object() and is skipped.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && (kind.empty() || j.value("kind", "") == kind)) lines.push_back(std::move(j));
  }
  return lines;
}

CliRun runCli(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> argv{BUNNY_CARE_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, extraEnv);
}

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // For "/bin::/usr/bin", start goes 0, 5, 6, then 15, past the size of 14; the empty entry at 5
  // is skipped.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

CliRun runProgram(const std::vector<std::string>& program, const std::vector<std::string>& extraEnv) {
  TempDir io;
  const std::string outPath = io.file("out"), errPath = io.file("err");
  std::vector<std::string> argStore = program;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (!dropped(*e)) envStore.emplace_back(*e);
  envStore.emplace_back("SDL_AUDIODRIVER=dummy");
  envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
  // Pointers are taken only once envStore is complete, because growing the vector could move its
  // strings.
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files, unlike pipes, cannot fill up and block the child while waitpid holds this process.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  CliRun run;
  pid_t pid = 0;
  // If the spawn fails, exitCode keeps its initial -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 reports 137, as in a shell.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "bunnycare-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
  const std::string path = file(name);
  // The temporary stream closes at the end of this statement, before the caller gets the path.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return {0, 0};
  // PNG stores numbers high byte first: 00 00 01 68 gives 256 + 104 = 360.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}
