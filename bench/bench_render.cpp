// Drawing the game offscreen at 540 x 960 on its busiest screen: level 1 (room cleaning) in the
// middle of the floor-dust step, the floor tool in the hand and its dust flying. hop's whole frame (game
// logic, actions, particles, transforms, batching, SDL_RenderGeometry) is set against plain
// SDL_RenderGeometry calls that draw the very same triangles, captured from the game a moment
// before, in wall time and in the main thread's CPU time (the GL driver rasterises on threads of
// its own, which the wall time waits for and the CPU time leaves out). A survey of the other
// screens says how much each one draws and how long its frame takes both ways, the two sides
// taking turns frame by frame, and child processes measure the time from creating the backend and
// engine to the first frame shown.
#include <benchmark/benchmark.h>
#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/room_cleaning/view1.h"
#include "backends/sdl/sdl_renderer.h"
#include "bench_figures.h"
#include "game_on_sdl.h"
#include "hop/engine.h"
#include "hop/particle_system.h"
#include "hop/sdl_backend.h"
#include "hop/sprite.h"
#include "flow/level_table.h"
#include "flow/screen_table.h"

extern char** environ;

namespace {

using Batches = std::vector<hop::SdlRenderer::Batch>;

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 300;
constexpr int kRepetitions = 9;
constexpr int kStarts = 7;
// The finger goes round a loop of this many frames while the figures are taken.
constexpr int kLoopFrames = 120;
constexpr int kSurveyFrames = 120;
const std::string kMedian =
    "/iterations:" + std::to_string(kFrames) + "/repeats:" + std::to_string(kRepetitions) + "_median";

std::unique_ptr<GameOnSdl> g_game;
View1* g_view = nullptr;
int g_loopFrame = 0;
std::vector<Batches> g_captured;  // one loop of frames, as hop drew them

struct FrameSize {
  int quads = 0, calls = 0, textures = 0;
  double fill = 0;  // pixels covered by all triangles, in screens
};

FrameSize measure(const Batches& batches) {
  FrameSize s;
  std::set<SDL_Texture*> textures;
  double pixels = 0;
  for (const auto& b : batches) {
    s.quads += int(b.indices.size() / 6);
    textures.insert(b.texture);
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const SDL_FPoint p = b.vertices[size_t(b.indices[i])].position;
      const SDL_FPoint q = b.vertices[size_t(b.indices[i + 1])].position;
      const SDL_FPoint r = b.vertices[size_t(b.indices[i + 2])].position;
      pixels += std::abs(double(q.x - p.x) * (r.y - p.y) - double(r.x - p.x) * (q.y - p.y)) / 2;
    }
  }
  s.fill = pixels / (double(kWidth) * kHeight);
  s.calls = int(batches.size());
  s.textures = int(textures.size());
  return s;
}

Batches captureFrame() {
  Batches batches;
  g_game->renderer().setCapture(&batches);
  g_game->frames(1);
  g_game->renderer().setCapture(nullptr);
  return batches;
}

// Waits for the rasteriser to finish the frame, so that both sides pay for their pixels.
void finishFrame(SDL_Renderer* r) {
  uint8_t px[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
  benchmark::DoNotOptimize(px[0]);
}

// Draws a captured frame again with plain SDL calls and waits for its pixels.
void replay(const Batches& batches) {
  SDL_Renderer* r = g_game->backend().sdlRenderer();
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const auto& b : batches) {
    SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
    if (b.texture) {
      SDL_SetTextureBlendMode(b.texture, b.blend);
    } else {
      SDL_SetRenderDrawBlendMode(r, b.blend);
    }
    SDL_RenderGeometry(r, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size()));
  }
  SDL_RenderPresent(r);
  finishFrame(r);
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double wallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One side's frames: wall and main-thread CPU milliseconds of each.
struct Times {
  std::vector<double> wall, cpu;
  template <typename F>
  void time(F&& frame) {
    const double w0 = wallMs(), c0 = threadCpuMs();
    frame();
    cpu.push_back(threadCpuMs() - c0);
    wall.push_back(wallMs() - w0);
  }
};

struct Medians {
  double hopWall = 0, rawWall = 0, hopCpu = 0, rawCpu = 0;
};

// hop's whole frame (with `beforeFrame` first, a finger move say) and plain SDL drawing `batches`
// take turns for `frames` frames each, pixels finished every time, so that neither side gets the
// quieter moments of the machine.
Medians interleavedFrames(const Batches& batches, int frames, void (*beforeFrame)() = nullptr) {
  SDL_Renderer* r = g_game->backend().sdlRenderer();
  Times hop, raw;
  for (int i = 0; i < frames; ++i) {
    if (beforeFrame) beforeFrame();
    hop.time([&] {
      g_game->frames(1);
      finishFrame(r);
    });
    raw.time([&] { replay(batches); });
  }
  return {median(hop.wall), median(raw.wall), median(hop.cpu), median(raw.cpu)};
}

