/*
 * Turns a manifest entry and one of its members into a PNG file. writePicture creates the surface
 * from the entry's size, paintPicture adds the optional padding at the top and bottom, and
 * paintBody picks a painter by the entry's draw key. The painters take their colours, texts and
 * shapes from the entry, often by the member's index and number, and size most things as shares of
 * the width and height. Unknown names raise std::runtime_error, which passes up through the
 * functions that own cairo objects so that they can free them first.
 */
#include "pictures.h"

#include "paint.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen {
namespace {

const RGBA kWhite{1, 1, 1, 1};
const RGBA kInk{0.18, 0.12, 0.1, 1};

// Paints the same outline twice: a dark one set lower and the coloured face over it, so a strip of
// the dark one stays visible as a lower edge. For the rounded shape the dark body ends at h - 4
// and the face at h - 8, which leaves four pixels.
void button(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  RGBA c = hex(e.item("color", m.index, m.number, "#4f8fe8"));
  bool rounded = e.get("shape") == "rounded";
  double pad = 4;
  if (rounded) roundRect(cr, pad, pad + 3, w - 2 * pad, h - 2 * pad - 3, std::min(w, h) * 0.3);
  else ellipse(cr, w / 2.0, h / 2.0 + 2, w / 2.0 - pad, h / 2.0 - pad);
  setColor(cr, darker(c, 0.45));
  cairo_fill(cr);
  if (rounded) roundRect(cr, pad, pad, w - 2 * pad, h - 2 * pad - 4, std::min(w, h) * 0.3);
  else ellipse(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - pad, h / 2.0 - pad - 2);
  fillShaded(cr, c, 3);
  // A gloss on the upper half.
  if (rounded) roundRect(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.3, std::min(w, h) * 0.15);
  else ellipse(cr, w / 2.0, h * 0.3, w * 0.33, h * 0.14);
  setColor(cr, withAlpha(kWhite, 0.25));
  cairo_fill(cr);
  std::string glyph = e.item("glyph", m.index, m.number);
  std::string text = e.item("text", m.index, m.number);
  double s = std::min(w, h) * 0.6;
  // With a text, the glyph moves to the left quarter and its result is ignored, so a button may
  // carry a text alone. Without a text the glyph is the whole content, and one that paintGlyph
  // rejects is an error.
  if (!text.empty()) {
    paintGlyph(cr, glyph, w * 0.25, h / 2.0, std::min(w * 0.3, h * 0.6), kWhite);
    drawText(cr, text, w * 0.62, h / 2.0, w * 0.55, h * 0.5, kWhite, 2, darker(c, 0.5));
  } else if (!paintGlyph(cr, glyph, w / 2.0, h / 2.0, s, kWhite)) {
    throw std::runtime_error("unknown glyph '" + glyph + "'");
  }
}

// The framed form has tighter corners, a thick dark border and a lighter translucent field inside
// it; the plain form is a single shaded plate. Both share the text placement below.
void panel(cairo_t* cr, const Entry& e, const Member& m, int w, int h, bool framed) {
  RGBA c = hex(e.item("color", m.index, m.number, "#ffffff"));
  double r = std::min(w, h) * (framed ? 0.08 : 0.3);
  roundRect(cr, 2, 2, w - 4, h - 4, r);
  fillShaded(cr, c, framed ? 0 : 3);
  if (framed) {
    roundRect(cr, 6, 6, w - 12, h - 12, r);
    cairo_set_line_width(cr, 10);
    setColor(cr, darker(c, 0.4));
    cairo_stroke(cr);
    roundRect(cr, 24, 24, w - 48, h - 48, r * 0.7);
    setColor(cr, withAlpha(lighter(c, 0.4), 0.6));
    cairo_fill(cr);
  }
  std::string text = e.item("text", m.index, m.number);
  if (!text.empty()) {
    // The text contrasts with the plate by the mean of its channels: white (1.0) gets a dark shade
    // of itself, while #4f8fe8 averages about 0.59 and gets white text.
    RGBA tc = (c.r + c.g + c.b) / 3 > 0.6 ? darker(c, 0.7) : kWhite;
    // texty: where the text's centre sits, as a share of the height from the top (buttons the
    // game places on a panel may take its lower part).
    const double ty = std::clamp(std::stod(e.get("texty", "0.5")), 0.1, 0.9);
    // The box is centred on ty, so its height is limited by the nearer edge: at most 0.9 of that
    // distance on either side. At 0.5 the cap of 0.7 applies; at 0.8 the box is 1.8 * 0.2 = 0.36
    // of the height and ends at 0.98.
    const double box = std::min(0.7, 1.8 * std::min(ty, 1 - ty));
    drawText(cr, text, w / 2.0, h * ty, w * 0.85, h * box, tc);
  }
}

// A row of three stars, `stars=N` of them gold and the rest empty: a title a child reads without
// words (three gold ones: well done; none: try again).
void starRow(cairo_t* cr, const Entry& e, int w, int h) {
  // Counts outside the row are clamped, so 5 gives three gold stars and -1 gives none. A value
  // that is not a number makes std::stoi throw its own exception, not the std::runtime_error used
  // elsewhere here.
  const int gold = std::clamp(std::stoi(e.get("stars", "3")), 0, 3);
  // A seventh of the width leaves room for all three stars. With w = 700 and enough height, r is
  // 100, the centres are at 120, 350 and 580, and the outer stars span 25 to 675.
  const double r = std::min(w / 7.0, h / 2.0 - 4);
  for (int i = 0; i < 3; ++i) {
    const double cx = w / 2.0 + (i - 1) * r * 2.3;
    const double cy = h / 2.0 + (i == 1 ? -r * 0.15 : r * 0.1);
    starPath(cr, cx, cy, i == 1 ? r * 1.1 : r * 0.95, r * 0.45, 5);
    if (i < gold) {
      fillShaded(cr, hex("#ffd23f"), 4);
    } else {
      fillFlat(cr, hex("#c9c2b0"), 4);
    }
  }
}

// A plate with a picture at its left end instead of a word: `icon=target` (rings) or any shape.
void iconPanel(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  RGBA c = hex(e.item("color", m.index, m.number, "#ffffff"));
  roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.3);
  fillShaded(cr, c, 3);
  const std::string icon = e.get("icon");
  const double s = h * 0.8;
  if (icon == "target") {
    const char* rings[] = {"#e5484d", "#ffffff", "#e5484d", "#ffffff"};
    for (int i = 0; i < 4; ++i) {
      // The discs shrink from full size to 0.78, 0.56 and 0.34 and are painted largest first, so
      // each one covers the middle of the one before and leaves a ring. Reversing the order would
      // hide the smaller ones.
      ellipse(cr, h * 0.6, h / 2.0, s / 2 * (1 - i * 0.22), s / 2 * (1 - i * 0.22));
      fillFlat(cr, hex(rings[i]), i == 0 ? 2 : 0.5);
    }
  } else {
    cairo_save(cr);
    // The shape is given only a size, so the origin is moved to its top left corner first. On a
    // plate 100 high it covers 20 to 100 across and 10 to 90 down.
    cairo_translate(cr, h * 0.6 - s / 2, h / 2.0 - s / 2);
    if (!paintShape(cr, icon, s, s, hex(e.get("iconcolor", "#ff8c1a")), "", 1))
      throw std::runtime_error("unknown shape '" + icon + "'");
    cairo_restore(cr);
  }
}

