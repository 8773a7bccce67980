/*
 * Draws named vector pictures and small button symbols with cairo. paintShape looks a name up in a
 * table of painters built on first use, wraps the painter in a save and restore, and hands on
 * size, colour, label and number, of which a painter reads just what it needs. Painters work in a
 * box whose top left corner is the origin, with y growing downwards, so a caller places a picture
 * by translating the context first. Some painters call paintShape again to nest one picture in
 * another, and paintGlyph does the same for its clothing symbols.
 */
#include "shapes.h"

#include <cmath>
#include <functional>
#include <map>

namespace assetgen {
namespace {

// Colour channels run from 0 to 1, as cairo expects, with alpha last.
const RGBA kWhite{1, 1, 1, 1};
const RGBA kInk{0.18, 0.12, 0.1, 1};

using Painter = std::function<void(cairo_t*, double, double, RGBA, const std::string&, int)>;

// Strokes whatever path is already pending together with the new segment, because it starts with a
// move and not with a new path. The stroke then empties the path, but the line width, the round
// cap and the colour stay set on the context. The round cap adds half the width beyond both end
// points.
void line(cairo_t* cr, double x1, double y1, double x2, double y2, double wdt, RGBA c) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_set_line_width(cr, wdt);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, c);
  cairo_stroke(cr);
}

// The kind picks the picture by exact, case-sensitive match. Everything is measured from the
// centre in units of r, so the drawing keeps its proportions in a box that is not square. In a 100
// by 100 box the centre is (50, 50) and r is 38, and the apple's stalk ends at 50 - 1.15 * 38 =
// 6.3, still inside the top edge.
void food(cairo_t* cr, double w, double h, const std::string& kind) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.38;
  if (kind == "Apple") {
    ellipse(cr, cx, cy + r * 0.1, r, r * 0.92); fillShaded(cr, hex("#e53935"));
    line(cr, cx, cy - r * 0.8, cx + r * 0.15, cy - r * 1.15, r * 0.12, hex("#6d4c41"));
    ellipse(cr, cx + r * 0.4, cy - r * 0.95, r * 0.3, r * 0.14); fillFlat(cr, hex("#66bb6a"), 1.5);
  } else if (kind == "Banana") {
    // The second curve returns to the starting point, so the outline is closed without a close
    // call. The first curve bulges further down than the second, and the area between them is the
    // fruit.
    cairo_move_to(cr, cx - r, cy - r * 0.6);
    cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.9, cx + r * 0.7, cy + r * 0.9, cx + r, cy - r * 0.2);
    cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.4, cx - r * 0.4, cy + r * 0.3, cx - r, cy - r * 0.6);
    fillShaded(cr, hex("#ffd54f"));
  } else if (kind == "Corn") {
    ellipse(cr, cx, cy, r * 0.5, r); fillShaded(cr, hex("#ffd740"));
    // Seven rows, from 0.75 r above the centre to 0.75 r below it, a quarter of r apart.
    for (int i = -3; i <= 3; ++i) line(cr, cx - r * 0.4, cy + i * r * 0.25, cx + r * 0.4, cy + i * r * 0.25, 1.5, hex("#c8a000"));
    cairo_move_to(cr, cx, cy + r); cairo_line_to(cr, cx - r * 0.8, cy - r * 0.2); cairo_line_to(cr, cx - r * 0.2, cy + r * 0.9);
    fillFlat(cr, hex("#7cb342"), 1.5);
  } else if (kind == "Beet") {
    ellipse(cr, cx, cy + r * 0.2, r * 0.8, r * 0.75); fillShaded(cr, hex("#8e244d"));
    for (int i = -1; i <= 1; ++i) { ellipse(cr, cx + i * r * 0.35, cy - r * 0.75, r * 0.16, r * 0.35); fillFlat(cr, hex("#43a047"), 1.5); }
  } else if (kind == "Cabbage") {
    ellipse(cr, cx, cy, r, r * 0.9); fillShaded(cr, hex("#9ccc65"));
    ellipse(cr, cx, cy + r * 0.1, r * 0.6, r * 0.55); fillShaded(cr, hex("#c5e1a5"), 2);
  } else if (kind == "Cucumber") {
    roundRect(cr, cx - r * 0.35, cy - r, r * 0.7, r * 2, r * 0.35); fillShaded(cr, hex("#388e3c"));
    // Five seeds run from -0.7 r to 0.7 r, within a body that reaches r either way.
    for (int i = -2; i <= 2; ++i) { ellipse(cr, cx, cy + i * r * 0.35, r * 0.06, r * 0.06); fillFlat(cr, hex("#c5e1a5"), 0); }
  } else if (kind == "Carrot") {
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.6); cairo_line_to(cr, cx + r * 0.45, cy - r * 0.6); cairo_line_to(cr, cx, cy + r);
    cairo_close_path(cr); fillShaded(cr, hex("#ff8c1a"));
    for (int i = -1; i <= 1; ++i) { ellipse(cr, cx + i * r * 0.22, cy - r * 0.85, r * 0.1, r * 0.3); fillFlat(cr, hex("#43a047"), 1.5); }
  } else if (kind == "Plum") {
    ellipse(cr, cx, cy, r * 0.85, r); fillShaded(cr, hex("#7e57c2"));
    line(cr, cx, cy - r * 0.9, cx + r * 0.2, cy - r * 1.1, 3, hex("#5d4037"));
  } else {
    // An unknown kind still gives a picture, a plain disc, and no error is reported to the caller.
    ellipse(cr, cx, cy, r, r); fillShaded(cr, hex("#ffb74d"));
  }
}

// Works like food, with a slightly smaller r. The duck's beak is the widest point at 1.25 r, which
// is 0.45 of the shorter side, so it stays within the half side available: in a 100 by 100 box it
// ends at x = 95.
void toy(cairo_t* cr, double w, double h, const std::string& kind) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
  if (kind == "Ball") {
    ellipse(cr, cx, cy, r, r); fillShaded(cr, hex("#ff5252"));
    // The arc is left pending on purpose of the next call: line() begins with a move, so its
    // stroke draws the arc and the straight line in one go, both white and 3 wide. With y growing
    // downwards, angles from 0.1 to 0.9 pi lie on the lower half of the ball.
    cairo_arc(cr, cx, cy, r, M_PI * 0.1, M_PI * 0.9); line(cr, cx - r, cy, cx + r, cy, 3, kWhite);
  } else if (kind == "Block") {
    roundRect(cr, cx - r, cy - r, r * 2, r * 2, 6); fillShaded(cr, hex("#42a5f5"));
    drawText(cr, "A", cx, cy, r * 1.4, r * 1.4, kWhite);
  } else if (kind == "Duck") {
    ellipse(cr, cx, cy + r * 0.3, r, r * 0.6); fillShaded(cr, hex("#ffd600"));
    ellipse(cr, cx + r * 0.45, cy - r * 0.35, r * 0.45, r * 0.42); fillShaded(cr, hex("#ffd600"));
    cairo_move_to(cr, cx + r * 0.85, cy - r * 0.4); cairo_line_to(cr, cx + r * 1.25, cy - r * 0.3); cairo_line_to(cr, cx + r * 0.85, cy - r * 0.2);
    fillFlat(cr, hex("#ff7043"), 1);
  } else {
    // Any other kind becomes a long body on two wheels. The wheels come after the body so that
    // they overlap its lower edge.
    roundRect(cr, cx - r, cy - r * 0.4, r * 2, r * 0.8, 8); fillShaded(cr, hex("#ab47bc"));
    ellipse(cr, cx - r * 0.55, cy + r * 0.45, r * 0.25, r * 0.25); fillFlat(cr, kInk);
    ellipse(cr, cx + r * 0.55, cy + r * 0.45, r * 0.25, r * 0.25); fillFlat(cr, kInk);
  }
}

