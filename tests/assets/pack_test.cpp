// The built pack against its manifest: every file there, at the recorded size, well formed,
// playable, and the same bytes when drawn again.

#include "pack.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

// Defines the shared pack readers that other tests also call, then runs the pack tests on top of
// them. The tests take their expectations from the manifest, read the matching files in the pack
// folder and gather faults as text, so that one run can list many of them; an ASSERT stops a test
// where going on would make no sense. The manifest and the parsed skeletons are held in function
// statics and shared by the tests, which need no particular order among themselves. The last test
// runs the generator as a child process and compares its output with the pack.
extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace assettest {

// Loaded on the first call and kept for the rest of the run, so callers may hold on to the
// reference.
const assetgen::Manifest& manifest() {
  static const assetgen::Manifest m = assetgen::Manifest::load(HOP_ASSET_MANIFEST);
  return m;
}

// An empty file counts as absent. The error_code overloads turn a missing path into false instead
// of an exception, and the size is asked only once the file is known to exist.
bool inPack(const std::string& name) {
  std::error_code ec;
  auto p = fs::path(packDir()) / name;
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
}

// Binary mode keeps the bytes exact, which the header checks and the byte comparison rely on. A
// file that cannot be opened gives nullopt, while an empty one gives an empty string.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The 24 bytes needed are the 8-byte signature, the first chunk's 4-byte length and 4-byte type,
// then width at offset 16 and height at 20.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
  auto bytes = readFile(path);
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  // PNG integers are big-endian: bytes 0, 0, 3, 0 give 3 * 256 = 768. Reading through unsigned
  // char keeps bytes of 0x80 and above from turning negative.
  auto be = [&](size_t at) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes->data() + at);
    return int(u[0]) << 24 | int(u[1]) << 16 | int(u[2]) << 8 | int(u[3]);
  };
  return std::pair{be(16), be(20)};
}

// References into a std::map survive later insertions, so a caller can keep one skeleton while
// loading others. A missing file throws before anything is cached.
const json& skeleton(const std::string& base) {
  static std::map<std::string, json> cache;
  auto it = cache.find(base);
  if (it != cache.end()) return it->second;
  auto text = readFile(packDir() + "/" + base + ".json");
  if (!text) throw std::runtime_error(base + ".json is not in the pack");
  return cache[base] = json::parse(*text);
}