void levelButton(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  // Both tables are indexed by the clamped level number and must keep nine entries each, matching
  // the limit of 9 below. Levels 8 and 9 share an icon and differ by colour, number and label.
  static const char* const icons[] = {"broom", "duck", "moon", "food", "thermometer", "dress", "stone", "carrot", "carrot"};
  static const char* const colors[] = {"#ff8a65", "#4fc3f7", "#7e57c2", "#aed581", "#ef5350", "#f06292", "#4db6ac", "#ffb74d", "#9ccc65"};
  // Numbers outside 1 to 9 take the nearest end, so 0 draws as level 1 and 12 as level 9, and the
  // printed digit follows the clamped value.
  int n = std::max(1, std::min(9, m.number));
  RGBA c = hex(colors[n - 1]);
  roundRect(cr, 6, 10, w - 12, h - 16, 34);
  setColor(cr, darker(c, 0.45));
  cairo_fill(cr);
  roundRect(cr, 6, 4, w - 12, h - 16, 34);
  fillShaded(cr, c, 4);
  ellipse(cr, w * 0.28, h * 0.42, w * 0.17, w * 0.17);
  setColor(cr, withAlpha(kWhite, 0.85));
  cairo_fill(cr);
  drawText(cr, std::to_string(n), w * 0.28, h * 0.42, w * 0.2, w * 0.2, darker(c, 0.5));
  cairo_save(cr);
  cairo_translate(cr, w * 0.5, h * 0.18);
  paintShape(cr, icons[n - 1], w * 0.42, h * 0.48, hex("#ffffff"), "Apple", 1);
  cairo_restore(cr);
  drawText(cr, e.item("label", m.index, m.number), w / 2.0, h * 0.8, w * 0.8, h * 0.2, kWhite, 3, darker(c, 0.55));
}

