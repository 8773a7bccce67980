// Background scenes, 768 x 1024, drawn as simple rooms and landscapes with gradients.
// Picture space is y-down; the game's design space is y-up, so a design height Y is at
// picture row h - Y.

#include "pictures.h"

#include "paint.h"
#include "shapes.h"

#include <cmath>
#include <functional>
#include <map>

namespace assetgen {
namespace {

using Scene = std::function<void(cairo_t*, double, double, int)>;

// Draws a rod of fixed width and colour; the bathroom and the wardrobe use it. It changes the line
// width and the source colour of the context, so callers must set their own afterwards.
void line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_set_line_width(cr, 10);
  setColor(cr, hex("#90a4ae"));
  cairo_stroke(cr);
}

// Lays a checkerboard from the top left corner. Each tile is two pixels smaller than its cell, so
// what was painted before shows through as joints. Tiles are not cut at the far edges: a height of
// 204.8 with size 48 takes five rows and covers 240.
void tiles(cairo_t* cr, double x, double y, double w, double h, double size, RGBA a, RGBA b) {
  for (double ty = y; ty < y + h; ty += size)
    for (double tx = x; tx < x + w; tx += size) {
      int k = int((tx - x) / size) + int((ty - y) / size);
      cairo_rectangle(cr, tx + 1, ty + 1, size - 2, size - 2);
      setColor(cr, k % 2 ? a : b);
      cairo_fill(cr);
    }
}

// x and y give the centre of the leftmost puff, not of the cloud, which spans from x - 0.5s to x +
// 1.4s. All puffs go into one path with a single fill, so their overlaps do not become more
// opaque.
void cloud(cairo_t* cr, double x, double y, double s) {
  for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 0.5}, {0.45, -0.2, 0.45}, {0.9, 0.0, 0.5}, {0.45, 0.15, 0.5}}) ellipse(cr, x + dx * s, y + dy * s, r * s, r * s * 0.8);
  setColor(cr, {1, 1, 1, 0.9});
  cairo_fill(cr);
}

// top is the line of the dips between the humps. The control points lie 40, 70 or 100 above it,
// and a curve reaches three quarters of that, so the crests rise 30, 52.5 or 75. The seed shifts
// the sequence, and everything down to h is filled.
void hills(cairo_t* cr, double w, double top, double h, RGBA c, int seed) {
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, top);
  for (int i = 0; i < 4; ++i) {
    double x0 = w * i / 4, x1 = w * (i + 1) / 4;
    double peak = top - 40 - 30 * ((i + seed) % 3);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, peak, x0 + (x1 - x0) * 0.7, peak, x1, top);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  fillShaded(cr, c, 0);
}

// The rectangle is the glass; the frame adds 8 pixels on each side, so callers must leave room for
// it. The bars come after the sky, which would otherwise cover them.
void window(cairo_t* cr, double x, double y, double w, double h, RGBA sky) {
  roundRect(cr, x - 8, y - 8, w + 16, h + 16, 8);
  fillShaded(cr, hex("#fafafa"), 2);
  fillGradient(cr, x, y, w, h, sky, lighter(sky, 0.5));
  cairo_rectangle(cr, x + w / 2 - 3, y, 6, h);
  cairo_rectangle(cr, x, y + h / 2 - 3, w, 6);
  setColor(cr, hex("#fafafa"));
  cairo_fill(cr);
}

// Spreads n flowers between rows y0 and y1 by modular steps, so the same seed repeats the same
// field. As 37 has no common factor with 100, the first hundred flowers all get different columns.
void flowers(cairo_t* cr, double w, double y0, double y1, int n, int seed) {
  for (int i = 0; i < n; ++i) {
    double x = w * ((i * 37 + seed * 11) % 100) / 100.0, y = y0 + (y1 - y0) * ((i * 53 + seed) % 100) / 100.0;
    static const char* const cols[] = {"#ff80ab", "#fff176", "#ffffff", "#ce93d8"};
    for (int p = 0; p < 5; ++p) {
      double a = p * 2 * M_PI / 5;
      ellipse(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 5, 5);
    }
    setColor(cr, hex(cols[i % 4]));
    cairo_fill(cr);
    ellipse(cr, x, y, 3.5, 3.5);
    setColor(cr, hex("#ffb300"));
    cairo_fill(cr);
  }
}