void trash(cairo_t* cr, double w, double h, const std::string& kind) {
  double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
  if (kind == "Paper") {
    // The inner radius is three quarters of the outer one, so the nine points are shallow and the
    // outline looks crumpled rather than star-like.
    starPath(cr, cx, cy, r, r * 0.75, 9); fillShaded(cr, hex("#eeeeee"));
  } else if (kind == "Peel") {
    // Three curves run from the top round the left, the bottom and the right, and back to the top.
    // The two lower joints lie 0.2 r either side of the centre line.
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx - r * 1.2, cy, cx - r, cy + r, cx - r * 0.2, cy + r * 0.6);
    cairo_curve_to(cr, cx, cy + r, cx + r, cy + r, cx + r * 0.2, cy + r * 0.6);
    cairo_curve_to(cr, cx + r, cy + r * 0.9, cx + r * 1.2, cy, cx, cy - r);
    fillShaded(cr, hex("#fdd835"));
  } else if (kind == "Can") {
    roundRect(cr, cx - r * 0.6, cy - r, r * 1.2, r * 2, 5); fillShaded(cr, hex("#90a4ae"));
    roundRect(cr, cx - r * 0.6, cy - r * 0.3, r * 1.2, r * 0.6, 2); fillFlat(cr, hex("#e53935"), 0);
  } else if (kind == "Box") {
    cairo_move_to(cr, cx - r, cy - r * 0.5); cairo_line_to(cr, cx + r * 0.8, cy - r * 0.8);
    cairo_line_to(cr, cx + r, cy + r * 0.7); cairo_line_to(cr, cx - r * 0.7, cy + r); cairo_close_path(cr);
    fillShaded(cr, hex("#a1887f"));
  } else {
    // The default kind is a core with two end caps. The core goes first because the caps have to
    // cover its ends.
    ellipse(cr, cx, cy, r * 0.45, r * 0.85); fillShaded(cr, hex("#fff3c4"));
    ellipse(cr, cx, cy - r * 0.8, r * 0.7, r * 0.25); fillShaded(cr, hex("#e53935"));
    ellipse(cr, cx, cy + r * 0.8, r * 0.7, r * 0.25); fillShaded(cr, hex("#e53935"));
  }
}