// The member's first number selects the category, 1 to 4, and the second the choice within it.
// Choice 0 is drawn as a crossed-out circle for every category and returns before any colour or
// name is looked up.
void thumb(cairo_t* cr, const Member& m, int w, int h) {
  int c = m.number, j = m.number2;
  roundRect(cr, 4, 4, w - 8, h - 8, 18);
  fillShaded(cr, hex("#fff8fb"), 3);
  if (j == 0) {
    ellipse(cr, w / 2.0, h / 2.0, h * 0.3, h * 0.3);
    // The circle is still in the current path, so the single stroke below draws it together with
    // the slash. The slash ends at 0.21h on both axes, about 0.3h times the cosine of 45 degrees,
    // which puts its ends on the circle.
    cairo_move_to(cr, w / 2.0 - h * 0.21, h / 2.0 + h * 0.21);
    cairo_line_to(cr, w / 2.0 + h * 0.21, h / 2.0 - h * 0.21);
    cairo_set_line_width(cr, 7);
    setColor(cr, hex("#e5484d"));
    cairo_stroke(cr);
    return;
  }
  // Category 4 takes both its colour and its caption from the costume lookups; the others use the
  // item colours and show the bare number.
  RGBA col = c == 4 ? costumeColor(j) : itemColor(j);
  cairo_save(cr);
  if (c == 1) { cairo_translate(cr, w * 0.2, h * 0.1); paintShape(cr, "dress", w * 0.36, h * 0.8, col, "", j); }
  if (c == 2) { cairo_translate(cr, w * 0.12, h * 0.25); paintShape(cr, "shoe", w * 0.45, h * 0.5, col, "", j); }
  if (c == 3) { cairo_translate(cr, w * 0.06, h * 0.3); paintShape(cr, "glasses", w * 0.56, h * 0.4, col, "", j); }
  if (c == 4) { cairo_translate(cr, w * 0.14, h * 0.06); paintShape(cr, "hood", w * 0.44, h * 0.88, col, "", j); }
  cairo_restore(cr);
  std::string label = c == 4 ? costumeName(j) : std::to_string(j);
  drawText(cr, label, w * 0.8, h / 2.0, w * 0.3, h * 0.4, darker(col, 0.3));
}

