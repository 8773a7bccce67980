#pragma once
// Reading an 8-bit RGB or RGBA PNG a band of rows at a time as RGBA, so that a picture on its way
// to the GL driver is never held whole a second time (decoded, and again converted) beside the
// copy the driver keeps.
#include <cstdint>
#include <memory>
#include <string>

namespace hop {

class PngBands {
 public:
  // Nothing when the file cannot be read, is not a PNG, or is one this reader leaves to
  // SDL_image: interlaced, 16 bits a channel, greyscale, a palette, or a transparent colour key.
  static std::unique_ptr<PngBands> open(const std::string& path);
  ~PngBands();
  PngBands(const PngBands&) = delete;
  PngBands& operator=(const PngBands&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The next `rows` rows as RGBA, width() * 4 bytes each, into `out`; false when the file is
  // damaged (what was read so far stays valid) or the rows would run past the picture.
  bool read(uint8_t* out, int rows);

 private:
  struct Decoder;
  explicit PngBands(std::unique_ptr<Decoder> decoder);

  std::unique_ptr<Decoder> decoder_;
  int width_ = 0, height_ = 0, rowsRead_ = 0;
};

}  // namespace hop
