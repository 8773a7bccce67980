/*
 * Builds a real folder tree on disk and checks name lookup, file reading and PNG size reading
 * against it. A lookup is given a root and a search folder, names are resolved through both, and
 * the same names are then read back to show that reading follows the lookup. One file is placed
 * beside the root, not in it, so that a refused name can be told from a missing one. The tree is
 * rebuilt before each test and deleted afterwards, so the tests share nothing.
 */
#include "hop/files.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side from deleting
    // each other's folders.
    base_ = fs::temp_directory_path() / ("hop_files_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed may have left a folder of the same name, and its files would spoil the
    // lookups for missing names.
    fs::remove_all(base_);
    root_ = base_ / "assets";
    fs::create_directories(root_ / "fonts");
    fs::create_directories(root_ / "extra");
    write(root_ / "a.png", "root a");
    write(root_ / "fonts" / "Marker Felt.ttf", "font");
    write(root_ / "extra" / "only-extra.mp3", "extra");
    write(root_ / "extra" / "a.png", "extra a");
    write(base_ / "outside.txt", "secret");
  }
  void TearDown() override { fs::remove_all(base_); }
  // The stream is a temporary, so the file is closed when the statement ends and can be read at
  // once.
  static void write(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

  fs::path base_, root_;
};

TEST_F(FilesTest, ResolveFindsFilesUnderTheRootOnly) {
  hop::FileLookup files(root_.string());
  files.addSearchPath("extra");
  const std::string outsideAbsolute = (base_ / "outside.txt").string();
  const struct {
    const char* name;
    const char* expect;  // relative to the root, or nullptr for rejected/missing
  } cases[] = {
      {"a.png", "a.png"},  // the root comes before the search folders
      {"fonts/Marker Felt.ttf", "fonts/Marker Felt.ttf"},
      {"./a.png", "./a.png"},
      {"only-extra.mp3", "extra/only-extra.mp3"},
      {"missing.png", nullptr},
      {"fonts", nullptr},  // a folder is not a file
      {"", nullptr},
      {"../outside.txt", nullptr},  // exists, but outside the root
      {"fonts/../a.png", nullptr},
      {"fonts/..", nullptr},
      {"..", nullptr},
      {outsideAbsolute.c_str(), nullptr},
      {"/etc/passwd", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = files.resolve(c.name);
    if (c.expect == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.name << " -> " << got.value_or("");
    } else {
      ASSERT_TRUE(got.has_value()) << c.name;
      // Compares the files on disk, not the spelling of the paths, so "./a.png" passes with or
      // without its dot in the result.
      EXPECT_TRUE(fs::equivalent(*got, root_ / c.expect)) << c.name << " -> " << *got;
    }
  }
  EXPECT_EQ(files.readFile("a.png"), "root a");
  EXPECT_EQ(files.readFile("only-extra.mp3"), "extra");
  EXPECT_FALSE(files.readFile("../outside.txt").has_value());
  EXPECT_FALSE(files.readFile("missing.png").has_value());
}

TEST_F(FilesTest, ReadFileKeepsBinaryContent) {
  // The explicit length is needed: the second byte is a NUL, where a plain C string would end
  // after one byte instead of six.
  const std::string bytes("a\0b\xff\r\n", 6);
  write(root_ / "blob.bin", bytes);
  hop::FileLookup files(root_.string());
  EXPECT_EQ(files.readFile("blob.bin"), bytes);
}

TEST_F(FilesTest, PngSizeReadsTheHeaderOfARealPng) {
  const std::string png = (root_ / "tiny.png").string();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 5);
  ASSERT_EQ(cairo_surface_write_to_png(s, png.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
  EXPECT_EQ(hop::FileLookup::pngSize(png), hop::Size(3, 5));

  std::ifstream in(png, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23. The first 20 bytes
  // therefore hold a width but no height, and 24 is the smallest length that holds both.
  write(root_ / "truncated.png", whole.substr(0, 20));  // cut inside the IHDR sizes
  write(root_ / "header-only.png", whole.substr(0, 24));
  std::string notPng = whole;
  // Spoils the signature alone; the sizes stay readable, so only a signature check can refuse the
  // file.
  notPng[1] = 'X';
  write(root_ / "not.png", notPng);
  std::string zeroWidth = whole;
  zeroWidth.replace(16, 4, std::string(4, '\0'));
  write(root_ / "zero.png", zeroWidth);

  EXPECT_EQ(hop::FileLookup::pngSize((root_ / "header-only.png").string()), hop::Size(3, 5));
  EXPECT_FALSE(hop::FileLookup::pngSize((root_ / "truncated.png").string()).has_value());
  EXPECT_FALSE(hop::FileLookup::pngSize((root_ / "not.png").string()).has_value());
  EXPECT_FALSE(hop::FileLookup::pngSize((root_ / "zero.png").string()).has_value());
  EXPECT_FALSE(hop::FileLookup::pngSize((root_ / "missing.png").string()).has_value());
  EXPECT_FALSE(hop::FileLookup::pngSize(root_.string()).has_value());  // a folder
}

}  // namespace