// Everything that varies is computed from the member number instead of a random source, so a bush
// comes out the same on every run while neighbouring numbers look different.
void bush(cairo_t* cr, const Member& m, int w, int h) {
  int n = m.number;
  RGBA c = n % 2 ? hex("#43a047") : hex("#2e7d32");
  // The weight cycles with the number: members 1, 2, 3 and 4 pass 0.25, about 0.17, about 0.08 and
  // 0.
  c = mix(c, hex("#9ccc65"), 0.25 * ((n * 7) % 4) / 3.0);
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, h * 0.5);
  int bumps = 9;
  for (int i = 0; i < bumps; ++i) {
    double x0 = w * i / double(bumps), x1 = w * (i + 1) / double(bumps);
    // This is the height of the control points, not of the crest. A curve that starts and ends at
    // 0.5h gets three quarters of the way to it: for n = 1 and i = 0 top is 0.17h and the bump
    // peaks near 0.25h.
    double top = h * (0.05 + 0.12 * ((i * 5 + n * 3) % 4) / 3.0);
    cairo_curve_to(cr, x0, top, x1, top, x1, h * 0.5);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  fillShaded(cr, c, 3);
  for (int i = 0; i < 6; ++i) {
    double x = w * ((i * 131 + n * 53) % 100) / 100.0, y = h * (0.55 + 0.3 * ((i * 17 + n) % 10) / 10.0);
    ellipse(cr, x, y, 6, 6);
    // Among six consecutive values of i + n exactly two are multiples of 3, so each bush has four
    // red dots and two pale ones.
    setColor(cr, (i + n) % 3 ? hex("#e53935") : hex("#fff59d"));
    cairo_fill(cr);
  }
}

void soft(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  RGBA c = hex(e.item("color", m.index, m.number, "#ffffff80"));
  std::string shape = e.get("shape");
  // Draws a unit circle under a scale, which stretches the round gradient into an ellipse of radii
  // rx and ry. The opacity falls from the colour's own alpha to 80% of it at 0.6 of the radius and
  // to nothing at the rim. The save and restore keep the scale from reaching later drawing.
  auto blob = [&](double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, c.a * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  };
  if (shape == "dust") {
    // i * 3 + n modulo 5 takes each value from 0 to 4 once, so the five small puffs stand in five
    // different columns from 0.2w to 0.8w. The number changes which puff lands on which row,
    // giving each member its own outline.
    int n = m.number;
    blob(w / 2.0, h / 2.0, w * 0.48, h * 0.46);
    for (int i = 0; i < 5; ++i)
      blob(w * (0.2 + 0.15 * ((i * 3 + n) % 5)), h * (0.3 + 0.1 * ((i + n) % 4)), w * 0.12, h * 0.16);
  } else if (shape == "window_dust") {
    roundRect(cr, 2, 2, w - 4, h - 4, 6);
    setColor(cr, withAlpha(c, c.a * 0.7));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) blob(w * (0.2 + 0.12 * i), h * (0.2 + 0.13 * ((i * 3) % 6)), w * 0.2, h * 0.1);
  } else if (shape == "window_water") {
    roundRect(cr, 2, 2, w - 4, h - 4, 6);
    setColor(cr, withAlpha(c, c.a * 0.5));
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
      // Stepping by 5 modulo 9 visits every row once in the order 0, 5, 1, 6, 2, 7, 3, 8, 4, so
      // the drops scatter over the pane instead of forming a diagonal.
      double x = w * (0.12 + 0.1 * i), y = h * (0.15 + 0.08 * ((i * 5) % 9));
      ellipse(cr, x, y, 6, 9);
      setColor(cr, withAlpha(lighter(c, 0.4), 0.9));
      cairo_fill(cr);
    }
  } else if (shape == "web") {
    double cx = w * 0.15, cy = h * 0.15;
    setColor(cr, c);
    cairo_set_line_width(cr, 2.5);
    // Seven threads fan out from a point near the top left corner in steps of 15 degrees, from
    // straight right to straight down. Some run past the picture and are cut off by its edge.
    for (int i = 0; i < 7; ++i) {
      double a = i * M_PI / 12;
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(a) * w, cy + std::sin(a) * h);
    }
    cairo_stroke(cr);
    // The cross threads are open chains of straight pieces at 0.2, 0.4, 0.6 and 0.8 of the thread
    // length. The move at i == 0 starts a new chain; without it each ring would be joined to the
    // end of the previous one.
    for (int k = 1; k <= 4; ++k) {
      double r = k * 0.2;
      for (int i = 0; i < 7; ++i) {
        double a = i * M_PI / 12;
        double x = cx + std::cos(a) * w * r, y = cy + std::sin(a) * h * r;
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
      }
    }
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // The dark dot sits 0.1w further right for each member number: 0.6w for 1, 0.7w for 2.
    ellipse(cr, w * (0.5 + 0.1 * m.number), h * 0.6, 7, 8);
    setColor(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "drop") {
    cairo_move_to(cr, w / 2.0, 1);
    cairo_curve_to(cr, w * 0.9, h * 0.5, w * 0.95, h * 0.98, w / 2.0, h - 1);
    cairo_curve_to(cr, w * 0.05, h * 0.98, w * 0.1, h * 0.5, w / 2.0, 1);
    setColor(cr, c);
    cairo_fill(cr);
    ellipse(cr, w * 0.4, h * 0.62, w * 0.1, h * 0.1);
    setColor(cr, withAlpha(kWhite, 0.8));
    cairo_fill(cr);
  } else if (shape == "shadow") {
    blob(w / 2.0, h / 2.0, w * 0.48, h * 0.45);
  } else {
    throw std::runtime_error("unknown soft shape '" + shape + "'");
  }
}