// Builds the table that paintShape searches. The painters share one signature, so a parameter that
// one of them ignores is left unnamed. A painter must use up the path it builds with a fill or a
// stroke, since cairo's save and restore do not cover the current path and a leftover would leak
// into the next drawing. Assigning to a key twice would silently keep the later painter.
std::map<std::string, Painter> makePainters() {
  std::map<std::string, Painter> p;
  p["hand"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Pointing hand: the fingertip sits near (0.15 w, 0.1 h), where the hint's anchor lies.
    roundRect(cr, w * 0.08, h * 0.04, w * 0.2, h * 0.55, w * 0.1); fillShaded(cr, c);
    // The palm is painted over the lower part of the finger, so the two read as one hand. The
    // finger creases that follow stand at 0.40, 0.57 and 0.74 of the width.
    roundRect(cr, w * 0.12, h * 0.38, w * 0.8, h * 0.55, w * 0.22); fillShaded(cr, c);
    for (int i = 0; i < 3; ++i) line(cr, w * (0.4 + 0.17 * i), h * 0.42, w * (0.4 + 0.17 * i), h * 0.6, 2, darker(c, 0.3));
    roundRect(cr, w * 0.2, h * 0.86, w * 0.6, h * 0.12, 4); fillFlat(cr, hex("#4f8fe8"));
  };
  // For food, toy and trash the label is the kind to draw, not text to print, and the caller's
  // colour is ignored because these pictures carry their own.
  p["food"] = [](cairo_t* cr, double w, double h, RGBA, const std::string& l, int) { food(cr, w, h, l); };
  p["toy"] = [](cairo_t* cr, double w, double h, RGBA, const std::string& l, int) { toy(cr, w, h, l); };
  p["trash"] = [](cairo_t* cr, double w, double h, RGBA, const std::string& l, int) { trash(cr, w, h, l); };
  p["bucket_back"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The ellipse is centred on the top edge of the body, at 0.3 h, and is as wide as that edge.
    // The body drawn next hides its lower half, and the upper half remains as the far rim.
    ellipse(cr, w / 2, h * 0.3, w * 0.46, h * 0.12); fillFlat(cr, darker(c, 0.4));
    cairo_move_to(cr, w * 0.04, h * 0.3); cairo_line_to(cr, w * 0.96, h * 0.3);
    cairo_line_to(cr, w * 0.86, h * 0.98); cairo_line_to(cr, w * 0.14, h * 0.98); cairo_close_path(cr);
    fillShaded(cr, darker(c, 0.2));
  };
  p["bucket_front"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Shares its two bottom corners with bucket_back, so the pair lines up when both are drawn in
    // the same box; move them together. It starts at 0.58 h where the back starts at 0.3 h, which
    // leaves a band in which something drawn between the two stays visible. Its top corner at 0.07
    // w lies just outside the back's wall, which is at about 0.081 w there.
    cairo_move_to(cr, w * 0.07, h * 0.58); cairo_line_to(cr, w * 0.93, h * 0.58);
    cairo_line_to(cr, w * 0.86, h * 0.98); cairo_line_to(cr, w * 0.14, h * 0.98); cairo_close_path(cr);
    fillShaded(cr, c);
    drawText(cr, "TOYS", w / 2, h * 0.8, w * 0.5, h * 0.2, kWhite, 2);
  };
  p["bucket_handle"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Angles a little over pi to a little under two pi give the upper arch, as y grows downwards.
    // The radius follows the width while the centre follows the height, so a low, wide box cuts
    // the arch off: with w = 100 and a stroke 8 wide, h must be about 144 or more.
    cairo_arc(cr, w / 2, h * 0.32, w * 0.42, M_PI * 1.05, M_PI * 1.95);
    cairo_set_line_width(cr, 8); setColor(cr, c); cairo_stroke(cr);
  };
  p["bin_back"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h * 0.3, w * 0.44, h * 0.06); fillFlat(cr, darker(c, 0.5));
    roundRect(cr, w * 0.08, h * 0.3, w * 0.84, h * 0.68, 10); fillShaded(cr, darker(c, 0.2));
  };
  p["bin_front"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Has the same sides and the same bottom, 0.98 h, as bin_back, but begins 0.08 h lower, so the
    // dark back stays visible above it.
    roundRect(cr, w * 0.08, h * 0.38, w * 0.84, h * 0.6, 10); fillShaded(cr, c);
    for (int i = 1; i < 4; ++i) line(cr, w * (0.08 + 0.21 * i), h * 0.45, w * (0.08 + 0.21 * i), h * 0.92, 3, darker(c, 0.25));
    // The rim is painted last because it covers the top edge of the body, from 0.34 h to 0.41 h.
    roundRect(cr, w * 0.04, h * 0.34, w * 0.92, h * 0.07, 4); fillShaded(cr, lighter(c, 0.2));
  };
  p["broom"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The handle scales with the width but never gets thinner than 3: at w = 40 the product is
    // 2.4, and 3 is used.
    line(cr, w * 0.8, h * 0.08, w * 0.35, h * 0.6, std::max(3.0, w * 0.06), hex("#8d6e63"));
    cairo_move_to(cr, w * 0.3, h * 0.52); cairo_line_to(cr, w * 0.45, h * 0.66);
    cairo_line_to(cr, w * 0.22, h * 0.95); cairo_line_to(cr, w * 0.04, h * 0.8); cairo_close_path(cr);
    fillShaded(cr, c.a < 1 ? hex("#e0b050") : hex("#e0b050"));
  };
  p["broom_hand"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Handle from the grip near (0.8 w, 0.1 h) down to the brush at the bottom-left corner.
    line(cr, w * 0.82, h * 0.04, w * 0.3, h * 0.78, w * 0.08, hex("#8d6e63"));
    cairo_move_to(cr, w * 0.2, h * 0.74); cairo_line_to(cr, w * 0.42, h * 0.82);
    cairo_line_to(cr, w * 0.22, h * 0.99); cairo_line_to(cr, w * 0.01, h * 0.92); cairo_close_path(cr);
    fillShaded(cr, c);
    // Five bristle lines, each leaning left by 0.02 w towards its lower end to follow the slant of
    // the brush.
    for (int i = 0; i < 5; ++i) line(cr, w * (0.06 + 0.05 * i), h * 0.9, w * (0.04 + 0.05 * i), h * 0.98, 2, darker(c, 0.4));
  };
  p["duster"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    line(cr, w * 0.8, h * 0.9, w * 0.4, h * 0.4, std::max(3.0, w * 0.06), hex("#8d6e63"));
    // The remainder of i by 3 shifts the tufts sideways in a repeating pattern of three steps,
    // while y moves down steadily from 0.18 h to 0.48 h. Each tuft overlaps the one before and is
    // a little lighter, from no change up to 0.6.
    for (int i = 0; i < 7; ++i) { ellipse(cr, w * (0.3 + 0.04 * (i % 3)), h * (0.18 + 0.05 * i), w * 0.16, h * 0.06); fillFlat(cr, lighter(c, 0.1 * i), 1); }
  };
  p["duster_hand"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Grip at the bottom-right (0.88 w, 0.89 h), feathers at the top-left corner.
    line(cr, w * 0.88, h * 0.92, w * 0.3, h * 0.2, w * 0.1, hex("#8d6e63"));
    // Same pattern as in the duster, with eight tufts packed closer together, from 0.03 h to 0.24
    // h, so that they stay at the top corner.
    for (int i = 0; i < 8; ++i) { ellipse(cr, w * (0.12 + 0.06 * (i % 3)), h * (0.03 + 0.03 * i), w * 0.14, h * 0.05); fillFlat(cr, lighter(c, 0.08 * i), 1); }
  };
  p["sprayer"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.3, h * 0.35, w * 0.45, h * 0.6, 8); fillShaded(cr, c);
    roundRect(cr, w * 0.35, h * 0.15, w * 0.3, h * 0.22, 4); fillShaded(cr, hex("#eeeeee"));
    roundRect(cr, w * 0.12, h * 0.15, w * 0.28, h * 0.08, 3); fillShaded(cr, hex("#eeeeee"));
  };
  // Shared by the resting and the spraying picture, so both have the same outline and can be
  // swapped without a jump. The flag changes two things only: the trigger's end moves in from 0.9
  // w to 0.75 w, and drops appear at the nozzle.
  auto sprayerHand = [](cairo_t* cr, double w, double h, RGBA c, bool on) {
    roundRect(cr, w * 0.25, h * 0.38, w * 0.6, h * 0.6, 14); fillShaded(cr, c);
    drawText(cr, "H2O", w * 0.55, h * 0.68, w * 0.45, h * 0.2, kWhite, 1.5);
    roundRect(cr, w * 0.35, h * 0.12, w * 0.4, h * 0.28, 6); fillShaded(cr, hex("#eeeeee"));
    roundRect(cr, w * 0.01, h * 0.01, w * 0.42, h * 0.1, 4); fillShaded(cr, hex("#eeeeee"));
    cairo_move_to(cr, w * 0.55, h * 0.2); cairo_line_to(cr, w * (on ? 0.75 : 0.9), h * 0.32);
    cairo_set_line_width(cr, 6); setColor(cr, hex("#9e9e9e")); cairo_stroke(cr);
    // The drops run from (0.04 w, 0.01 h) to (0.12 w, 0.11 h). Their radius of 4 is in drawing
    // units and does not grow with the box.
    if (on)
      for (int i = 0; i < 5; ++i) { ellipse(cr, w * (0.04 + 0.02 * i), h * (0.01 + 0.025 * i), 4, 4); fillFlat(cr, hex("#b3e5fc"), 0); }
  };
  // The helper is captured by copy. It is a local of makePainters, while the stored painter lives
  // on in the table, so a reference would dangle once the function returns.
  p["sprayer_hand"] = [sprayerHand](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { sprayerHand(cr, w, h, c, false); };
  p["sprayer_hand_on"] = [sprayerHand](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { sprayerHand(cr, w, h, c, true); };
  p["cloth"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.1, h * 0.25); cairo_curve_to(cr, w * 0.4, h * 0.05, w * 0.6, h * 0.35, w * 0.9, h * 0.2);
    cairo_line_to(cr, w * 0.85, h * 0.85); cairo_curve_to(cr, w * 0.6, h * 0.95, w * 0.4, h * 0.7, w * 0.12, h * 0.88);
    cairo_close_path(cr); fillShaded(cr, c);
    // The folds rise slightly to the right: the first goes from 0.41 h to 0.38 h, and the others
    // follow 0.16 h lower each time.
    for (int i = 1; i < 4; ++i) line(cr, w * 0.2, h * (0.25 + 0.16 * i), w * 0.8, h * (0.22 + 0.16 * i), 2, darker(c, 0.2));
  };
  p["tap"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.3, h * 0.05, w * 0.4, h * 0.9, 8); fillShaded(cr, c);
    ellipse(cr, w * 0.5, h * 0.3, w * 0.4, h * 0.1); fillShaded(cr, hex("#e53935"));
    ellipse(cr, w * 0.5, h * 0.7, w * 0.4, h * 0.1); fillShaded(cr, hex("#1e88e5"));
  };
  p["shower"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.45, 0, w * 0.1, h * 0.4, 3); fillShaded(cr, c);
    cairo_move_to(cr, w * 0.1, h * 0.8); cairo_curve_to(cr, w * 0.2, h * 0.3, w * 0.8, h * 0.3, w * 0.9, h * 0.8);
    cairo_close_path(cr); fillShaded(cr, c);
    // Seven holes from 0.2 w to 0.8 w, set just above the flat lower edge at 0.8 h.
    for (int i = 0; i < 7; ++i) { ellipse(cr, w * (0.2 + 0.1 * i), h * 0.78, 3, 3); fillFlat(cr, hex("#4a6070"), 0); }
  };
  p["tube"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.2, h * 0.95); cairo_line_to(cr, w * 0.8, h * 0.95); cairo_line_to(cr, w * 0.68, h * 0.28);
    cairo_line_to(cr, w * 0.32, h * 0.28); cairo_close_path(cr); fillShaded(cr, c);
    roundRect(cr, w * 0.4, h * 0.08, w * 0.2, h * 0.22, 3); fillShaded(cr, kWhite);
    drawText(cr, "Cream", w / 2, h * 0.62, w * 0.45, h * 0.2, kWhite, 1);
  };
  p["tube_squeezed"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Keeps the neck of the plain tube, 0.32 w to 0.68 w at 0.28 h, so that one can replace the
    // other in place. The sides are pinched to 0.4 w and 0.6 w at 0.6 h, and the base is drawn in
    // a little.
    cairo_move_to(cr, w * 0.25, h * 0.95); cairo_line_to(cr, w * 0.75, h * 0.95); cairo_line_to(cr, w * 0.6, h * 0.6);
    cairo_line_to(cr, w * 0.68, h * 0.28); cairo_line_to(cr, w * 0.32, h * 0.28); cairo_line_to(cr, w * 0.4, h * 0.6);
    cairo_close_path(cr); fillShaded(cr, c);
    roundRect(cr, w * 0.4, h * 0.12, w * 0.2, h * 0.18, 3); fillShaded(cr, kWhite);
    ellipse(cr, w * 0.5, h * 0.06, w * 0.16, h * 0.06); fillFlat(cr, hex("#fff8f0"), 1.5);
  };
  p["sponge"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.08, h * 0.15, w * 0.84, h * 0.7, w * 0.15); fillShaded(cr, c);
    // Both radii come from the width, which keeps the pores round in a box that is not square.
    // Their heights repeat through 0.35, 0.5 and 0.65 h.
    for (int i = 0; i < 6; ++i) { ellipse(cr, w * (0.22 + 0.12 * i), h * (0.35 + 0.15 * (i % 3)), w * 0.04, w * 0.04); fillFlat(cr, darker(c, 0.2), 0); }
  };
  p["brush"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The handle goes first because the head has to cover its upper end.
    line(cr, w * 0.5, h * 0.35, w * 0.5, h * 0.95, w * 0.14, hex("#8d6e63"));
    roundRect(cr, w * 0.15, h * 0.05, w * 0.7, h * 0.32, 10); fillShaded(cr, c);
    for (int i = 0; i < 6; ++i) line(cr, w * (0.22 + 0.11 * i), h * 0.37, w * (0.22 + 0.11 * i), h * 0.45, 3, hex("#fafafa"));
  };
  p["towel"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.08, h * 0.12, w * 0.84, h * 0.76, 12); fillShaded(cr, c);
    for (int i = 0; i < 2; ++i) { roundRect(cr, w * 0.08, h * (0.25 + 0.45 * i), w * 0.84, h * 0.07, 0); fillFlat(cr, kWhite, 0); }
  };
  p["shooting_star"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Three half-transparent streaks start at 0.3, 0.5 and 0.7 h and meet at one point, with
    // widths 4, 3 and 2. The star is drawn afterwards and covers the spot where they meet.
    for (int i = 0; i < 3; ++i) line(cr, w * 0.05, h * (0.3 + 0.2 * i), w * 0.7, h * 0.5, 4 - i, withAlpha(c, 0.5));
    starPath(cr, w * 0.78, h * 0.5, h * 0.45, h * 0.2, 5); fillShaded(cr, c, 2);
  };
  p["moon"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.48); fillShaded(cr, c, 2);
    // Each entry holds the centre and radius of a crater as fractions of the box. The first one
    // names std::tuple so that the compiler can deduce the element type; the plain braces after it
    // are converted to that type.
    for (auto [x, y, r] : {std::tuple{0.35, 0.4, 0.08}, {0.6, 0.62, 0.11}, {0.62, 0.3, 0.05}}) { ellipse(cr, w * x, h * y, w * r, w * r); fillFlat(cr, darker(c, 0.12), 0); }
  };
  p["bed_back"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Bedside table on the left, headboard and mattress to the right.
    roundRect(cr, w * 0.02, h * 0.17, w * 0.2, h * 0.05, 6); fillShaded(cr, hex("#a1887f"));
    roundRect(cr, w * 0.04, h * 0.22, w * 0.16, h * 0.7, 6); fillShaded(cr, hex("#8d6e63"));
    roundRect(cr, w * 0.07, h * 0.3, w * 0.1, h * 0.12, 4); fillShaded(cr, hex("#bcaaa4"));
    // Headboard, mattress and pillow are painted from back to front, and the pillow sits across
    // the top edge of the mattress at 0.48 h.
    roundRect(cr, w * 0.24, h * 0.08, w * 0.2, h * 0.82, 30); fillShaded(cr, c);
    roundRect(cr, w * 0.27, h * 0.48, w * 0.73, h * 0.36, 20); fillShaded(cr, hex("#fafafa"));
    ellipse(cr, w * 0.36, h * 0.44, w * 0.1, h * 0.07); fillShaded(cr, hex("#fff3e0"));
  };
  p["blanket"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The fractions match bed_back: the left edge at 0.27 w is the mattress's own, and the cloth
    // hangs to 0.86 h, just past the mattress's bottom at 0.84 h. Drawn in a box of another size
    // or position, the layers would no longer meet.
    cairo_move_to(cr, w * 0.27, h * 0.4); cairo_curve_to(cr, w * 0.45, h * 0.34, w * 0.7, h * 0.42, w * 1.0, h * 0.38);
    cairo_line_to(cr, w * 1.0, h * 0.86); cairo_line_to(cr, w * 0.27, h * 0.86); cairo_close_path(cr);
    fillShaded(cr, c);
    // The stars keep a fixed size whatever the box, and alternate between 0.55 h and 0.65 h.
    for (int i = 0; i < 6; ++i) { starPath(cr, w * (0.35 + 0.11 * i), h * (0.55 + 0.1 * (i % 2)), 12, 5, 5); fillFlat(cr, hex("#fff59d"), 0); }
  };
  p["bed_front"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The board starts at 0.8 h, above the blanket's lower edge at 0.86 h, so painting it last
    // hides that edge.
    roundRect(cr, w * 0.25, h * 0.8, w * 0.75, h * 0.16, 10); fillShaded(cr, c);
    roundRect(cr, w * 0.26, h * 0.9, w * 0.04, h * 0.1, 4); fillShaded(cr, darker(c));
  };
  // One body for both lamp pictures. The glow has to come before the shade and the stand, or it
  // would tint them.
  auto lamp = [](cairo_t* cr, double w, double h, RGBA c, bool on) {
    if (on) {
      // The glow fades from alpha 0.9 near the bulb to 0 at half the width. Painting fills the
      // whole clip area, not just the box, but beyond the outer circle a cairo gradient repeats
      // its last stop, which is fully transparent here.
      cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.3, 5, w / 2, h * 0.3, w * 0.5);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
      cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
      // The context takes its own reference to the pattern when it becomes the source, so dropping
      // ours here is correct, and leaving it out would leak the pattern.
      cairo_set_source(cr, g); cairo_paint(cr); cairo_pattern_destroy(g);
    }
    cairo_move_to(cr, w * 0.22, h * 0.45); cairo_line_to(cr, w * 0.78, h * 0.45); cairo_line_to(cr, w * 0.64, h * 0.12);
    cairo_line_to(cr, w * 0.36, h * 0.12); cairo_close_path(cr); fillShaded(cr, c);
    line(cr, w / 2, h * 0.45, w / 2, h * 0.88, 6, hex("#6d4c41"));
    ellipse(cr, w / 2, h * 0.9, w * 0.25, h * 0.05); fillShaded(cr, hex("#6d4c41"));
  };
  p["lamp_on"] = [lamp](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { lamp(cr, w, h, c, true); };
  p["lamp_off"] = [lamp](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { lamp(cr, w, h, c, false); };
  p["music_box"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    roundRect(cr, w * 0.15, h * 0.45, w * 0.7, h * 0.45, 8); fillShaded(cr, hex("#ba68c8"));
    for (int i = 0; i < 2; ++i) {
      // The note heads sit at 0.35 w and 0.65 w, and the stems 0.07 w further right, at 0.42 w and
      // 0.72 w. The beam drawn after the loop uses those two numbers directly, so it must follow
      // any change here.
      double x = w * (0.35 + 0.3 * i);
      ellipse(cr, x, h * 0.35, w * 0.08, h * 0.06); fillFlat(cr, kInk, 0);
      line(cr, x + w * 0.07, h * 0.35, x + w * 0.07, h * 0.08, 3, kInk);
    }
    line(cr, w * 0.42, h * 0.08, w * 0.72, h * 0.08, 4, kInk);
  };
  p["pacifier"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    ellipse(cr, w / 2, h * 0.55, w * 0.38, h * 0.22); fillShaded(cr, hex("#4fc3f7"));
    ellipse(cr, w / 2, h * 0.3, w * 0.14, h * 0.16); fillShaded(cr, hex("#ffe0b2"));
    cairo_arc(cr, w / 2, h * 0.78, w * 0.16, 0, M_PI); cairo_set_line_width(cr, 4); setColor(cr, hex("#0288d1")); cairo_stroke(cr);
  };
  p["teddy"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    RGBA b = hex("#a1704a");
    // The sign s mirrors a part about the vertical centre line. Ears come first, then body, head,
    // muzzle and eyes, so that each later part overlaps the earlier ones.
    for (int s : {-1, 1}) { ellipse(cr, w / 2 + s * w * 0.22, h * 0.14, w * 0.1, w * 0.1); fillShaded(cr, b); }
    ellipse(cr, w / 2, h * 0.66, w * 0.3, h * 0.28); fillShaded(cr, b);
    ellipse(cr, w / 2, h * 0.3, w * 0.26, h * 0.2); fillShaded(cr, b);
    ellipse(cr, w / 2, h * 0.36, w * 0.1, h * 0.07); fillFlat(cr, hex("#e0c0a0"), 0);
    for (int s : {-1, 1}) { ellipse(cr, w / 2 + s * w * 0.09, h * 0.26, 3, 3); fillFlat(cr, kInk, 0); }
  };
  p["alarm_clock"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    for (int s : {-1, 1}) { ellipse(cr, w / 2 + s * w * 0.28, h * 0.18, w * 0.13, w * 0.1); fillShaded(cr, hex("#ffca28")); }
    // The radii are taken from the width alone, so the face stays a circle when the box is taller
    // than it is wide. It is painted over the feet of the two bells.
    ellipse(cr, w / 2, h * 0.55, w * 0.38, w * 0.38); fillShaded(cr, hex("#ff6b6b"));
    ellipse(cr, w / 2, h * 0.55, w * 0.3, w * 0.3); fillFlat(cr, kWhite, 1);
    line(cr, w / 2, h * 0.55, w / 2, h * 0.38, 3, kInk); line(cr, w / 2, h * 0.55, w * 0.63, h * 0.6, 3, kInk);
  };
  p["duck"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) { toy(cr, w, h, "Duck"); };
  p["clock_face"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h / 2, w * 0.47, h * 0.47); fillShaded(cr, c, 2);
    ellipse(cr, w / 2, h / 2, w * 0.38, h * 0.38); fillFlat(cr, kWhite, 1);
    for (int i = 0; i < 12; ++i) {
      // Steps of 30 degrees, starting at the right and going clockwise because y grows downwards:
      // i = 3 is the bottom mark. The marks span 0.30 to 0.35 of the box, inside the white disc,
      // which reaches 0.38. No hands are drawn here.
      double a = i * M_PI / 6;
      line(cr, w / 2 + std::cos(a) * w * 0.3, h / 2 + std::sin(a) * h * 0.3, w / 2 + std::cos(a) * w * 0.35, h / 2 + std::sin(a) * h * 0.35, 1.5, kInk);
    }
  };
  p["hand_spike"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Fills the full height with no margin, so the ends of the bar are the ends of the box.
    roundRect(cr, w * 0.2, 0, w * 0.6, h, w * 0.3); fillFlat(cr, c, 0);
  };
  p["dot"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45); fillFlat(cr, c, 0); };
  p["table"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Only the lowest part is table, so the bunny behind it stays visible.
    roundRect(cr, w * 0.02, h * 0.72, w * 0.96, h * 0.07, 8); fillShaded(cr, c);
    roundRect(cr, w * 0.04, h * 0.79, w * 0.92, h * 0.21, 4); fillShaded(cr, hex("#fff3e0"));
    // Twelve steps of 0.0767 w make up the cloth's width of 0.92 w. A stripe takes about half of a
    // step, and the light cloth shows through between them.
    for (int i = 0; i < 12; ++i) { roundRect(cr, w * (0.04 + 0.0767 * i), h * 0.79, w * 0.038, h * 0.21, 0); fillFlat(cr, hex("#ef5350"), 0); }
  };
  p["corn_cob"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // A corner radius of half the bar's height makes the ends fully round.
    roundRect(cr, w * 0.05, h * 0.25, w * 0.9, h * 0.5, h * 0.25); fillShaded(cr, c);
    for (int i = 1; i < 6; ++i) { ellipse(cr, w * (0.1 + 0.15 * i), h * 0.5, 3, 3); fillFlat(cr, hex("#ffd740"), 0); }
  };
  p["tray"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.02, h * 0.3); cairo_line_to(cr, w * 0.98, h * 0.3); cairo_line_to(cr, w * 0.9, h * 0.9);
    cairo_line_to(cr, w * 0.1, h * 0.9); cairo_close_path(cr); fillShaded(cr, c);
  };
  p["spike"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.1, h * 0.9); cairo_line_to(cr, w * 0.9, h * 0.1); cairo_line_to(cr, w * 0.45, h * 0.95); cairo_close_path(cr);
    fillShaded(cr, c, 1.5);
  };
  p["leaf"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.05, h * 0.5); cairo_curve_to(cr, w * 0.3, h * 0.0, w * 0.75, h * 0.05, w * 0.95, h * 0.5);
    cairo_curve_to(cr, w * 0.75, h * 0.95, w * 0.3, h * 1.0, w * 0.05, h * 0.5); fillShaded(cr, c, 1.5);
    line(cr, w * 0.1, h * 0.5, w * 0.9, h * 0.5, 1.5, darker(c));
  };
  // Draws the tool lying flat, with s mirroring one arm into the other. The load is 0 for nothing,
  // 1 for a spike and 2 for a leaf.
  auto tweezers = [](cairo_t* cr, double w, double h, RGBA c, int load) {
    // Hinge at the right, the two arms closing to the tip at the left edge.
    for (int s : {-1, 1}) {
      cairo_move_to(cr, w * 0.98, h * 0.5 + s * h * 0.06); cairo_line_to(cr, w * 0.02, h * 0.5 + s * h * 0.02);
      cairo_line_to(cr, w * 0.02, h * 0.5 + s * h * 0.08); cairo_line_to(cr, w * 0.98, h * 0.5 + s * h * 0.3);
      cairo_close_path(cr); fillShaded(cr, c, 1.5);
    }
    // A nested picture starts at the origin, so the context is shifted down first, and the save
    // and restore keep that shift from outlasting it. Shift plus half the height gives 0.1 + 0.4 =
    // 0.5 h, which centres the load on the tip; the leaf below gets there with 0.15 + 0.35. The
    // nested call searches the same table, which is complete by the time any painter runs.
    if (load == 1) { cairo_save(cr); cairo_translate(cr, 0, h * 0.1); paintShape(cr, "spike", w * 0.15, h * 0.8, hex("#6b4a2a"), "", 0); cairo_restore(cr); }
    if (load == 2) { cairo_save(cr); cairo_translate(cr, 0, h * 0.15); paintShape(cr, "leaf", w * 0.18, h * 0.7, hex("#4caf50"), "", 0); cairo_restore(cr); }
  };
  p["tweezers"] = [tweezers](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Moves the origin to the lower left and turns by 45 degrees anticlockwise, so the tip points
    // down to the left and the hinge up to the right. The tool is drawn 1.1 w long because the
    // slant shortens its reach across the box to about 0.78 w.
    cairo_save(cr); cairo_translate(cr, w * 0.05, h * 0.85); cairo_rotate(cr, -M_PI / 4); tweezers(cr, w * 1.1, h * 0.3, c, 0); cairo_restore(cr);
  };
  p["tweezers_hand"] = [tweezers](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { tweezers(cr, w, h, c, 0); };
  p["tweezers_spike"] = [tweezers](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { tweezers(cr, w, h, c, 1); };
  p["tweezers_leaf"] = [tweezers](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { tweezers(cr, w, h, c, 2); };
  p["ice_bag"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h * 0.6, w * 0.44, h * 0.34); fillShaded(cr, c);
    roundRect(cr, w * 0.36, h * 0.1, w * 0.28, h * 0.2, 5); fillShaded(cr, hex("#e0e0e0"));
    // The cubes use the width for both sides, so they stay square, and their transparency lets the
    // bag show through.
    for (int i = 0; i < 3; ++i) { roundRect(cr, w * (0.25 + 0.17 * i), h * 0.52, w * 0.14, w * 0.14, 3); fillFlat(cr, withAlpha(kWhite, 0.7), 1); }
  };
  auto scanner = [](cairo_t* cr, double w, double h, RGBA c, bool on) {
    // The handle is painted first because the casing covers its top end, between 0.55 h and 0.57
    // h.
    roundRect(cr, w * 0.36, h * 0.55, w * 0.2, h * 0.44, 8); fillShaded(cr, darker(c, 0.2));
    roundRect(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.52, 16); fillShaded(cr, c);
    roundRect(cr, w * 0.14, h * 0.12, w * 0.72, h * 0.36, 8); fillFlat(cr, on ? hex("#69f0ae") : hex("#263238"), 2);
    if (on) paintShape(cr, "bone", w * 0.5, h * 0.2, hex("#ffffff"), "", 0);
    else drawText(cr, "X-RAY", w / 2, h * 0.3, w * 0.6, h * 0.2, hex("#69f0ae"));
  };
  // This one ignores the caller's colour and passes a fixed one, while the hand versions use the
  // colour they are given.
  p["scanner"] = [scanner](cairo_t* cr, double w, double h, RGBA, const std::string&, int) { scanner(cr, w, h, hex("#5a6b7b"), false); };
  p["scanner_hand"] = [scanner](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { scanner(cr, w, h, c, false); };
  p["scanner_hand_on"] = [scanner](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    scanner(cr, w, h, c, true);
  };
  p["ointment"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    // Uses the tube picture at the same size, so a change to the tube's outline shows up here as
    // well.
    paintShape(cr, "tube", w, h, hex("#ffffff"), "", 0);
  };
  p["ointment_hand"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Nozzle at the top, the grip (anchor) low in the tube.
    roundRect(cr, w * 0.15, h * 0.3, w * 0.7, h * 0.68, 10); fillShaded(cr, c);
    roundRect(cr, w * 0.15, h * 0.55, w * 0.7, h * 0.12, 0); fillFlat(cr, hex("#e5484d"), 0);
    // The shoulders narrow from the body's full width at 0.3 h to 0.4 w and 0.6 w at 0.12 h, and
    // the nozzle drawn next overlaps their top edge slightly.
    cairo_move_to(cr, w * 0.15, h * 0.3); cairo_line_to(cr, w * 0.85, h * 0.3); cairo_line_to(cr, w * 0.6, h * 0.12);
    cairo_line_to(cr, w * 0.4, h * 0.12); cairo_close_path(cr); fillShaded(cr, c);
    roundRect(cr, w * 0.42, h * 0.0, w * 0.16, h * 0.13, 3); fillShaded(cr, hex("#e0e0e0"));
  };
  p["cap"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) { roundRect(cr, w * 0.2, h * 0.1, w * 0.6, h * 0.8, 6); fillShaded(cr, c); };
  auto thermo = [](cairo_t* cr, double w, double h, RGBA c) {
    roundRect(cr, w * 0.25, h * 0.0, w * 0.5, h * 0.9, w * 0.25); fillShaded(cr, c);
    ellipse(cr, w / 2, h * 0.9, w * 0.3, w * 0.3); fillShaded(cr, hex("#e53935"));
    line(cr, w / 2, h * 0.1, w / 2, h * 0.85, w * 0.14, hex("#e53935"));
  };
  p["thermometer"] = [thermo](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    // Gives the helper a strip 0.3 w wide, moved right by 0.35 w, which puts its middle at 0.35 +
    // 0.15 = 0.5 w.
    cairo_save(cr); cairo_translate(cr, w * 0.35, 0); thermo(cr, w * 0.3, h, hex("#ffffff")); cairo_restore(cr);
  };
  p["thermometer_hand"] = [thermo](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The tip is at the top (it goes in first); the digits window sits on the shaft.
    roundRect(cr, w * 0.2, 0, w * 0.6, h * 0.95, w * 0.3); fillShaded(cr, c);
    // The window is where the game writes the number (18, 64 from the lower left).
    roundRect(cr, w * 0.18, h * 0.56, w * 0.5, h * 0.21, 4); fillFlat(cr, hex("#c8e6c9"), 1);
    ellipse(cr, w / 2, h * 0.04, w * 0.18, w * 0.18); fillFlat(cr, hex("#90a4ae"), 0);
    (void)thermo;
  };
  p["syringe"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    // n = 1..5: the plunger goes in further on each frame.
    double push = n <= 0 ? 0 : (n - 1) / 4.0;
    line(cr, w / 2, h * 0.0, w / 2, h * 0.18, 3, hex("#9e9e9e"));
    roundRect(cr, w * 0.25, h * 0.18, w * 0.5, h * 0.5, 6); fillShaded(cr, withAlpha(c, 0.9));
    // The strip's lower edge stays at 0.66 h while its upper edge goes from 0.2 h to 0.6 h,
    // leaving a height of 0.06 h on frame 5. A sixth frame would make the height negative, at 0.46
    // - 0.5 = -0.04 h.
    roundRect(cr, w * 0.28, h * (0.2 + 0.4 * push), w * 0.44, h * (0.46 - 0.4 * push), 4); fillFlat(cr, hex("#80deea"), 0);
    line(cr, w / 2, h * (0.62 + 0.0 * push), w / 2, h * (0.95 - 0.25 * push), w * 0.12, hex("#757575"));
    // The thumb plate moves up by the same 0.25 h as the end of the rod, so the two stay joined:
    // on frame 3 the rod ends at 0.825 h and the plate starts at 0.805 h.
    roundRect(cr, w * 0.15, h * (0.93 - 0.25 * push), w * 0.7, h * 0.05, 3); fillShaded(cr, hex("#757575"));
    drawText(cr, std::to_string(std::max(n, 1)), w / 2, h * 0.42, w * 0.4, h * 0.12, hex("#01579b"));
  };
  p["tablet"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.05, h * 0.15, w * 0.9, h * 0.7, h * 0.35); fillShaded(cr, c, 2);
    roundRect(cr, w * 0.5, h * 0.15, w * 0.45, h * 0.7, h * 0.35); fillShaded(cr, hex("#ffffff"), 2);
  };
  p["glass"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    cairo_move_to(cr, w * 0.2, h * 0.1); cairo_line_to(cr, w * 0.8, h * 0.1); cairo_line_to(cr, w * 0.72, h * 0.95);
    cairo_line_to(cr, w * 0.28, h * 0.95); cairo_close_path(cr); fillShaded(cr, hex("#e1f5fe"));
    // The water's upper corners, 0.23 w and 0.77 w, lie on the slanted walls at 0.4 h, and its
    // lower corners are those of the glass.
    cairo_move_to(cr, w * 0.23, h * 0.4); cairo_line_to(cr, w * 0.77, h * 0.4); cairo_line_to(cr, w * 0.72, h * 0.95);
    cairo_line_to(cr, w * 0.28, h * 0.95); cairo_close_path(cr); fillFlat(cr, hex("#4aa8ff"), 0);
  };
  p["glass_back"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The walls run from 0.1 w at the rim to 0.2 w at the base. glass_water and glass_front are
    // worked out from the same rim and slope, so the three must share one box and change together.
    cairo_move_to(cr, w * 0.1, h * 0.05); cairo_line_to(cr, w * 0.9, h * 0.05); cairo_line_to(cr, w * 0.8, h * 0.97);
    cairo_line_to(cr, w * 0.2, h * 0.97); cairo_close_path(cr); fillShaded(cr, withAlpha(c, 0.6), 2);
  };
  p["glass_water"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    // Frame 1 full, frame 5 all but empty.
    double level = 0.15 + 0.2 * (std::max(n, 1) - 1);
    double top = h * (0.05 + 0.9 * level);
    // Follows the slope of the walls, so the surface touches them at any level: 0.115 w from the
    // side on frame 1 and 0.195 w on frame 5.
    double inset = 0.1 + 0.1 * level;
    cairo_move_to(cr, w * inset, top); cairo_line_to(cr, w * (1 - inset), top); cairo_line_to(cr, w * 0.8, h * 0.96);
    cairo_line_to(cr, w * 0.2, h * 0.96); cairo_close_path(cr); fillFlat(cr, withAlpha(c, 0.85), 0);
  };
  p["glass_front"] = [](cairo_t* cr, double w, double h, RGBA, const std::string&, int) {
    // The highlight and the rim line are meant to lie over the water, which is why they are
    // separate from the back of the glass.
    line(cr, w * 0.22, h * 0.15, w * 0.3, h * 0.85, 5, withAlpha(kWhite, 0.8));
    cairo_move_to(cr, w * 0.1, h * 0.05); cairo_line_to(cr, w * 0.9, h * 0.05);
    cairo_set_line_width(cr, 4); setColor(cr, withAlpha(hex("#90a4ae"), 0.9)); cairo_stroke(cr);
  };
  p["bone"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string& l, int) {
    // The knobs take their radius from the height, but sit 0.12 w in from the ends. They fit only
    // if the box is at least about 1.83 times as wide as it is high.
    double r = h * 0.22;
    roundRect(cr, w * 0.15, h / 2 - r * 0.8, w * 0.7, r * 1.6, r * 0.5);
    for (int sx : {0, 1})
      for (int sy : {-1, 1}) ellipse(cr, sx ? w - w * 0.12 : w * 0.12, h / 2 + sy * r * 0.9, r, r);
    // The bar and the four knobs are filled as a single path, so the shading and the outline treat
    // the bone as one piece.
    fillShaded(cr, c, 2);
    if (!l.empty()) drawText(cr, l, w / 2, h / 2, w * 0.3, h * 0.4, hex("#5d4037"));
  };
  p["bone_board"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, 0, 0, w, h, 16); fillShaded(cr, c, 4);
    // Outlines where the four bones belong (board centre = (w/2, h/2), y up in the game).
    const double at[4][2] = {{167, 59}, {124, -39}, {-147, 63}, {-97, -40}};
    for (int i = 0; i < 4; ++i) {
      // Turns a centre given relative to the board, with y up, into the top left corner of a 120
      // by 60 bone: the y offset is subtracted, then half the bone's size. The first bone lands at
      // (w/2 + 107, h/2 - 89). These distances do not scale, so the board has to be at least 454
      // by 186 to hold all four outlines.
      double x = w / 2 + at[i][0] - 60, y = h / 2 - at[i][1] - 30;
      cairo_save(cr); cairo_translate(cr, x, y);
      double r = 60 * 0.22;
      // Repeats the proportions of the bone painter for a 120 by 60 box: 18 is 0.15 of 120, 84 is
      // 0.7 of it and 14.4 is 0.12 of it. If the bone's shape changes, these numbers must change
      // too, or the pieces will no longer match their outlines.
      roundRect(cr, 18, 30 - r * 0.8, 84, r * 1.6, r * 0.5);
      for (int sx : {0, 1})
        for (int sy : {-1, 1}) ellipse(cr, sx ? 120 - 14.4 : 14.4, 30 + sy * r * 0.9, r, r);
      // A single dash value means 7 on and 7 off. Cairo copies the array, so a local variable is
      // enough. The dash is switched off again before the number is drawn, so that it affects the
      // outline only.
      cairo_set_line_width(cr, 3); double dash = 7; cairo_set_dash(cr, &dash, 1, 0);
      setColor(cr, hex("#69f0ae")); cairo_stroke(cr); cairo_set_dash(cr, nullptr, 0, 0);
      drawText(cr, std::to_string(i + 1), 60, 30, 30, 24, hex("#69f0ae"));
      cairo_restore(cr);
    }
  };
  p["carrot"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    cairo_move_to(cr, w * 0.2, h * 0.3); cairo_curve_to(cr, w * 0.3, h * 0.22, w * 0.7, h * 0.22, w * 0.8, h * 0.3);
    cairo_line_to(cr, w * 0.52, h * 0.98); cairo_line_to(cr, w * 0.48, h * 0.98); cairo_close_path(cr); fillShaded(cr, c, 2);
    for (int i = 0; i < 3; ++i) line(cr, w * 0.3 + i * w * 0.1, h * (0.45 + 0.12 * i), w * 0.45 + i * w * 0.08, h * (0.47 + 0.12 * i), 2, darker(c));
    for (int i = -1; i <= 1; ++i) { ellipse(cr, w * (0.5 + 0.14 * i), h * 0.13, w * 0.09, h * 0.13); fillShaded(cr, hex("#43a047"), 1.5); }
  };
  p["stone"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // The darker ellipse lies 0.08 h lower and is slightly larger, so its edge stays visible under
    // the stone as thickness.
    ellipse(cr, w / 2, h * 0.58, w * 0.48, h * 0.38); fillShaded(cr, darker(c, 0.3), 0);
    ellipse(cr, w / 2, h * 0.5, w * 0.46, h * 0.36); fillShaded(cr, c, 2);
    ellipse(cr, w * 0.38, h * 0.4, w * 0.12, h * 0.07); fillFlat(cr, lighter(c, 0.3), 0);
  };
  p["hole"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h / 2, w * 0.48, h * 0.44); fillShaded(cr, hex("#8d6e63"), 0);
    ellipse(cr, w / 2, h * 0.55, w * 0.4, h * 0.32); fillFlat(cr, c, 0);
  };
  p["hole_lip"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    // Two curves between the same end points form a crescent. In the middle the lower one reaches
    // 0.75 h and the upper one 0.525 h, so the lip is 0.225 h thick there and thins out to nothing
    // at both ends.
    cairo_move_to(cr, w * 0.02, h * 0.3); cairo_curve_to(cr, w * 0.3, h * 0.9, w * 0.7, h * 0.9, w * 0.98, h * 0.3);
    cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.3, h * 0.6, w * 0.02, h * 0.3); fillShaded(cr, c, 2);
  };
  // Clothes of the dress-up screen (also drawn into the skeleton atlases).
  p["dress"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    cairo_move_to(cr, w * 0.3, h * 0.05); cairo_line_to(cr, w * 0.7, h * 0.05); cairo_line_to(cr, w * 0.98, h * 0.95);
    cairo_curve_to(cr, w * 0.7, h * 1.0, w * 0.3, h * 1.0, w * 0.02, h * 0.95); cairo_close_path(cr); fillShaded(cr, c);
    // The number n sets the pattern: 3 to 5 marks, hearts if it is odd and stars if it is even. It
    // is expected to be zero or more, since a negative remainder would reduce the count and shift
    // the marks.
    for (int i = 0; i < 3 + n % 3; ++i) {
      // Scatters the marks with remainders rather than a random source, so the same n gives the
      // same dress on each run. For n = 2 and i = 1 the remainders are 59 and 67, which gives x =
      // 0.545 w and y = 0.685 h. The range stays between 0.25 and 0.745 w, and between 0.35 and
      // 0.845 h.
      double x = w * (0.25 + 0.5 * ((i * 37 + n * 11) % 100) / 100.0), y = h * (0.35 + 0.5 * ((i * 53 + n * 7) % 100) / 100.0);
      if (n % 2) heartPath(cr, x, y, w * 0.08); else starPath(cr, x, y, w * 0.05, w * 0.025, 5);
      fillFlat(cr, lighter(c, 0.6), 0);
    }
    roundRect(cr, w * 0.28, h * 0.22, w * 0.44, h * 0.05, 3); fillFlat(cr, darker(c, 0.25), 0);
  };
  p["sleeves"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    for (int s : {0, 1}) { ellipse(cr, s ? w * 0.82 : w * 0.18, h / 2, w * 0.17, h * 0.45); fillShaded(cr, lighter(c, 0.15), 2); }
  };
  p["shoe"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    cairo_move_to(cr, w * 0.08, h * 0.2); cairo_line_to(cr, w * 0.5, h * 0.2); cairo_curve_to(cr, w * 0.6, h * 0.5, w * 0.95, h * 0.45, w * 0.95, h * 0.8);
    cairo_line_to(cr, w * 0.05, h * 0.85); cairo_close_path(cr); fillShaded(cr, c);
    roundRect(cr, w * 0.04, h * 0.8, w * 0.93, h * 0.16, 4); fillFlat(cr, darker(c, 0.5), 0);
    // Even numbers get a white button, odd ones stay plain.
    if (n % 2 == 0) { ellipse(cr, w * 0.45, h * 0.45, w * 0.07, w * 0.07); fillFlat(cr, hex("#ffffff"), 0); }
  };
  p["glasses"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    for (int s : {0, 1}) {
      double cx = s ? w * 0.72 : w * 0.28;
      // The frame style goes by the remainder of n by 3: stars, ovals or rounded rectangles. Just
      // the path is built here, and the two lines after it paint it.
      if (n % 3 == 0) starPath(cr, cx, h / 2, h * 0.45, h * 0.22, 5);
      else if (n % 3 == 1) ellipse(cr, cx, h / 2, w * 0.2, h * 0.4);
      else roundRect(cr, cx - w * 0.2, h * 0.12, w * 0.4, h * 0.76, 8);
      // The lens is filled with the path preserved, because a plain fill would clear it and leave
      // nothing for the frame to stroke. The low alpha keeps the eyes behind it visible.
      setColor(cr, withAlpha(lighter(c, 0.5), 0.45)); cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 5); setColor(cr, c); cairo_stroke(cr);
    }
    line(cr, w * 0.46, h * 0.45, w * 0.54, h * 0.45, 4, c);
  };
  p["suit"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string& l, int) {
    ellipse(cr, w / 2, h * 0.5, w * 0.48, h * 0.48); fillShaded(cr, c);
    ellipse(cr, w / 2, h * 0.55, w * 0.28, h * 0.3); fillFlat(cr, lighter(c, 0.45), 0);
    if (!l.empty()) drawText(cr, l, w / 2, h * 0.55, w * 0.5, h * 0.2, darker(c, 0.5));
  };
  p["hood"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int n) {
    // A hood round the face, with its own ears, horns or spikes depending on the costume.
    double cx = w / 2, cy = h * 0.62;
    // Ears, horns or spikes come before the hood, which then covers their lower ends. The spikes
    // of the last branch sit lower towards the sides, by 0.05 h for each step from the middle.
    if (n % 3 == 1) for (int s : {-1, 1}) { ellipse(cr, cx + s * w * 0.3, h * 0.22, w * 0.13, h * 0.13); fillShaded(cr, c); }
    else if (n % 3 == 2) for (int s : {-1, 1}) { cairo_move_to(cr, cx + s * w * 0.15, h * 0.35); cairo_line_to(cr, cx + s * w * 0.35, h * 0.02); cairo_line_to(cr, cx + s * w * 0.38, h * 0.4); cairo_close_path(cr); fillShaded(cr, lighter(c, 0.3)); }
    else for (int i = -2; i <= 2; ++i) { starPath(cr, cx + i * w * 0.12, h * 0.2 + std::abs(i) * h * 0.05, h * 0.1, h * 0.04, 3); fillShaded(cr, lighter(c, 0.3)); }
    ellipse(cr, cx, cy, w * 0.48, h * 0.37);
    ellipse(cr, cx, cy + h * 0.02, w * 0.36, h * 0.27);
    // Both ellipses are in one path. Under the even-odd rule a point inside the inner one is
    // enclosed twice and stays unpainted, which leaves the opening for the face. With the default
    // winding rule the opening could be filled in.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillShaded(cr, c);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  };
  p["paw_sleeve"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    roundRect(cr, w * 0.12, h * 0.05, w * 0.76, h * 0.9, w * 0.38); fillShaded(cr, c);
    ellipse(cr, w / 2, h * 0.82, w * 0.3, h * 0.12); fillFlat(cr, lighter(c, 0.45), 0);
  };
  p["paw_boot"] = [](cairo_t* cr, double w, double h, RGBA c, const std::string&, int) {
    ellipse(cr, w / 2, h * 0.55, w * 0.47, h * 0.42); fillShaded(cr, c);
    for (int i = -1; i <= 1; ++i) { ellipse(cr, w / 2 + i * w * 0.2, h * 0.3, w * 0.07, h * 0.1); fillFlat(cr, lighter(c, 0.45), 0); }
  };
  return p;
}

