/*
 * Builds cairo paths and paints them, with colours as RGBA values in the range 0 to 1. The shape
 * functions only append to the current path; fillShaded and fillFlat then paint that path and
 * leave it empty. Build a shape first, fill it next, and start the following one from a clean
 * path. drawText and fillGradient make their own path and paint it themselves.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace assetgen {

// Each pair of digits is scaled from 0-255 to 0-1: "#ff8000" gives 1, about 0.502 and 0. A pair
// that isn't hex digits reads as 0.
RGBA hex(const std::string& text) {
  if (text.size() != 7 && text.size() != 9) return {};
  if (text[0] != '#') return {};
  auto byte = [&](size_t i) { return std::strtol(text.substr(i, 2).c_str(), nullptr, 16) / 255.0; };
  RGBA c{byte(1), byte(3), byte(5), 1};
  if (text.size() == 9) c.a = byte(7);
  return c;
}

// t is not clamped; 0 gives a, 1 gives b, and values outside that range overshoot.
RGBA mix(RGBA a, RGBA b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white end point carries c's own alpha, so mixing changes the colour but not the opacity.
// darker does the same with black.
RGBA lighter(RGBA c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
RGBA darker(RGBA c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
RGBA withAlpha(RGBA c, double a) { c.a = a; return c; }

void setColor(cairo_t* cr, RGBA c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so the corner arcs can't overlap: a 40 x 20 box
  // with r = 15 gets 10.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo would join the first arc to the previous point with a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the cairo context into an error state and stop all later drawing on it.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore but the scaling doesn't, so a later stroke keeps an even width
  // around the ellipse.
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 ? inner : outer;
    // Tips and notches alternate in steps of pi / points, 36 degrees for five points. With y down,
    // -pi/2 puts the first tip straight up.
    double a = -M_PI / 2 + turn + i * M_PI / points;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// Runs from the bottom tip up the left side to the notch, then mirrors back. For s = 100 the tip
// is 45 below cy and the notch 30 above.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.45);
  cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
  cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, RGBA c, double line) {
  double x1, y1, x2, y2;
  // The gradient spans the shape's own height, so the path must be complete before this call.
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  RGBA top = lighter(c, 0.3), bottom = darker(c, 0.15);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this releases only ours.
  cairo_pattern_destroy(p);
  if (line > 0) {
    // The outline is slightly more opaque than the fill: alpha 0.5 strokes at 0.7.
    setColor(cr, withAlpha(darker(c, 0.45), std::min(1.0, c.a + 0.2)));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  } else {
    // The fill preserved the path, so it must be cleared here or it would join the next shape.
    // cairo_stroke clears it in the other branch.
    cairo_new_path(cr);
  }
}

void fillFlat(cairo_t* cr, RGBA c, double line) {
  setColor(cr, c);
  cairo_fill_preserve(cr);
  if (line > 0) {
    setColor(cr, withAlpha(darker(c, 0.45), std::min(1.0, c.a + 0.2)));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double maxH,
              RGBA color, double outline, RGBA outlineColor) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  std::string l;
  while (std::getline(ss, l, '\n')) lines.push_back(l);
  if (lines.empty() || maxW <= 0 || maxH <= 0) return;
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Starts from the height: two lines in maxH = 40 begin at size 17. Shrinking for width then goes
  // in 8% steps and stops below size 4, even if the text is still too wide.
  double size = maxH / lines.size() * 0.85;
  double widest = 0;
  for (int tries = 0; tries < 40; ++tries) {
    cairo_set_font_size(cr, size);
    widest = 0;
    for (const auto& s : lines) {
      cairo_text_extents_t ext;
      cairo_text_extents(cr, s.c_str(), &ext);
      widest = std::max(widest, ext.x_advance);
    }
    if (widest <= maxW || size < 4) break;
    size *= 0.92;
  }
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double lineH = size * 1.1;
  double top = cy - lineH * lines.size() / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, lines[i].c_str(), &ext);
    double x = cx - ext.x_advance / 2;
    // Puts the baseline half of (ascent - descent) below the line's centre, which centres the
    // glyphs vertically.
    double base = top + lineH * i + lineH / 2 + (fe.ascent - fe.descent) / 2;
    cairo_move_to(cr, x, base);
    cairo_text_path(cr, lines[i].c_str());
    if (outline > 0) {
      setColor(cr, outlineColor);
      // A stroke is centred on the path and the fill then covers its inner half, so doubling
      // leaves outline units visible.
      cairo_set_line_width(cr, outline * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    setColor(cr, color);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void fillGradient(cairo_t* cr, double x, double y, double w, double h, RGBA top, RGBA bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  // The rectangle is added to the current path, so a path still pending would be filled with it.
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace assetgen