void frame(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  std::string shape = e.get("shape");
  RGBA c = hex(e.item("color", m.index, m.number, "#ffffff"));
  int n = m.number;
  if (shape == "loading") {
    // Spaces make up for missing dots, so the string stays ten characters long for n from 0 to 3;
    // n = 1 gives one dot and two spaces. The inner min stops the count of spaces from going
    // negative for larger n.
    drawText(cr, std::string("Loading") + std::string(n, '.') + std::string(3 - std::min(n, 3), ' '), w * 0.45, h / 2.0,
             w * 0.8, h * 0.7, c, 3, hex("#784a2c"));
    ellipse(cr, w * (0.1 + 0.3 * (n - 1)), h * 0.92, 5, 5);
    setColor(cr, hex("#ffd54f"));
    cairo_fill(cr);
  } else if (shape == "newtag") {
    static const char* const colors[] = {"#ff3b6b", "#ff9800", "#ffd600"};
    RGBA tc = hex(colors[(n - 1) % 3]);
    // Frames count from 1. Each one lowers the tag by two pixels, and the text below adds the same
    // offset so that it moves with its plate; the colours repeat after three frames.
    roundRect(cr, 4, 6 + (n - 1) * 2, w - 8, h - 14, h * 0.35);
    fillShaded(cr, tc, 3);
    drawText(cr, "NEW", w / 2.0, h / 2.0 + (n - 1) * 2 - 1, w * 0.75, h * 0.55, kWhite, 2, darker(tc, 0.5));
  } else if (!paintShape(cr, shape, w, h, c, "", n)) {
    throw std::runtime_error("unknown frame shape '" + shape + "'");
  }
}