// Builds the table from scene name to painter. Painters mix shares of w and h with fixed pixel
// positions, so they fit only a picture near 768 x 1024. Of all the scenes, only meadow and lanes
// use the number: the first as a seed, the second as a frame.
std::map<std::string, Scene> makeScenes() {
  std::map<std::string, Scene> s;
  auto meadow = [](cairo_t* cr, double w, double h, int seed) {
    fillGradient(cr, 0, 0, w, h * 0.6, hex("#6ec6ff"), hex("#d6f0ff"));
    cloud(cr, w * 0.15, h * 0.12, 80);
    cloud(cr, w * 0.62, h * 0.2, 60);
    hills(cr, w, h * 0.6, h, hex("#9ccc65"), seed);
    hills(cr, w, h * 0.72, h, hex("#7cb342"), seed + 1);
    flowers(cr, w, h * 0.75, h * 0.98, 30, seed);
  };
  s["meadow"] = meadow;
  // The meadow painter is captured by copy because the local one is gone once makeScenes returns.
  // The fixed seed 2 keeps this picture the same for every number.
  s["loading"] = [meadow](cairo_t* cr, double w, double h, int) {
    meadow(cr, w, h, 2);
    for (int i = 0; i < 12; ++i) {
      starPath(cr, w * ((i * 29) % 100) / 100.0, h * (0.05 + 0.4 * ((i * 41) % 100) / 100.0), 12, 5, 5);
      setColor(cr, hex("#fff59d"));
      cairo_fill(cr);
    }
  };
  s["stage"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#ffd1e8"), hex("#ff8fc6"));
    // Eight beams fan out from a point 50 pixels above the picture, each 80 wide at the bottom,
    // from -60 to w + 20 overall. They are filled one by one, so the light builds up where they
    // overlap near the top.
    for (int i = 0; i < 8; ++i) {
      cairo_move_to(cr, w / 2, -50);
      cairo_line_to(cr, w * (i / 7.0) - 60, h);
      cairo_line_to(cr, w * (i / 7.0) + 20, h);
      cairo_close_path(cr);
      setColor(cr, {1, 1, 1, 0.12});
      cairo_fill(cr);
    }
    ellipse(cr, w / 2, h * 0.86, w * 0.45, h * 0.08);
    fillShaded(cr, hex("#ffe082"), 3);
  };
  s["map"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#a5d6a7"), hex("#66bb6a"));
    cairo_move_to(cr, w * 0.1, h);
    cairo_curve_to(cr, w * 0.9, h * 0.8, w * 0.1, h * 0.4, w * 0.8, 0);
    cairo_set_line_width(cr, 60);
    setColor(cr, hex("#ffe0b2"));
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) {
      ellipse(cr, w * ((i * 37) % 100) / 100.0, h * ((i * 61) % 100) / 100.0, 36, 30);
      setColor(cr, hex("#388e3c"));
      cairo_fill(cr);
    }
  };
  s["popup"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#5c6bc0"), hex("#283593"));
    for (int i = 0; i < 30; ++i) {
      starPath(cr, w * ((i * 37) % 100) / 100.0, h * ((i * 71) % 100) / 100.0, 8, 3, 4);
      setColor(cr, {1, 1, 1, 0.5});
      cairo_fill(cr);
    }
  };
  s["room"] = [](cairo_t* cr, double w, double h, int) {
    // Wall with two windows at design (118, 692) and (240, 692), a wooden floor below.
    fillGradient(cr, 0, 0, w, h * 0.55, hex("#ffe0b2"), hex("#ffcc80"));
    for (double x = 0; x < w; x += 48) { cairo_rectangle(cr, x, 0, 24, h * 0.55); setColor(cr, {1, 1, 1, 0.12}); cairo_fill(cr); }
    // Subtracting 692 and then half the height of 200 centres the window on the design height: at
    // h = 1024 its glass starts at row 232. Half the width of 108 added to 64 gives the centre
    // 118, and 186 gives 240 in the same way.
    window(cr, 64, h - 692 - 100, 108, 200, hex("#81d4fa"));
    window(cr, 186, h - 692 - 100, 108, 200, hex("#81d4fa"));
    fillGradient(cr, 0, h * 0.55, w, h * 0.45, hex("#bc8a5f"), hex("#8d5a3b"));
    for (double y = h * 0.55; y < h; y += 40) { cairo_rectangle(cr, 0, y, w, 3); setColor(cr, hex("#6d4c41")); cairo_fill(cr); }
    roundRect(cr, 470, h * 0.18, 220, 300, 10);
    fillShaded(cr, hex("#a1887f"), 3);
    for (int i = 0; i < 3; ++i) { roundRect(cr, 485, h * 0.2 + i * 95, 190, 80, 6); fillShaded(cr, hex("#d7ccc8"), 2); }
  };
  s["bathroom"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#e1f5fe"), hex("#b3e5fc"));
    tiles(cr, 0, 0, w, h * 0.75, 64, hex("#b3e5fc"), hex("#e1f5fe"));
    fillGradient(cr, 0, h * 0.75, w, h * 0.25, hex("#90caf9"), hex("#64b5f6"));
    roundRect(cr, 40, h * 0.72, w - 80, 240, 80);
    fillShaded(cr, hex("#fafafa"), 4);
    for (int i = 0; i < 8; ++i) { ellipse(cr, 90 + i * 80, h * 0.73, 34, 26); setColor(cr, {1, 1, 1, 0.95}); cairo_fill(cr); }
    // The rod hangs from the top edge and ends 60 above design height 883, which is row 81 at h =
    // 1024.
    line(cr, w * 0.53, 0, w * 0.53, h - 883 - 60);
  };
  s["night_sky"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#0d1b4c"), hex("#3949ab"));
    for (int i = 0; i < 40; ++i) {
      ellipse(cr, w * ((i * 37) % 100) / 100.0, h * 0.6 * ((i * 53) % 100) / 100.0, 2 + i % 3, 2 + i % 3);
      setColor(cr, {1, 1, 0.85, 0.9});
      cairo_fill(cr);
    }
  };
  s["bedroom"] = [](cairo_t* cr, double w, double h, int) {
    // The window at the top left is left clear: the sky, moon and stars show through it.
    cairo_rectangle(cr, 0, 0, w, h);
    // The window joins the full rectangle in one path, and under the even-odd rule the area inside
    // both is left unpainted. Its top lies at -20, so only the lower corners look rounded and the
    // opening covers rows 0 to 270.
    roundRect(cr, 24, -20, 300, 290, 20);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.58, 0.46, 0.8);
    // The stops at 0.65 and 0.66 lie close together to make a nearly sharp edge between wall and
    // floor, at about rows 666 to 676 when h is 1024.
    cairo_pattern_add_color_stop_rgb(g, 0.65, 0.45, 0.33, 0.68);
    cairo_pattern_add_color_stop_rgb(g, 0.66, 0.42, 0.3, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.2, 0.16);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The fill rule stays in force until it is changed, so it goes back to the default before the
    // later fills.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundRect(cr, 24, -20, 300, 290, 20);
    cairo_set_line_width(cr, 14);
    setColor(cr, hex("#ffe0b2"));
    cairo_stroke(cr);
    cairo_rectangle(cr, 171, 0, 6, 270);
    setColor(cr, hex("#ffe0b2"));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) { starPath(cr, 400 + i * 60, 120 + (i % 2) * 50, 10, 4, 5); setColor(cr, {1, 1, 0.8, 0.35}); cairo_fill(cr); }
  };
  s["kitchen"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h * 0.7, hex("#fff9c4"), hex("#ffe082"));
    tiles(cr, 0, h * 0.42, w, h * 0.2, 48, hex("#ffffff"), hex("#ffccbc"));
    for (int i = 0; i < 3; ++i) { roundRect(cr, 40 + i * 240, 40, 200, 180, 12); fillShaded(cr, hex("#a5d6a7"), 3); }
    fillGradient(cr, 0, h * 0.7, w, h * 0.3, hex("#bcaaa4"), hex("#8d6e63"));
  };
  s["clinic"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h * 0.65, hex("#e0f7fa"), hex("#b2ebf2"));
    fillGradient(cr, 0, h * 0.65, w, h * 0.35, hex("#cfd8dc"), hex("#90a4ae"));
    roundRect(cr, w - 200, 60, 150, 150, 20);
    fillShaded(cr, hex("#ffffff"), 3);
    // Both bars share the centre (w - 125, 135), which is also the middle of the white plate, and
    // one fill merges them into a cross.
    cairo_rectangle(cr, w - 145, 85, 40, 100);
    cairo_rectangle(cr, w - 175, 115, 100, 40);
    setColor(cr, hex("#e53935"));
    cairo_fill(cr);
    roundRect(cr, 40, 80, 220, 160, 10);
    fillShaded(cr, hex("#fff8e1"), 3);
    drawText(cr, "Dr. Bunny", 150, 160, 180, 60, hex("#00838f"));
  };
  s["wardrobe"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h, hex("#f8bbd0"), hex("#f48fb1"));
    for (int i = 0; i < 2; ++i) { roundRect(cr, 20 + i * (w - 200), 80, 160, 640, 14); fillShaded(cr, hex("#ce93d8"), 4); }
    line(cr, 200, 120, w - 200, 120);
    // Each dress is moved into place under its own save and restore; without them the offsets
    // would add up. The dresses start at row 130, just under the rod, which is centred on 120 and
    // 10 thick.
    for (int i = 0; i < 5; ++i) { cairo_save(cr); cairo_translate(cr, 230 + i * 64, 130); paintShape(cr, "dress", 50, 90, hex(i % 2 ? "#fff59d" : "#80deea"), "", i); cairo_restore(cr); }
    ellipse(cr, w / 2, h * 0.9, w * 0.4, 60);
    fillShaded(cr, hex("#fce4ec"), 3);
  };
  s["pond"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h * 0.15, hex("#81d4fa"), hex("#e1f5fe"));
    fillGradient(cr, 0, h * 0.15, w, h * 0.1, hex("#9ccc65"), hex("#7cb342"));
    // The water starts at 0.22h, above the lower end of the bank at 0.25h, so it overlaps the bank
    // and leaves no gap.
    fillGradient(cr, 0, h * 0.22, w, h * 0.78, hex("#4fc3f7"), hex("#0277bd"));
    for (int i = 0; i < 14; ++i) {
      double x = w * ((i * 37) % 100) / 100.0, y = h * (0.3 + 0.65 * ((i * 59) % 100) / 100.0);
      ellipse(cr, x, y, 40, 8);
      cairo_set_line_width(cr, 3);
      setColor(cr, {1, 1, 1, 0.35});
      cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) { ellipse(cr, 60 + i * 220, h * 0.93, 50, 22); fillShaded(cr, hex("#66bb6a"), 2); }
  };
  s["far_hills"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h * 0.35, hex("#4fc3f7"), hex("#e1f5fe"));
    cloud(cr, w * 0.1, h * 0.08, 60);
    cloud(cr, w * 0.7, h * 0.14, 50);
    // The dips lie at 0.34h, just above the end of the sky at 0.35h, so no transparent strip opens
    // between them.
    hills(cr, w, h * 0.34, h, hex("#7cb342"), 1);
  };
  s["lanes"] = [](cairo_t* cr, double w, double h, int n) {
    // Three lanes from the horizon (design y 682) to the bottom; stripes move by frame.
    double hy = h - 682;
    // The road widens from 110 pixels at the horizon to beyond both sides of the picture at the
    // bottom. No background is painted here, so the area around the road stays transparent.
    cairo_move_to(cr, 330, hy); cairo_line_to(cr, 440, hy); cairo_line_to(cr, w + 60, h); cairo_line_to(cr, -60, h); cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, hy, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.82, 0.65, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.42, 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int k = 0; k < 2; ++k) {
      double bx = 247 + k * 260, tx = 377 + k * 16;
      for (int i = 0; i < 8; ++i) {
        // Squaring the position crowds the stripes towards the horizon, which gives the
        // perspective. Each frame from 1 to 4 moves them on by a quarter step; a fifth would put
        // every stripe where its neighbour was in frame 1, so the four frames loop. For n = 1 and
        // i = 1, t0 is about 0.016 and t1 about 0.035.
        double t0 = std::pow((i + (n - 1) / 4.0) / 8.0, 2), t1 = std::pow((i + 0.5 + (n - 1) / 4.0) / 8.0, 2);
        // The last stripe can run past the bottom: for i = 7 and n = 4, t1 is about 1.06. The same
        // limit is applied to y and x so that the stripe keeps its direction.
        double y0 = hy + (h - hy) * t0, y1 = hy + (h - hy) * std::min(t1, 1.0);
        double x0 = tx + (bx - tx) * t0, x1 = tx + (bx - tx) * std::min(t1, 1.0);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_width(cr, 2 + 10 * t1);
        setColor(cr, {1, 1, 1, 0.85});
        cairo_stroke(cr);
      }
    }
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < 6; ++i) {
        // The bushes use the same quarter steps as the stripes, with six positions instead of
        // eight, so they loop over the same four frames. They are painted from the horizon
        // forwards, so nearer and larger ones cover those behind.
        double t = std::pow((i + (n - 1) / 4.0) / 6.0, 2);
        double x = side ? 450 + (w + 40 - 450) * t : 320 - (320 + 40) * t, y = hy + (h - hy) * t;
        ellipse(cr, x, y, 8 + 50 * t, 6 + 40 * t);
        setColor(cr, hex("#388e3c"));
        cairo_fill(cr);
      }
  };
  s["garden"] = [](cairo_t* cr, double w, double h, int) {
    fillGradient(cr, 0, 0, w, h * 0.6, hex("#81d4fa"), hex("#e1f5fe"));
    ellipse(cr, w * 0.85, h * 0.1, 60, 60);
    setColor(cr, hex("#ffee58"));
    cairo_fill(cr);
    cloud(cr, w * 0.15, h * 0.15, 70);
    hills(cr, w, h * 0.5, h, hex("#aed581"), 0);
  };
  return s;
}

// Pictures are drawn on all cores at once: the table is built once, before any of them reads it.
const std::map<std::string, Scene>& scenes() {
  // The language makes concurrent first callers wait until this table is complete. After that it
  // is only read, which needs no lock; a scene that changed the table or kept state of its own
  // would break that.
  static const std::map<std::string, Scene> table = makeScenes();
  return table;
}

}  // namespace

// An unknown name returns before anything is drawn, leaving the error to the caller. The save and
// restore undo the colours, line widths and fill rules a scene sets. w and h reach the scene as
// doubles, so divisions such as w * i / 4 are not truncated.
bool paintScene(cairo_t* cr, const std::string& scene, int w, int h, int number) {
  auto& s = scenes();
  auto it = s.find(scene);
  if (it == s.end()) return false;
  cairo_save(cr);
  it->second(cr, w, h, number);
  cairo_restore(cr);
  return true;
}

}  // namespace assetgen
