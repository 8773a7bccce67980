// fit_sheet: pictures of the moments at which the game aims a tool at the bunny, taken from the
// game itself (offscreen runs of the built-in player), one labelled sheet per character.
//
//   fit_sheet --game build/bin/bunny-care --out build/fit-sheet [--characters 1,2,3]
//
// For each character it plays levels 2, 4, 5 and 6 once to learn when each moment comes (from
// the trace: an animation set, a sound played), then plays them again with a script that takes a
// screenshot at those times; level 8 the same way, finding from dumps of the scene a hole half-way
// down the runner's lane. The runs are seeded, so the second run repeats the first. The pictures
// go to OUT/cN/, the sheets to OUT/fit-sheet-N.png.

#include "paint.h"

#include <cairo.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Options {
  std::string game, out;
  std::vector<int> characters{1, 2, 3};
};

// Runs the game offscreen with these arguments; its output goes to log.
bool play(const Options& o, std::vector<std::string> args, const std::string& log) {
  args.insert(args.begin(), {o.game, "--offscreen", "--seed", "7"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<json> readTrace(const std::string& path) {
  std::vector<json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

// The script's clock is the host's: where the trace gives a host time ("at") beside the game's
// ("t"), a moment of game time t is taken at t plus the host's lead so far.
double hostTime(const std::vector<json>& trace, double t) {
  double lead = 0;
  for (const json& j : trace) {
    if (!j.is_object() || j.value("t", 0.0) > t) break;
    if (j.contains("at")) lead = std::max(lead, j["at"].get<double>() - j["t"].get<double>());
  }
  return t + lead;
}

struct Moment {
  std::string label;
  double t = -1;  // game seconds, < 0 when it never came
};

// Times in the trace: the start of a screen, the k-th line after `from` that matches.
double screenStart(const std::vector<json>& trace, const std::string& screen) {
  for (const json& j : trace)
    if (j.value("kind", "") == "scene" && j.value("screen", "") == screen) return j["t"];
  return -1;
}
double nth(const std::vector<json>& trace, double from, int k, const std::function<bool(const json&)>& match) {
  if (from < 0) return -1;
  for (const json& j : trace)
    if (j.is_object() && j.value("t", 0.0) >= from && match(j) && --k == 0) return j["t"];
  return -1;
}
std::function<bool(const json&)> sound(const std::string& file) {
  return [file](const json& j) { return j.value("kind", "") == "sound" && j.value("op", "") == "play" && j.value("file", "") == file; };
}
std::function<bool(const json&)> anim(const std::string& prefix, const std::string& op = "set") {
  return [prefix, op](const json& j) {
    return j.value("kind", "") == "anim" && j.value("op", "") == op && j.value("name", "").rfind(prefix, 0) == 0;
  };
}
double plus(double t, double d) { return t < 0 ? -1 : t + d; }

std::vector<Moment> careMoments(const std::vector<json>& tr) {
  const double bath = screenStart(tr, "View2"), food = screenStart(tr, "View4"), doctor = screenStart(tr, "View5"),
               dress = screenStart(tr, "View6");
  const auto cream = sound("ZNV_280721_V2TubeCreamSFX.mp3");
  const auto pluck = sound("Sound_MuteSFX.mp3");
  return {
      {"bath: the tube on the head", nth(tr, bath, 1, anim("Idle_eb_bath_eyr", "add"))},
      {"bath: cream blobs 1 to 3", plus(nth(tr, bath, 3, cream), 0.1)},
      {"bath: all six blobs", plus(nth(tr, bath, 6, cream), 0.1)},
      {"bath: the foam, shower on", plus(nth(tr, bath, 1, sound("ZNV_280721_V2ShowerSFX.mp3")), 0.2)},
      {"feeding: the food reaching the mouth", plus(nth(tr, food, 1, anim("Eating_idle_")), -0.1)},
      {"feeding: eating it there", plus(nth(tr, food, 1, anim("Eating_idle_")), 0.3)},
      {"doctor: the tweezers' tip on spike 1", nth(tr, doctor, 1, pluck)},
      {"doctor: the tweezers' tip on leaf 2", nth(tr, doctor, 9, pluck)},
      {"doctor: the bones on the x-ray", plus(nth(tr, doctor, 4, sound("Other button.mp3")), 0.1)},
      {"doctor: ointment on wound 1", nth(tr, doctor, 1, cream)},
      {"doctor: the thermometer", plus(nth(tr, doctor, 1, anim("Thermometer")), 0.8)},
      {"doctor: the tablet", plus(nth(tr, doctor, 1, anim("Medicin")), 0.5)},
      {"doctor: the glass of water", plus(nth(tr, doctor, 1, anim("Water_drink")), 1.0)},
      {"dress-up: dress, shoes, glasses", plus(nth(tr, dress, 1, [](const json& j) {
         return j.value("kind", "") == "scene" && j.value("screen", "") == "LoadingScreen_Complete";
       }), -0.6)},
  };
}

// From dumps of level 8: a frame where a hole is half-way down the runner's own lane.
double holeHalfWay(const std::vector<json>& trace, const std::string& runner) {
  double t = -1, runnerX = 0;
  bool hole = false;
  for (const json& j : trace) {
    if (!j.is_object() || j.value("kind", "") != "dump") continue;
    if (j["t"].get<double>() != t) {
      if (hole) return t;
      t = j["t"];
      hole = false;
    }
    if (j.value("picture", "") == runner) runnerX = j["x"];
    if (j.value("picture", "") == "ZNV_280721_Mini2Hall1.png" && j.value("visible", false)) {
      const double x = j["x"], y = j["y"];
      if (std::abs(x - runnerX) < 80 && y > 280 && y < 440 && j["scale"][0].get<double>() < 0.99) hole = true;
    }
  }
  return -1;
}

void writeScript(const std::string& path, const std::vector<json>& trace, const std::vector<Moment>& moments,
                 const std::string& dir, double quitAt) {
  std::ofstream s(path);
  for (size_t i = 0; i < moments.size(); ++i)
    if (moments[i].t >= 0) s << "at " << hostTime(trace, moments[i].t) << " screenshot \"" << dir << "/" << i << ".png\"\n";
  s << "at " << quitAt << " quit\n";
}

// One sheet: the pictures in rows of four at half size, each with its label.
bool writeSheet(const std::string& file, const std::string& title, const std::vector<Moment>& moments, const std::string& dir) {
  constexpr int kCols = 4, kW = 270, kH = 480, kLabel = 34, kPad = 16, kTitle = 44;
  const int rows = (static_cast<int>(moments.size()) + kCols - 1) / kCols;
  const int W = kPad + kCols * (kW + kPad), H = kTitle + kPad + rows * (kH + kLabel + kPad);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  assetgen::drawText(cr, title, W / 2.0, kTitle / 2.0 + 6, W * 0.9, kTitle * 0.7, {0.2, 0.2, 0.3, 1});
  for (size_t i = 0; i < moments.size(); ++i) {
    const double x = kPad + static_cast<double>(i % kCols) * (kW + kPad);
    const double y = kTitle + kPad + static_cast<double>(i / kCols) * (kH + kLabel + kPad);
    cairo_surface_t* img = cairo_image_surface_create_from_png((dir + "/" + std::to_string(i) + ".png").c_str());
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
      const double k = std::min(double(kW) / cairo_image_surface_get_width(img), double(kH) / cairo_image_surface_get_height(img));
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    } else {
      cairo_rectangle(cr, x, y, kW, kH);
      cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
      cairo_fill(cr);
    }
    cairo_surface_destroy(img);
    assetgen::drawText(cr, moments[i].label, x + kW / 2.0, y + kH + kLabel / 2.0, kW, kLabel * 0.55, {0.1, 0.1, 0.1, 1});
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool sheetFor(const Options& o, int n) {
  const std::string dir = o.out + "/c" + std::to_string(n), c = std::to_string(n);
  fs::create_directories(dir);
  auto run = [&](const std::string& name, const std::string& levels, std::vector<std::string> more) {
    std::vector<std::string> args{"--autoplay", levels, "--autoplay-character", c, "--store", dir + "/" + name + ".sqlite"};
    fs::remove(dir + "/" + name + ".sqlite");
    args.insert(args.end(), more.begin(), more.end());
    if (!play(o, args, dir + "/" + name + ".log")) {
      std::cerr << "fit_sheet: character " << n << ": the run '" << name << "' failed (see " << dir << "/" << name << ".log)\n";
      return false;
    }
    return true;
  };
  // The care levels: learn the times, then take the pictures.
  if (!run("care-trace", "2,4,5,6", {"--trace", dir + "/care.jsonl"})) return false;
  const auto care = readTrace(dir + "/care.jsonl");
  std::vector<Moment> moments = careMoments(care);
  const double end = care.empty() ? 0 : hostTime(care, care.back().value("t", 0.0));
  writeScript(dir + "/care-shots.txt", care, moments, dir, end + 1);
  if (!run("care-shots", "2,4,5,6", {"--script", dir + "/care-shots.txt"})) return false;

  // The runner: when it starts running, then dumps to find a hole half-way down its lane.
  if (!run("run-trace", "8", {"--trace", dir + "/run.jsonl"})) return false;
  const auto runTrace = readTrace(dir + "/run.jsonl");
  const double running = nth(runTrace, 0, 1, anim("Run"));
  double hole = -1;
  if (running >= 0) {
    {
      std::ofstream s(dir + "/run-dumps.txt");
      for (int k = 0; k < 24 * 30; ++k) s << "at " << hostTime(runTrace, running + k / 30.0) << " dump\n";
    }
    if (!run("run-dumps", "8", {"--script", dir + "/run-dumps.txt", "--trace", dir + "/run-dumps.jsonl"})) return false;
    hole = holeHalfWay(readTrace(dir + "/run-dumps.jsonl"), "KX280721_B_" + c + "_b");
  }
  const size_t first = moments.size();
  moments.push_back({"runner: a hole half-way down its lane", hole});
  {
    std::ofstream s(dir + "/run-shots.txt");
    if (hole >= 0) s << "at " << hostTime(runTrace, hole) << " screenshot \"" << dir << "/" << first << ".png\"\n";
  }
  if (hole >= 0 && !run("run-shots", "8", {"--script", dir + "/run-shots.txt", "--seconds", std::to_string(hole + 1)}))
    return false;
  for (const Moment& m : moments)
    if (m.t < 0) std::cerr << "fit_sheet: character " << n << ": no moment '" << m.label << "' in the runs\n";
  const std::string sheet = o.out + "/fit-sheet-" + c + ".png";
  if (!writeSheet(sheet, "Bunny Care: the tools at their targets, character " + c, moments, dir)) return false;
  std::cout << sheet << "\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--game") o.game = v;
    else if (a == "--out") o.out = v;
    else if (a == "--characters") {
      o.characters.clear();
      for (char ch : v)
        if (ch >= '1' && ch <= '3') o.characters.push_back(ch - '0');
    } else {
      std::cerr << "usage: fit_sheet --game BUNNY_CARE --out DIR [--characters 1,2,3]\n";
      return 2;
    }
  }
  if (o.game.empty() || o.out.empty() || o.characters.empty()) {
    std::cerr << "usage: fit_sheet --game BUNNY_CARE --out DIR [--characters 1,2,3]\n";
    return 2;
  }
  // No display and no sound card needed.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Three games side by side: two of the renderer's threads each are plenty.
  setenv("LP_NUM_THREADS", "2", 0);
  fs::create_directories(o.out);
  // The characters play side by side (each run is one process of its own).
  std::vector<std::thread> threads;
  std::vector<char> ok(o.characters.size(), 0);
  for (size_t k = 0; k < o.characters.size(); ++k) threads.emplace_back([&, k] { ok[k] = sheetFor(o, o.characters[k]); });
  for (auto& t : threads) t.join();
  return std::all_of(ok.begin(), ok.end(), [](char b) { return b; }) ? 0 : 1;
}