void particleTexture(cairo_t* cr, const std::string& shape, int w, int h) {
  // White, so the particle colours of each effect tint it.
  RGBA c = kWhite;
  if (shape == "confetti") {
    roundRect(cr, 1, 1, w - 2, h - 2, 3);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (shape == "star") {
    starPath(cr, w / 2.0, h / 2.0, w * 0.48, w * 0.2, 5);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (shape == "puff" || shape == "sparkle") {
    // The gradient reaches zero alpha at w / 2, and cairo extends its last stop outwards, so
    // painting the whole surface leaves the corners transparent. The puff keeps 0.6 alpha at half
    // the radius; the sparkle has already dropped to 0.8 at a fifth, which makes a tighter core
    // for its star.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, w / 2.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, shape == "puff" ? 0.5 : 0.2, 1, 1, 1, shape == "puff" ? 0.6 : 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    if (shape == "sparkle") {
      starPath(cr, w / 2.0, h / 2.0, w * 0.5, w * 0.08, 4);
      setColor(cr, c);
      cairo_fill(cr);
    }
  } else if (shape == "drop") {
    cairo_move_to(cr, w / 2.0, 1);
    cairo_curve_to(cr, w * 0.95, h * 0.55, w * 0.9, h - 1, w / 2.0, h - 1);
    cairo_curve_to(cr, w * 0.1, h - 1, w * 0.05, h * 0.55, w / 2.0, 1);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (shape == "note") {
    ellipse(cr, w * 0.32, h * 0.8, w * 0.26, h * 0.16);
    setColor(cr, c);
    cairo_fill(cr);
    // The stem and the flag reuse the white source set for the head. The stem ends at the height
    // of the head's centre and overlaps its right side, and the flag starts at the middle of the
    // stem's top, so the three parts join without a gap.
    cairo_rectangle(cr, w * 0.5, h * 0.1, w * 0.1, h * 0.7);
    cairo_fill(cr);
    cairo_move_to(cr, w * 0.55, h * 0.1);
    cairo_curve_to(cr, w * 0.8, h * 0.15, w * 0.95, h * 0.35, w * 0.8, h * 0.5);
    cairo_set_line_width(cr, w * 0.1);
    cairo_stroke(cr);
  } else {
    throw std::runtime_error("unknown particle texture '" + shape + "'");
  }
}

}  // namespace

namespace {
// Declared ahead because paintPicture calls it before its definition. Reopening the unnamed
// namespace in the same source names the same function.
void paintBody(cairo_t* cr, const Entry& e, const Member& m, int w, int h);
}

// `pad=N` draws the picture N pixels shorter at both ends and stretches its top and bottom rows
// into them (`padmode=mirror` mirrors the edges instead, for scenes with small shapes on an edge,
// which stretching would smear): backgrounds keep their 1024-point scene where the game places
// things and still reach the screen's edges when a layer is shrunk by the tall layout.
void paintPicture(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  const int pad = std::stoi(e.get("pad", "0"));
  // A pad that would leave no rows for the picture is ignored: with h = 200, a pad of 100 or more
  // paints the body at full height.
  if (pad <= 0 || 2 * pad >= h) {
    paintBody(cr, e, m, w, h);
    return;
  }
  cairo_surface_t* inner = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h - 2 * pad);
  cairo_t* ic = cairo_create(inner);
  try {
    // The body sees only the reduced height, so all its proportions refer to the inner picture: h
    // = 1224 with pad = 100 paints a 1024-row scene.
    paintBody(ic, e, m, w, h - 2 * pad);
  } catch (...) {
    cairo_destroy(ic);
    cairo_surface_destroy(inner);
    throw;
  }
  cairo_destroy(ic);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(inner);
  cairo_pattern_set_extend(p, e.get("padmode") == "mirror" ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_PAD);
  cairo_matrix_t shift;
  // A pattern matrix maps target coordinates to pattern coordinates, hence the minus sign: with
  // pad = 100, target row 100 reads inner row 0. Rows outside the inner picture are filled by the
  // extend mode.
  cairo_matrix_init_translate(&shift, 0, -pad);
  cairo_pattern_set_matrix(p, &shift);
  cairo_save(cr);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
  cairo_surface_destroy(inner);
}