void printSurveyLine(const char* name, const FrameSize& s, const Medians& m) {
  std::printf("%-28s %6d %6d %9d %5.1fx %8.2f %8.2f %8.2f %8.2f\n", name, s.quads, s.calls, s.textures, s.fill,
              m.hopWall, m.rawWall, m.hopCpu, m.rawCpu);
}

// A screen's name as a figure name: letters and digits, the rest as '_'.
std::string figureName(const std::string& screen) {
  std::string out;
  for (char c : screen) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

std::vector<std::pair<std::string, Medians>> g_survey;

// --- level 1 in the middle of play -------------------------------------------------------------

hop::Vec2 onScreen(hop::Vec2 layerPoint) { return g_view->convertToWorldSpace(layerPoint); }

void settle() {
  g_game->frames(1);
  for (int i = 0; i < 5 * 60 && g_view->touchLocked; ++i) g_game->frames(1);
}

void putAway(hop::Sprite* item) {
  g_game->press(onScreen(item->position()));
  g_game->move(onScreen(g_view->dropMarker->position()));
  g_game->release(onScreen(g_view->dropMarker->position()));
  settle();
}

// The floor tool's working point sits this far from the finger.
constexpr hop::Vec2 kFloorToolOffset{-119, -327};

// The finger's point on its loop, in the level's space: the working point stays clear of every dust
// patch, so the dust keeps flying (it stops only when a patch is finished or the finger lifts) and
// the step never ends.
hop::Vec2 fingerOnLoop(int frame) {
  const double a = 2 * M_PI * double(frame % kLoopFrames) / kLoopFrames;
  return {float(560 + 70 * std::cos(a)), float(820 + 50 * std::sin(a))};
}

void moveFinger() { g_game->move(onScreen(fingerOnLoop(g_loopFrame++))); }

// Level 1 through its own touches: everything into the bucket and the dustbin, the floor tool
// picked up and rubbed on the first dust patch a little, then the finger on its loop.
bool startMidPlay() {
  g_game->replace(createLevelScene(1));
  g_view = dynamic_cast<View1*>(g_game->screen());
  if (!g_view) return false;
  settle();
  for (hop::Sprite* item : g_view->bucketItems) putAway(item);
  for (hop::Sprite* item : g_view->dustbinItems) putAway(item);
  if (g_view->taskStep != View1::kFloorDust) return false;
  g_game->press(onScreen(g_view->toolIcons[0]->position()));
  g_game->frames(1);
  const hop::Vec2 patch = g_view->floorDust[0]->position();
  for (int i = 0; i < 10; ++i) {
    g_game->move(onScreen(patch - kFloorToolOffset + hop::Vec2{(i % 2) ? 0.5f : -0.5f, 0}));
    g_game->frames(1);
  }
  for (int i = 0; i < 2 * kLoopFrames; ++i) {
    moveFinger();
    g_game->frames(1);
  }
  return g_view->toolActive[0] && g_view->dustParticles->isVisible();
}

// --- the survey ----------------------------------------------------------------------------------

void survey() {
  struct Candidate {
    const char* name;
    hop::Scene* (*create)();
  };
  const Candidate screens[] = {
      {"MainScreen", [] { return createScreen(Screen::MainScreen); }},
      {"CharSelection", [] { return createScreen(Screen::CharSelection); }},
      {"LevelScreen", [] { return createScreen(Screen::LevelScreen); }},
      {"LoadingScreen_Complete", [] { return createScreen(Screen::LoadingScreen_Complete); }},
      {"View1 (just opened)", [] { return createLevelScene(1); }},
  };
  std::printf("%-28s %6s %6s %9s %6s %8s %8s %8s %8s\n", "screen (after 3 s)", "quads", "calls", "textures",
              "fill", "hop ms", "raw ms", "hop cpu", "raw cpu");
  for (const Candidate& c : screens) {
    g_game->replace(c.create());
    g_game->advance(3);
    const Batches frame = captureFrame();
    const Medians m = interleavedFrames(frame, kSurveyFrames);
    printSurveyLine(c.name, measure(frame), m);
    g_survey.emplace_back(c.name, m);
  }
}

// --- the benchmarks ------------------------------------------------------------------------------

// The main thread's CPU milliseconds per frame of each repetition, by side.
std::vector<double> g_hopCpu, g_rawCpu;

void BM_HopView1MidPlay(benchmark::State& state) {
  SDL_Renderer* r = g_game->backend().sdlRenderer();
  long quads = 0;
  const double cpu0 = threadCpuMs();
  for (auto _ : state) {
    moveFinger();
    g_game->frames(1);
    finishFrame(r);
    quads += g_game->renderer().lastFrameCounts().triangles / 2;
  }
  const double cpu = (threadCpuMs() - cpu0) / double(state.iterations());
  g_hopCpu.push_back(cpu);
  state.counters["quads"] = double(quads) / double(state.iterations());
  state.counters["thread_cpu_ms"] = cpu;
}

void BM_RawSdlSameTriangles(benchmark::State& state) {
  size_t frame = 0;
  long quads = 0;
  const double cpu0 = threadCpuMs();
  for (auto _ : state) {
    const Batches& batches = g_captured[frame++ % g_captured.size()];
    replay(batches);
    for (const auto& b : batches) quads += long(b.indices.size() / 6);
  }
  const double cpu = (threadCpuMs() - cpu0) / double(state.iterations());
  g_rawCpu.push_back(cpu);
  state.counters["quads"] = double(quads) / double(state.iterations());
  state.counters["thread_cpu_ms"] = cpu;
}

BENCHMARK(BM_HopView1MidPlay)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlSameTriangles)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

