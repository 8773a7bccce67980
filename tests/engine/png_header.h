#pragma once
// Writes just the signature and IHDR chunk of a PNG of w × h (8 bits, RGBA unless `colourType`
// says otherwise: 3 is a palette): all the engine reads of a picture file (its size) without a
// backend, and all a renderer may read of one too big to draw.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace hoptest {

inline void writePngHeader(const std::filesystem::path& path, uint32_t w, uint32_t h, unsigned char colourType = 6) {
  unsigned char b[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int i = 0; i < 4; ++i) {
    b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  b[24] = 8;  // bit depth
  b[25] = colourType;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace hoptest
