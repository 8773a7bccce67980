// The whole built-in autoplay, as a player starts it: bunny-care --autoplay through every level that
// is built, headless (game seconds per wall second, peak memory, start to first frame) and offscreen
// on the GL renderer (peak memory, how much it grew after the first frame, and how far the memory
// drifted between the level-complete screens of the first and the last level). Each run is a child
// process with a fresh store, so its memory is its own. BUNNY_CARE in the environment names another
// binary to measure (an older build, say).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_figures.h"

extern char** environ;

namespace {

constexpr int kRuns = 3;

struct RunResult {
  bool ok = false;
  double wallSeconds = 0, gameSeconds = 0;
  double peakMb = 0;
  // Resident set at the autoplay's first line, which it says before the first frame is drawn, and
  // at its "first frame shown" line, said in the frame after it (the software GL driver compiles
  // its drawing code at the first draw).
  double firstLineMb = 0, firstFrameMb = 0;
  // Resident set each time the level-complete screen's bar is full: the same screen after every
  // level, so any drift between them is memory kept from the levels played.
  std::vector<double> levelEndMb;
  double firstFrameSeconds = 0;  // from the start of the process to its first frame
};

// Resident set of a live process in MB; 0 when it cannot be read.
double residentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void removeStore(const std::string& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

RunResult runAutoplay(const char* mode) {
  static int n = 0;
  const std::string store = "/tmp/bench-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".sqlite";
  removeStore(store);
  const char* binary = std::getenv("BUNNY_CARE");
  std::vector<std::string> args = {binary && *binary ? binary : BUNNY_CARE_BIN, mode, "--autoplay", "--seed", "7", "--store", store};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  RunResult r;
  int out[2];
  if (::pipe(out) != 0) return r;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&files, out[0]);
  posix_spawn_file_actions_addclose(&files, out[1]);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    std::fprintf(stderr, "bench_autoplay: cannot start %s\n", argv[0]);
    return r;
  }
  // The autoplay says a line at its first frame, "first frame shown" at its second, and a line at
  // every step: "autoplay: T s: what".
  FILE* lines = ::fdopen(out[0], "r");
  char buf[1024];
  while (lines && std::fgets(buf, sizeof buf, lines)) {
    double t = 0;
    if (std::sscanf(buf, "autoplay: %lf s:", &t) != 1) continue;
    if (r.firstFrameSeconds == 0 && std::strstr(buf, "s: first frame shown"))
      r.firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.firstLineMb == 0) r.firstLineMb = residentMb(pid);
    if (r.firstFrameMb == 0 && std::strstr(buf, "s: first frame shown")) r.firstFrameMb = residentMb(pid);
    r.gameSeconds = t;
    if (std::strstr(buf, "level-complete screen: bar at 100 %")) r.levelEndMb.push_back(residentMb(pid));
  }
  if (lines) std::fclose(lines);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakMb = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  // The autoplay exits 0 only when it played what it was asked to (and 1 when it gave up).
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  removeStore(store);
  if (!r.ok) std::fprintf(stderr, "bench_autoplay: %s run did not play every level\n", mode);
  return r;
}

std::vector<RunResult> gHeadless, gOffscreen;

void BM_HeadlessAutoplay(benchmark::State& state) {
  for (auto _ : state) {
    RunResult r = runAutoplay("--headless");
    if (!r.ok) state.SkipWithError("the run did not play every level");
    state.SetIterationTime(r.wallSeconds);
    state.counters["game_x"] = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0;
    state.counters["peak_MB"] = r.peakMb;
    state.counters["first_frame_ms"] = r.firstFrameSeconds * 1000;
    gHeadless.push_back(r);
  }
}
BENCHMARK(BM_HeadlessAutoplay)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

// From the first level's end to the last one's; 0 with fewer than two.
double levelEndDrift(const RunResult& r) {
  return r.levelEndMb.size() < 2 ? 0 : r.levelEndMb.back() - r.levelEndMb.front();
}

void BM_OffscreenAutoplay(benchmark::State& state) {
  for (auto _ : state) {
    RunResult r = runAutoplay("--offscreen");
    if (!r.ok) state.SkipWithError("the run did not play every level");
    state.SetIterationTime(r.wallSeconds);
    state.counters["peak_MB"] = r.peakMb;
    state.counters["growth_MB"] = r.peakMb - r.firstFrameMb;
    state.counters["growth_from_first_line_MB"] = r.peakMb - r.firstLineMb;
    state.counters["drift_MB"] = levelEndDrift(r);
    gOffscreen.push_back(r);
  }
}
BENCHMARK(BM_OffscreenAutoplay)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);

// The median of the runs, with min and max beside it.
template <typename F>
void figures(const char* name, const std::vector<RunResult>& runs, F value, const char* unit) {
  std::vector<double> v;
  for (const RunResult& r : runs)
    if (r.ok) v.push_back(value(r));
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  hopbench::figure(name, v[v.size() / 2], unit);
  hopbench::figure((std::string(name) + "_min").c_str(), v.front(), unit);
  hopbench::figure((std::string(name) + "_max").c_str(), v.back(), unit);
}

}  // namespace

int main(int argc, char** argv) {
  hopbench::Recorder rec;
  hopbench::runInterleaved(argc, argv, rec);
  figures("headless_autoplay_game_seconds_per_wall_second", gHeadless,
          [](const RunResult& r) { return r.gameSeconds / r.wallSeconds; }, "x");
  figures("headless_autoplay_peak_memory", gHeadless, [](const RunResult& r) { return r.peakMb; }, "MB");
  figures("headless_start_to_first_frame", gHeadless,
          [](const RunResult& r) { return r.firstFrameSeconds * 1000; }, "ms");
  figures("offscreen_autoplay_peak_memory", gOffscreen, [](const RunResult& r) { return r.peakMb; }, "MB");
  figures("offscreen_autoplay_growth_after_first_frame", gOffscreen,
          [](const RunResult& r) { return r.peakMb - r.firstFrameMb; }, "MB");
  figures("offscreen_autoplay_growth_from_first_line", gOffscreen,
          [](const RunResult& r) { return r.peakMb - r.firstLineMb; }, "MB");
  figures("offscreen_autoplay_drift_between_level_ends", gOffscreen, levelEndDrift, "MB");
  return 0;
}