namespace {

TEST(Pack, HoldsEveryManifestFileAtItsSize) {
  std::vector<std::string> missing, wrongSize;
  for (const auto& name : manifest().allFiles())
    if (!inPack(name)) missing.push_back(name);
  for (const auto* e : manifest().ofKind("picture")) {
    int w = 0, h = 0;
    // A recorded size of "64x32" gives w = 64 and h = 32.
    std::sscanf(e->get("size").c_str(), "%dx%d", &w, &h);
    for (const auto& m : assetgen::members(*e)) {
      auto size = pngSize(packDir() + "/" + m.name);
      // A missing file is already in the other list, so it is left out here. A file that is no PNG
      // is caught too, because nullopt is unequal to any pair.
      if (inPack(m.name) && size != std::pair{w, h}) wrongSize.push_back(m.name + " is not " + e->get("size"));
    }
  }
  EXPECT_TRUE(missing.empty()) << "missing from the pack:" << joined(missing);
  EXPECT_TRUE(wrongSize.empty()) << joined(wrongSize);
}

// Every skeleton is coherent: bones before their children, slots on known bones, attachments
// on atlas regions that lie on the page, animations on known bones and slots, keys in order.
TEST(Pack, SkeletonsAreCoherentWithTheirAtlases) {
  std::vector<std::string> faults;
  for (const auto& fam : manifest().families())
    for (const auto& base : fam.bases) {
      auto say = [&](const std::string& what) { faults.push_back(base + ": " + what); };
      const json& j = skeleton(base);
      std::set<std::string> bones, slots, regions;
      for (const auto& b : j.at("bones")) {
        // The bone joins the set only after this check, so a parent that comes later in the list,
        // or a bone that names itself, is a fault.
        if (b.contains("parent") && !bones.count(b["parent"])) say("bone " + b["name"].get<std::string>() + " before its parent");
        bones.insert(b["name"].get<std::string>());
      }
      auto atlas = readFile(packDir() + "/" + base + ".atlas");
      ASSERT_TRUE(atlas) << base << ".atlas";
      std::istringstream lines(*atlas);
      // Regions are held against the latest page line. With the size still 0x0, a region that
      // precedes its page is reported as off the page.
      int pw = 0, ph = 0;
      for (std::string line; std::getline(lines, line);) {
        std::istringstream ls(line);
        std::string word, name;
        ls >> word;
        if (word == "page") {
          ls >> name >> pw >> ph;
          if (pngSize(packDir() + "/" + name) != std::pair{pw, ph}) say("page " + name + " is not " + std::to_string(pw) + "x" + std::to_string(ph));
        } else if (word == "region") {
          int x, y, w, h;
          ls >> name >> x >> y >> w >> h;
          // Touching the edge is allowed: on a page 256 wide, x = 200 with w = 56 fits and w = 57
          // does not.
          if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > pw || y + h > ph) say("region " + name + " off its page");
          regions.insert(name);
        }
      }
      for (const auto& s : j.at("slots")) {
        std::string name = s["name"];
        slots.insert(name);
        if (!bones.count(s["bone"])) say("slot " + name + " on unknown bone");
        // Each slot needs an entry under attachments, even an empty one; at() throws without it,
        // which fails the test.
        const json& atts = j.at("attachments").at(name);
        // A slot may start with no attachment, so only a string value is looked up.
        if (s["attachment"].is_string() && !atts.contains(s["attachment"].get<std::string>())) say("slot " + name + " shows an unknown attachment");
        for (const auto& [an, a] : atts.items())
          if (!regions.count(a["region"])) say("attachment " + name + "/" + an + " on unknown region");
      }
      for (const auto& [an, a] : j.at("animations").items()) {
        double d = a.at("duration");
        if (!(d > 0 && d < 10)) say("animation " + an + " lasts " + std::to_string(d));
        // Times may repeat but not go back, and none may pass the duration beyond a small rounding
        // margin. Keys at 0, 0.5, 0.5 and 1 pass for a duration of 1; with 0, 0.5, 0.4 the last is
        // reported. Starting from -1 lets a first key at 0 through.
        auto keysInOrder = [&](const json& keys, const std::string& what) {
          double last = -1;
          for (const auto& k : keys) {
            double t = k.at("time");
            if (t < last || t > d + 1e-6) say("animation " + an + " " + what + " key at " + std::to_string(t));
            last = t;
          }
        };
        for (const auto& [bn, tl] : a.at("bones").items()) {
          if (!bones.count(bn)) say("animation " + an + " moves unknown bone " + bn);
          for (const auto& [kind, keys] : tl.items()) keysInOrder(keys, bn + "." + kind);
        }
        for (const auto& [sn, tl] : a.at("slots").items()) {
          if (!slots.count(sn)) say("animation " + an + " changes unknown slot " + sn);
          for (const auto& [kind, keys] : tl.items()) {
            keysInOrder(keys, sn + "." + kind);
            if (kind == "attachment")
              for (const auto& k : keys)
                if (k["name"].is_string() && !j["attachments"][sn].contains(k["name"].get<std::string>()))
                  say("animation " + an + " shows unknown attachment " + k["name"].get<std::string>());
          }
        }
      }
      // What the manifest promises for a family must be in each of its bases. Extra animations or
      // slots in the skeleton are no fault.
      for (const auto& a : fam.animations)
        if (!j["animations"].contains(a)) say("no animation " + a);
      for (const auto& s : fam.slots)
        if (!slots.count(s)) say("no slot " + s);
    }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Pack, ParticleDefinitionsCarryTheKeySetAndAPackTexture) {
  const char* const keys[] = {"maxParticles", "duration", "emitterType", "angle", "angleVariance", "speed",
                              "speedVariance", "particleLifespan", "particleLifespanVariance", "startParticleSize",
                              "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance",
                              "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                              "startColorVarianceAlpha", "finishColorRed", "finishColorAlpha", "rotationStart",
                              "rotationEnd", "gravityx", "gravityy", "radialAcceleration", "tangentialAcceleration",
                              "sourcePositionVariancex", "sourcePositionVariancey", "maxRadius", "minRadius",
                              "rotatePerSecond", "textureFileName", "blendFuncSource", "blendFuncDestination"};
  std::vector<std::string> faults;
  for (const auto* e : manifest().ofKind("particles"))
    for (const auto& m : assetgen::members(*e)) {
      pugi::xml_document doc;
      if (!doc.load_file((packDir() + "/" + m.name).c_str())) { faults.push_back(m.name + " does not parse"); continue; }
      std::map<std::string, std::string> values;
      // A plist dict is a flat run of key and value siblings, so the node right after a key holds
      // its value: a "duration" key followed by a real of 1.5 is stored as "1.5".
      for (auto k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
        values[k.text().get()] = k.next_sibling().text().get();
      // This must come before the lookups below, because operator[] on the map adds an empty entry
      // for an absent key and would hide that it was lacking.
      for (const char* k : keys)
        if (!values.count(k)) faults.push_back(m.name + " lacks " + k);
      if (!inPack(values["textureFileName"])) faults.push_back(m.name + " uses " + values["textureFileName"] + ", not in the pack");
      if (std::stoi(values["maxParticles"]) <= 0) faults.push_back(m.name + " has no particles");
    }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Pack, SoundsAreMp3sThatSdlMixerDecodesAtTheirLength) {
  // Decoding needs no sound card.
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL picks its audio driver here, so the variable has to be set beforehand. The 0 passed to
  // setenv keeps a driver the environment already names.
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may open at another rate or channel count than requested, and chunks are converted
  // to what was opened, so the length below is worked out from the actual values.
  Mix_QuerySpec(&freq, &format, &channels);
  std::vector<std::string> faults;
  for (const auto* e : manifest().ofKind("sound"))
    for (const auto& m : assetgen::members(*e)) {
      std::string path = packDir() + "/" + m.name;
      auto bytes = readFile(path);
      // The first byte of an MPEG frame is 0xff; a file that opens with an ID3 tag is rejected.
      if (!bytes || bytes->size() < 4 || bytes->compare(0, 3, "ID3") == 0 || (uint8_t((*bytes)[0]) != 0xff)) {
        faults.push_back(m.name + " does not start with an MPEG frame");
        continue;
      }
      Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) { faults.push_back(m.name + ": " + Mix_GetError()); continue; }
      // alen counts bytes and a 16-bit sample takes 2, so 44100 bytes at 22050 Hz mono last 1
      // second.
      double seconds = chunk->alen / double(freq * channels * 2);
      // A recorded length of 2 accepts 1.98 to 2.25 seconds.
      double want = e->number("dur", 0);
      // The encoder adds up to a few frames of delay and padding.
      if (seconds < want - 0.02 || seconds > want + 0.25) faults.push_back(m.name + " lasts " + std::to_string(seconds) + " s");
      Mix_FreeChunk(chunk);
    }
  Mix_CloseAudio();
  SDL_Quit();
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Pack, FontsAreTrueTypeCopies) {
  for (const auto* e : manifest().ofKind("font")) {
    auto bytes = readFile(packDir() + "/" + e->name);
    ASSERT_TRUE(bytes) << e->name;
    // Text files listed among the fonts only have to be readable.
    if (e->name.find(".txt") != std::string::npos) continue;
    // The explicit length 4 is needed because the tag starts with a zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(bytes->substr(0, 4), std::string("\0\1\0\0", 4)) << e->name;
  }
}

