// assetgen: writes the placeholder asset pack of Bunny Care from assets/manifest.
//
//   assetgen [--manifest FILE] [--out DIR] [--fonts DIR] [--jobs N] [--contact-sheet FILE]
//
// Without --contact-sheet it generates the pack into DIR (the same bytes on every run) and
// writes DIR/.pack-files, the list of what it wrote, which the build uses as its stamp.
// With --contact-sheet it draws the pictures already in DIR onto labelled PNG pages.

#include "contact_sheet.h"
#include "manifest.h"
#include "particles.h"
#include "pictures.h"
#include "skeletons.h"
#include "sounds.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ASSETGEN_DEFAULT_MANIFEST
#define ASSETGEN_DEFAULT_MANIFEST "assets/manifest"
#endif
#ifndef ASSETGEN_DEFAULT_OUT
#define ASSETGEN_DEFAULT_OUT "build/assets"
#endif
#ifndef ASSETGEN_DEFAULT_FONTS
#define ASSETGEN_DEFAULT_FONTS "/usr/share/fonts/truetype/dejavu"
#endif

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct Options {
  std::string manifest = ASSETGEN_DEFAULT_MANIFEST;
  std::string out = ASSETGEN_DEFAULT_OUT;
  std::string fonts = ASSETGEN_DEFAULT_FONTS;
  std::string contactSheet;
  unsigned jobs = 0;
};

int usage() {
  std::cerr << "usage: assetgen [--manifest FILE] [--out DIR] [--fonts DIR] [--jobs N] [--contact-sheet FILE]\n";
  return 2;
}

void copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) throw std::runtime_error(from + ": cannot be read (is fonts-dejavu-core installed?)");
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  if (!out) throw std::runtime_error(to + ": cannot be written");
}

// The jobs of the pack, one per file (a skeleton is one job for its three files).
std::vector<std::pair<std::string, std::function<void()>>> planJobs(const Manifest& m, const Options& o) {
  std::vector<std::pair<std::string, std::function<void()>>> jobs;
  for (const Entry* e : m.ofKind("picture"))
    for (const auto& mem : members(*e))
      jobs.emplace_back(mem.name, [e, mem, &o] { writePicture(*e, mem, o.out + "/" + mem.name); });
  for (const Entry* e : m.ofKind("sound"))
    for (const auto& mem : members(*e))
      jobs.emplace_back(mem.name, [e, mem, &o] {
        writeSound(e->item("synth", mem.index, mem.number), e->number("dur", 0.3), mem.number, e->get("loop") == "1",
                   o.out + "/" + mem.name);
      });
  int variant = 0;
  for (const Entry* e : m.ofKind("particles"))
    for (const auto& mem : members(*e)) {
      int v = variant++;
      jobs.emplace_back(mem.name, [e, mem, v, &o] { writeParticles(e->item("effect", mem.index, mem.number), v, o.out + "/" + mem.name); });
    }
  for (const Entry* e : m.ofKind("font"))
    jobs.emplace_back(e->name, [e, &o] {
      std::string from = e->get("from");
      copyFile(from.front() == '/' ? from : o.fonts + "/" + from, o.out + "/" + e->name);
    });
  for (const auto& f : m.families())
    for (const auto& mem : members(*f.entry))
      jobs.emplace_back(mem.name, [f, mem, &o] { writeSkeleton(f, mem.name, mem.number, o.out); });
  return jobs;
}

int generate(const Manifest& m, const Options& o) {
  fs::create_directories(o.out);
  auto files = m.allFiles();
  for (const auto& f : files) fs::create_directories(fs::path(o.out + "/" + f).parent_path());
  auto jobs = planJobs(m, o);
  // Big pictures and skeletons first, so the threads finish together.
  std::atomic<size_t> next{0};
  std::mutex errorsMutex;
  std::vector<std::string> errors;
  unsigned n = o.jobs ? o.jobs : std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < jobs.size();) {
        try {
          jobs[i].second();
        } catch (const std::exception& ex) {
          std::lock_guard<std::mutex> lock(errorsMutex);
          errors.push_back(jobs[i].first + ": " + ex.what());
        }
      }
    });
  for (auto& t : threads) t.join();
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    for (const auto& e : errors) std::cerr << "assetgen: " << e << "\n";
    return 1;
  }
  // Files of an earlier pack that the manifest no longer names are removed; only files this
  // program wrote before (listed in .pack-files) are ever touched.
  std::string listPath = o.out + "/.pack-files";
  std::set<std::string> now(files.begin(), files.end());
  std::ifstream old(listPath);
  for (std::string line; std::getline(old, line);)
    if (!line.empty() && !now.count(line) && line.find("..") == std::string::npos && line.front() != '/')
      fs::remove(o.out + "/" + line);
  std::ofstream list(listPath, std::ios::binary);
  for (const auto& f : files) list << f << "\n";
  if (!list) {
    std::cerr << "assetgen: " << listPath << ": cannot be written\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--manifest") o.manifest = value();
      else if (a == "--out") o.out = value();
      else if (a == "--fonts") o.fonts = value();
      else if (a == "--contact-sheet") o.contactSheet = value();
      else if (a == "--jobs") o.jobs = static_cast<unsigned>(std::stoul(value()));
      else return usage();
    } catch (const std::exception& ex) {
      std::cerr << "assetgen: " << ex.what() << "\n";
      return usage();
    }
  }
  try {
    Manifest m = Manifest::load(o.manifest);
    if (!o.contactSheet.empty()) {
      for (const auto& page : writeContactSheet(m, o.out, o.contactSheet)) std::cout << page << "\n";
      return 0;
    }
    return generate(m, o);
  } catch (const std::exception& ex) {
    std::cerr << "assetgen: " << ex.what() << "\n";
    return 1;
  }
}