// Pictures are drawn on all cores at once: the table is built once, before any of them reads it.
const std::map<std::string, Painter>& painters() {
  // C++ initialises a local static once, and other threads arriving meanwhile wait for it.
  // Afterwards the map is only read, so no lock is needed. makePainters must not call paintShape
  // while it builds, since that would enter this initialisation a second time; calls inside the
  // stored painters are fine because they run later.
  static const std::map<std::string, Painter> table = makePainters();
  return table;
}

}  // namespace

RGBA itemColor(int j) {
  static const char* const colors[] = {"#9e9e9e", "#ff5c8a", "#4f8fe8", "#ffb300", "#43a047",
                                       "#8e24aa", "#ff7043", "#26c6da", "#e53935"};
  // Adding 9 before the second remainder keeps the index in range for negative numbers too: -1
  // becomes 8 and 9 becomes 0. The 9 must equal the number of colours in the list.
  return hex(colors[((j % 9) + 9) % 9]);
}

// Wraps by 7 exactly as costumeName does, so one index gives a colour and a name that belong
// together: 1 and 8 both give the second entry of each list. Add entries to both lists and change
// the 7 in both functions at once.
RGBA costumeColor(int j) {
  static const char* const colors[] = {"#9e9e9e", "#8d6e63", "#43a047", "#5c6bc0", "#ffb300", "#fafafa", "#fdd835"};
  return hex(colors[((j % 7) + 7) % 7]);
}