// --- start to first frame ------------------------------------------------------------------------

// One start in this process: prints the seconds from creating the backend to the first frame shown.
int startOnce() {
  auto game = std::make_unique<GameOnSdl>(kWidth, kHeight);
  if (!game->ok()) return 1;
  std::printf("%.6f\n", game->backend().secondsToFirstFrame());
  return 0;
}

// Runs this program with --start-once in a fresh process; the seconds it printed, or -1.
double startInChild(const char* self) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char arg0[] = "bench_render";
  char arg1[] = "--start-once";
  char* args[] = {arg0, arg1, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t n = 0;
  while (spawned == 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
  close(fds[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atof(out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (argc > 1 && std::strcmp(argv[1], "--start-once") == 0) return startOnce();

  std::vector<double> starts;
  for (int i = 0; i < kStarts; ++i) {
    const double s = startInChild("/proc/self/exe");
    if (s >= 0) starts.push_back(s);
  }

  g_game = std::make_unique<GameOnSdl>(kWidth, kHeight);
  if (!g_game->ok()) {
    std::fprintf(stderr, "bench_render: the game could not start on SDL\n");
    return 1;
  }
  const std::string rendererName = g_game->backend().rendererName();
  survey();
  if (!startMidPlay()) {
    std::fprintf(stderr, "bench_render: level 1 did not reach the floor-dust step with the floor tool in hand\n");
    return 1;
  }
  for (int i = 0; i < kLoopFrames; ++i) {
    moveFinger();
    g_captured.push_back(captureFrame());
  }
  // BENCH_RENDER_SHOT=file.png keeps a picture of the frame being measured.
  if (const char* shot = std::getenv("BENCH_RENDER_SHOT")) g_game->backend().screenshot(shot);
  const Medians busy = interleavedFrames(g_captured.front(), kSurveyFrames, moveFinger);
  printSurveyLine("View1 (floor dust, tool)", measure(g_captured.front()), busy);
  std::printf("\n");
  g_survey.emplace_back("View1 floor dust", busy);

  hopbench::Recorder rec;
  hopbench::runInterleaved(argc, argv, rec);
  benchmark::Shutdown();

  int dirtLeft = 0;
  for (const hop::Sprite* patch : g_view->floorDust) dirtLeft += patch->opacity();
  const bool stillMidPlay = g_view->taskStep == View1::kFloorDust && g_view->toolActive[0];
  g_game.reset();

  const double hopMs = rec.time("BM_HopView1MidPlay" + kMedian);
  const double rawMs = rec.time("BM_RawSdlSameTriangles" + kMedian);
  std::printf("renderer %s, %d x %d, View1 mid-play (%s, dirt left %d), medians of %d x %d frames, %zu of %d starts\n",
              rendererName.c_str(), kWidth, kHeight, stillMidPlay ? "still rubbing" : "STEP CHANGED", dirtLeft,
              kRepetitions, kFrames, starts.size(), kStarts);
  const double hopCpu = median(g_hopCpu), rawCpu = median(g_rawCpu);
  if (hopMs > 0 && rawMs > 0) hopbench::figure("render_vs_raw_sdl", hopMs / rawMs, "x");
  if (hopCpu > 0 && rawCpu > 0) hopbench::figure("render_cpu_vs_raw_sdl", hopCpu / rawCpu, "x");
  if (hopMs > 0) hopbench::figure("render_frame_ms", hopMs, "ms");
  if (rawMs > 0) hopbench::figure("raw_sdl_frame_ms", rawMs, "ms");
  if (hopCpu > 0) hopbench::figure("render_frame_cpu_ms", hopCpu, "ms");
  if (rawCpu > 0) hopbench::figure("raw_sdl_frame_cpu_ms", rawCpu, "ms");
  double slowest = 0;
  for (const auto& [name, m] : g_survey) {
    hopbench::figure(("screen_frame_ms_" + figureName(name)).c_str(), m.hopWall, "ms");
    slowest = std::max(slowest, m.hopWall);
  }
  if (!g_survey.empty()) hopbench::figure("slowest_screen_frame_ms", slowest, "ms");
  if (!starts.empty()) hopbench::figure("start_to_first_frame", median(starts), "s");
  return 0;
}
