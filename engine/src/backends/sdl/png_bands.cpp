#include "backends/sdl/png_bands.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace hop {

struct PngBands::Decoder {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;

  ~Decoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

namespace {

// libpng reports errors by jumping back to the setjmp of the call that met them; these helpers
// hold nothing that needs a destructor, so the jump skips none.
void quietWarning(png_structp, png_const_charp) {}
// The caller says what failed; libpng's own line would only repeat it on stderr.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool readHeader(png_structp png, png_infop info, FILE* file, png_uint_32* w, png_uint_32* h) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, w, h, &depth, &colour, &interlace, nullptr, nullptr);
  if (depth != 8 || interlace != PNG_INTERLACE_NONE) return false;
  if (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) return false;
  if (png_get_valid(png, info, PNG_INFO_tRNS)) return false;
  if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == png_size_t(*w) * 4;
}

bool readRows(png_structp png, uint8_t* out, int rows, png_size_t rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int i = 0; i < rows; ++i) png_read_row(png, out + png_size_t(i) * rowBytes, nullptr);
  return true;
}

}  // namespace

PngBands::PngBands(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}

PngBands::~PngBands() = default;

std::unique_ptr<PngBands> PngBands::open(const std::string& path) {
  auto d = std::make_unique<Decoder>();
  d->file = std::fopen(path.c_str(), "rb");
  if (!d->file) return nullptr;
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, d->file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0)
    return nullptr;
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!d->png) return nullptr;
  d->info = png_create_info_struct(d->png);
  if (!d->info) return nullptr;
  png_set_sig_bytes(d->png, sizeof signature);
  png_uint_32 w = 0, h = 0;
  if (!readHeader(d->png, d->info, d->file, &w, &h)) return nullptr;
  // The renderer's sizes are ints; a picture this wide or tall is refused on the way in.
  if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return nullptr;
  std::unique_ptr<PngBands> bands(new PngBands(std::move(d)));
  bands->width_ = int(w);
  bands->height_ = int(h);
  return bands;
}

bool PngBands::read(uint8_t* out, int rows) {
  if (rows < 0 || rows > height_ - rowsRead_) return false;
  if (!readRows(decoder_->png, out, rows, png_size_t(width_) * 4)) {
    rowsRead_ = height_;  // a damaged file gives nothing more
    return false;
  }
  rowsRead_ += rows;
  return true;
}

}  // namespace hop
