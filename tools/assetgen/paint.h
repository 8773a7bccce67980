#pragma once
// Small cairo helpers shared by the picture, skeleton and contact-sheet painters.
// All painters work in picture space: origin top-left, y down, units = pixels.

#include <cairo.h>

#include <string>

namespace assetgen {

struct RGBA {
  double r = 1, g = 1, b = 1, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; white for anything else.
RGBA hex(const std::string& text);
RGBA mix(RGBA a, RGBA b, double t);
RGBA lighter(RGBA c, double t = 0.35);
RGBA darker(RGBA c, double t = 0.35);
RGBA withAlpha(RGBA c, double a);

void setColor(cairo_t* cr, RGBA c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a top-to-bottom gradient of c and strokes it darker.
void fillShaded(cairo_t* cr, RGBA c, double line = 3);
// Fills flat and strokes darker.
void fillFlat(cairo_t* cr, RGBA c, double line = 3);

// Centred text, shrunk until it fits in maxW x maxH; '\n' breaks lines. With an outline
// width above 0 the text gets a dark outline so it reads on any background.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              RGBA color, double outline = 0, RGBA outlineColor = {0.2, 0.12, 0.08, 1});

// A vertical linear gradient over the rectangle.
void fillGradient(cairo_t* cr, double x, double y, double w, double h, RGBA top, RGBA bottom);

}  // namespace assetgen
