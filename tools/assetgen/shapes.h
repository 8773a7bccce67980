#pragma once
// Painters for the things the game shows: tools, foods, toys, furniture, clothes, glyphs.

#include "paint.h"

#include <string>

namespace assetgen {

// Draws shape into the box (0, 0, w, h). label names the variant where a shape has several
// (foods, toys, trash); number is the member's number for shapes that vary by it.
// Returns false for an unknown shape (nothing drawn).
bool paintShape(cairo_t* cr, const std::string& shape, double w, double h, RGBA color,
                const std::string& label, int number);

// Colour of dress-up item j (dresses, shoes, glasses) and of costume j; costume names.
RGBA itemColor(int j);
RGBA costumeColor(int j);
std::string costumeName(int j);

// A white button glyph centred at (cx, cy) fitting a square of size s.
bool paintGlyph(cairo_t* cr, const std::string& glyph, double cx, double cy, double s, RGBA color);

}  // namespace assetgen