namespace {
// Chooses the painter by the draw key. A new style needs a branch here, since a value that matches
// none ends in the exception at the bottom.
void paintBody(cairo_t* cr, const Entry& e, const Member& m, int w, int h) {
  std::string draw = e.get("draw");
  if (draw == "scene") {
    std::string scene = e.item("scene", m.index, m.number);
    if (!paintScene(cr, scene, w, h, m.number)) throw std::runtime_error("unknown scene '" + scene + "'");
  } else if (draw == "marker") {
    // Never shown by the game (its markers are invisible); red so a stray one is obvious.
    ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
    fillFlat(cr, hex("#e53935c0"), 2);
    paintGlyph(cr, "close", w / 2.0, h / 2.0, w * 0.7, kWhite);
  } else if (draw == "dimmer") {
    setColor(cr, hex(e.get("color", "#00000080")));
    cairo_paint(cr);
  } else if (draw == "button") {
    button(cr, e, m, w, h);
  } else if (draw == "panel") {
    panel(cr, e, m, w, h, false);
  } else if (draw == "frame_panel") {
    panel(cr, e, m, w, h, true);
  } else if (draw == "stars") {
    starRow(cr, e, w, h);
  } else if (draw == "icon_panel") {
    iconPanel(cr, e, m, w, h);
  } else if (draw == "bar") {
    RGBA c = hex(e.get("color", "#7ed957"));
    roundRect(cr, 1, 1, w - 2, h - 2, h / 2.0);
    fillShaded(cr, c, 2);
    // Slanted stripes every 30 pixels, each leaning 14 pixels to the right from bottom to top; a
    // bar 100 wide gets them at 10, 40 and 70.
    for (int x = 10; x < w; x += 30) {
      cairo_move_to(cr, x, h - 4);
      cairo_line_to(cr, x + 14, 4);
      cairo_set_line_width(cr, 8);
      setColor(cr, withAlpha(kWhite, 0.25));
      cairo_stroke(cr);
    }
  } else if (draw == "text") {
    RGBA c = hex(e.item("color", m.index, m.number, "#ffffff"));
    drawText(cr, e.item("text", m.index, m.number), w / 2.0, h / 2.0, w * 0.94, h * 0.9, c, std::max(2.0, h / 40.0),
             darker(c, 0.65));
  } else if (draw == "soft") {
    soft(cr, e, m, w, h);
  } else if (draw == "frame") {
    frame(cr, e, m, w, h);
  } else if (draw == "object" || draw == "tool") {
    std::string shape = e.item("shape", m.index, m.number);
    std::string label = e.item("label", m.index, m.number);
    RGBA c = hex(e.item("color", m.index, m.number, "#ffb74d"));
    if (draw == "tool") {
      // An icon on a tool back: the thing, smaller, with its name below.
      cairo_save(cr);
      // The icon is centred, with 0.15w free on either side, and ends at 0.04h + 0.7h = 0.74h,
      // where the label's box begins (0.86h less half of 0.24h). Changing one of these shares
      // means changing the other.
      cairo_translate(cr, w * 0.15, h * 0.04);
      if (!paintShape(cr, shape, w * 0.7, h * 0.7, c, label, 1))
        throw std::runtime_error("unknown shape '" + shape + "'");
      cairo_restore(cr);
      drawText(cr, label, w / 2.0, h * 0.86, w * 0.94, h * 0.24, kWhite, 2.5);
    } else {
      if (!paintShape(cr, shape, w, h, c, label, m.number)) throw std::runtime_error("unknown shape '" + shape + "'");
      // Food, toys and trash show any label they have; other shapes show it only when the entry
      // itself has a label key. A bone is left without a caption even then, though its label still
      // goes to paintShape.
      bool labelled = shape == "food" || shape == "toy" || shape == "trash" || e.keys.count("label");
      if (labelled && !label.empty() && shape != "bone")
        drawText(cr, label, w / 2.0, h * 0.88, w * 0.98, h * 0.22, kWhite, 2);
    }
  } else if (draw == "level") {
    levelButton(cr, e, m, w, h);
  } else if (draw == "thumb") {
    thumb(cr, m, w, h);
  } else if (draw == "bush") {
    bush(cr, m, w, h);
  } else if (draw == "particle") {
    particleTexture(cr, e.get("shape"), w, h);
  } else {
    throw std::runtime_error("unknown draw style '" + draw + "'");
  }
}
}  // namespace

void writePicture(const Entry& e, const Member& m, const std::string& path) {
  int w = 0, h = 0;
  // Expects the form 768x1024. The zeros above remain for whatever part cannot be read, so "768"
  // alone gives a height of 0.
  std::sscanf(e.get("size").c_str(), "%dx%d", &w, &h);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  try {
    paintPicture(cr, e, m, w, h);
  } catch (...) {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    throw;
  }
  // The context goes first, which ends the drawing, while the surface stays alive through its own
  // reference until the PNG is written. Every way out, including both throws, has to release the
  // surface.
  cairo_destroy(cr);
  cairo_surface_flush(s);
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error(path + ": cannot be written");
  }
  cairo_surface_destroy(s);
}

}  // namespace assetgen