std::string costumeName(int j) {
  static const char* const names[] = {"", "Bear", "Dragon", "Star", "Lion", "Cow", "Bee"};
  return names[((j % 7) + 7) % 7];
}

// Returns false for an unknown name and leaves the context untouched. Otherwise the painter runs
// between a save and a restore, so its colours, widths, dashes and transforms do not reach the
// caller. The result says only that a painter was found, not that drawing succeeded. The label is
// matched or printed depending on the shape.
bool paintShape(cairo_t* cr, const std::string& shape, double w, double h, RGBA color,
                const std::string& label, int number) {
  auto& p = painters();
  auto it = p.find(shape);
  if (it == p.end()) return false;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  it->second(cr, w, h, color, label, number);
  cairo_restore(cr);
  return true;
}

// Unlike paintShape, this places the symbol by its centre and fits it to a square of side s,
// without needing a translation from the caller. An unknown name draws nothing and returns false,
// but still passes through the restore at the end, so save and restore stay paired.
bool paintGlyph(cairo_t* cr, const std::string& g, double cx, double cy, double s, RGBA c) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  double r = s / 2;
  // Fills a triangle whose first corner points along the angle, with the others 120 degrees apart.
  // With s = 100, r is 50 and the tip lies 35 from the centre. Since y grows downwards, half pi
  // points down and minus half pi points up.
  auto tri = [&](double angle) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 3; ++i) {
      double a = angle + i * 2 * M_PI / 3;
      double x = cx + r * 0.7 * std::cos(a), y = cy + r * 0.7 * std::sin(a);
      if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    setColor(cr, c); cairo_fill(cr);
  };
  auto stroke = [&](double wdt) { cairo_set_line_width(cr, wdt); setColor(cr, c); cairo_stroke(cr); };
  bool known = true;
  if (g == "play" || g == "right") tri(0);
  else if (g == "left") tri(M_PI);
  else if (g == "up") tri(-M_PI / 2);
  else if (g == "down") tri(M_PI / 2);
  else if (g == "next") { tri(0); cairo_move_to(cr, cx - r * 0.8, cy); cairo_line_to(cr, cx - r * 0.1, cy); stroke(s * 0.12); }
  else if (g == "home") {
    cairo_move_to(cr, cx - r * 0.75, cy - r * 0.05); cairo_line_to(cr, cx, cy - r * 0.75); cairo_line_to(cr, cx + r * 0.75, cy - r * 0.05);
    cairo_close_path(cr); setColor(cr, c); cairo_fill(cr);
    // The walls begin at -0.1 r, slightly above the roof's lower edge at -0.05 r, so no gap shows
    // between them. The colour set for the roof is still in force.
    cairo_rectangle(cr, cx - r * 0.5, cy - r * 0.1, r, r * 0.75); cairo_fill(cr);
  } else if (g == "close" || g == "no") {
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.5); cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
    // Both diagonals go into a single stroke, so a half-transparent colour is not doubled where
    // they cross.
    cairo_move_to(cr, cx + r * 0.5, cy - r * 0.5); cairo_line_to(cr, cx - r * 0.5, cy + r * 0.5); stroke(s * 0.14);
  } else if (g == "yes") {
    cairo_move_to(cr, cx - r * 0.55, cy); cairo_line_to(cr, cx - r * 0.15, cy + r * 0.45); cairo_line_to(cr, cx + r * 0.6, cy - r * 0.45); stroke(s * 0.14);
  } else if (g == "level") {
    // Cells of 0.6 r at steps of 0.7 r leave gaps of 0.1 r, and the grid runs from -0.65 r to 0.65
    // r, centred on the symbol.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) { roundRect(cr, cx - r * 0.65 + i * r * 0.7, cy - r * 0.65 + j * r * 0.7, r * 0.6, r * 0.6, r * 0.12); setColor(cr, c); cairo_fill(cr); }
  } else if (g == "more") {
    for (int i = -1; i <= 1; ++i) { ellipse(cr, cx + i * r * 0.55, cy, r * 0.18, r * 0.18); setColor(cr, c); cairo_fill(cr); }
  } else if (g == "game") {
    roundRect(cr, cx - r * 0.8, cy - r * 0.35, r * 1.6, r * 0.8, r * 0.35); setColor(cr, c); cairo_fill(cr);
    // The cross and the button use a fixed dark colour over the caller's one, so that they stand
    // out from the pad. Both bars of the cross are centred on -0.38 r.
    RGBA hole{0.3, 0.2, 0.5, 1};
    cairo_rectangle(cr, cx - r * 0.58, cy - r * 0.05, r * 0.4, r * 0.12); setColor(cr, hole); cairo_fill(cr);
    cairo_rectangle(cr, cx - r * 0.44, cy - r * 0.19, r * 0.12, r * 0.4); cairo_fill(cr);
    ellipse(cr, cx + r * 0.4, cy, r * 0.1, r * 0.1); cairo_fill(cr);
  } else if (g == "video") {
    roundRect(cr, cx - r * 0.7, cy - r * 0.45, r * 1.4, r * 0.9, r * 0.25); setColor(cr, c); cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.2, cy - r * 0.25); cairo_line_to(cr, cx + r * 0.3, cy); cairo_line_to(cr, cx - r * 0.2, cy + r * 0.25);
    // The triangle's colour is fixed too, and only the plate behind it follows the caller's.
    cairo_close_path(cr); setColor(cr, hex("#e62117")); cairo_fill(cr);
  } else if (g == "sound_on" || g == "sound_off") {
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.2); cairo_line_to(cr, cx - r * 0.35, cy - r * 0.2); cairo_line_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx, cy + r * 0.55); cairo_line_to(cr, cx - r * 0.35, cy + r * 0.2); cairo_line_to(cr, cx - r * 0.7, cy + r * 0.2);
    cairo_close_path(cr); setColor(cr, c); cairo_fill(cr);
    if (g == "sound_on") {
      // Without a new sub-path, cairo would join the end of the first arc to the start of the
      // second with a straight line.
      for (int i = 1; i <= 2; ++i) { cairo_new_sub_path(cr); cairo_arc(cr, cx, cy, r * 0.3 * i, -M_PI / 4, M_PI / 4); }
      stroke(s * 0.07);
    } else {
      cairo_move_to(cr, cx + r * 0.2, cy - r * 0.3); cairo_line_to(cr, cx + r * 0.7, cy + r * 0.3);
      cairo_move_to(cr, cx + r * 0.7, cy - r * 0.3); cairo_line_to(cr, cx + r * 0.2, cy + r * 0.3); stroke(s * 0.08);
    }
  } else if (g == "replay") {
    // The arc runs from -54 to 252 degrees and leaves a gap at the top. The arrowhead is placed at
    // its starting point, on the upper right, which is worked out again below from the same angle
    // and radius; change them together.
    cairo_arc(cr, cx, cy, r * 0.5, -M_PI * 0.3, M_PI * 1.4); stroke(s * 0.12);
    double ax = cx + r * 0.5 * std::cos(-M_PI * 0.3), ay = cy + r * 0.5 * std::sin(-M_PI * 0.3);
    cairo_move_to(cr, ax + r * 0.25, ay - r * 0.05); cairo_line_to(cr, ax - r * 0.05, ay - r * 0.3); cairo_line_to(cr, ax - r * 0.12, ay + r * 0.15);
    cairo_close_path(cr); setColor(cr, c); cairo_fill(cr);
  } else if (g == "dress" || g == "shoe" || g == "glasses" || g == "costume") {
    std::string shape = g == "costume" ? "hood" : g;
    // Moves the origin so that a square of side 1.4 r is centred on the symbol: with s = 100 the
    // shift is 35 and the side 70. The restore at the end undoes it.
    cairo_translate(cr, cx - r * 0.7, cy - r * 0.7);
    // These symbols are always white and ignore the colour passed in. The number 2 picks the
    // variant: five stars on the dress, the shoe with a button, rectangular glasses, and the hood
    // with horns.
    paintShape(cr, shape, r * 1.4, r * 1.4, kWhite, "", 2);
  } else {
    known = false;
  }
  cairo_restore(cr);
  return known;
}

}  // namespace assetgen