// Drawing the pack a second time into a fresh folder gives the same bytes, file for file.
TEST(Pack, DrawsToTheSameBytesEveryTime) {
  // The process id keeps parallel runs apart, and clearing the folder first removes leftovers from
  // an earlier process with the same id.
  fs::path dir = fs::temp_directory_path() / ("assets-again-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string out = dir.string();
  std::vector<std::string> args{HOP_ASSETGEN, "--manifest", HOP_ASSET_MANIFEST, "--out", out, "--fonts", HOP_ASSET_FONTS_DIR};
  // These pointers go into the strings of args, which must therefore stay alive and unchanged
  // until the spawn. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // An instrumented generator keeps its caches to the end; that is no leak.
  ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  pid_t pid = 0;
  // posix_spawn does no PATH search and returns its error number directly. Passing environ after
  // the setenv above hands the child the new ASAN_OPTIONS.
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A generator killed by a signal fails here as well as one with a nonzero exit code.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "assetgen failed";
  std::vector<std::string> differ;
  // A file present on one side only counts as different, since nullopt never equals content.
  for (const auto& name : manifest().allFiles())
    if (readFile(out + "/" + name) != readFile(packDir() + "/" + name)) differ.push_back(name);
  fs::remove_all(dir);
  EXPECT_TRUE(differ.empty()) << "drawn differently the second time:" << joined(differ);
}

}  // namespace
}  // namespace assettest
