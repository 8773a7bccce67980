// Checks that the web libraries link and work in one program: zlib, libpng through SDL_image,
// FreeType through SDL_ttf, SDL_mixer's MP3 decoder, SQLite on a file, pugixml and nlohmann_json.
// Runs under node; prints one line per library and exits non-zero on the first failure.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <pugixml.hpp>
#include <sqlite3.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The first failure ends the program with status 1, so code after a call can rely on what that
// call tested.
void check(bool ok, const char* what) {
  std::printf("%s: %s\n", what, ok ? "ok" : "FAILED");
  if (!ok) std::exit(1);
}

// A 2 x 1 PNG (red, green) written with libpng into memory.
std::vector<unsigned char> twoPixelPng() {
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The address of out travels as libpng's io pointer, and the callback appends each chunk to it,
  // so out must outlive the last write.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row at 8-bit RGB is 2 pixels x 3 bytes = 6 bytes, matching the header set above.
  unsigned char row[] = {255, 0, 0, 0, 255, 0};
  png_write_row(png, row);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Writes a row, closes the database and opens it again, so the value has to come from the file and
// not from the first connection. The path must not already hold a kv table, or CREATE TABLE fails.
bool sqliteKeepsAValue(const char* path) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path, &db) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE kv(k TEXT PRIMARY KEY, v INTEGER);"
                             "INSERT INTO kv VALUES('carrots', 42);",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  // A query without rows still returns SQLITE_OK and never calls the callback; starting at 0 makes
  // that case fail the test for 42. The callback ends in 0 because any other result aborts
  // sqlite3_exec.
  int value = 0;
  ok = ok && sqlite3_open(path, &db) == SQLITE_OK &&
       sqlite3_exec(
           db, "SELECT v FROM kv WHERE k='carrots'",
           [](void* v, int, char** cols, char**) { return *static_cast<int*>(v) = std::atoi(cols[0]), 0; },
           &value, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok && value == 42;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = "bunny bunny bunny bunny bunny bunny";
  // packedSize goes in as the buffer's capacity, the worst case for this input, and compress
  // replaces it with the bytes really used, which uncompress then needs.
  uLongf packedSize = compressBound(text.size());
  std::vector<Bytef> packed(packedSize);
  std::string unpacked(text.size(), '\0');
  uLongf unpackedSize = unpacked.size();
  check(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()) == Z_OK &&
            uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize, packed.data(), packedSize) == Z_OK &&
            unpacked == text,
        "zlib");

  check(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0, "SDL2");

  std::vector<unsigned char> png = twoPixelPng();
  // The stream reads png's memory in place, so png must live until the load is done; the 1 makes
  // SDL_image close the stream.
  SDL_Surface* picture = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
  bool red = false;
  if (picture) {
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A. Byte 0 is thus the red of
    // the first pixel (255) and byte 4 the red of the second, green one (0).
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ABGR8888, 0);
    red = rgba && picture->w == 2 && static_cast<const unsigned char*>(rgba->pixels)[0] == 255 &&
          static_cast<const unsigned char*>(rgba->pixels)[4] == 0;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
  }
  check(red, "SDL2_image + libpng");

  // The font is embedded at the path given (the build passes a DejaVu font).
  TTF_Font* font = TTF_Init() == 0 && argc > 1 ? TTF_OpenFont(argv[1], 24) : nullptr;
  SDL_Surface* label = font ? TTF_RenderUTF8_Blended(font, "Bunny", SDL_Color{255, 255, 255, 255}) : nullptr;
  // A missing font leaves label null and fails here too.
  check(label && label->w > 24, "SDL2_ttf + freetype");
  SDL_FreeSurface(label);

  // Mix_Init returns a mask of decoders, so only the MP3 bit is tested.
  check((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0, "SDL2_mixer (MP3)");

  check(sqliteKeepsAValue("/tmp/link-check.sqlite"), "sqlite3");

  pugi::xml_document doc;
  // 1.5 is exact in binary, so == is sound.
  check(doc.load_string("<plist><dict><key>a</key><real>1.5</real></dict></plist>") &&
            doc.select_node("//real").node().text().as_double() == 1.5,
        "pugixml");

  bool caught = false;
  try {
    (void)nlohmann::json::parse("{ not json");
  } catch (const nlohmann::json::parse_error&) {
    caught = true;
  }
  check(caught && nlohmann::json::parse(R"({"level": 9})")["level"] == 9, "nlohmann_json + exceptions");

  Mix_Quit();
  // The font must be closed while SDL_ttf is still initialised.
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  std::printf("all web libraries work\n");
  return 0;
}
