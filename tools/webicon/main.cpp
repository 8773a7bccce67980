// webicon: the web app's home-screen icon, drawn from two pictures of the built asset pack: a
// background cut to its centre square and a picture (the title) set over it, inside the middle 80%
// that a round or squircle mask of the phone leaves visible.
//
//   webicon --background PNG --picture PNG --size N --out PNG
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

Surface readPng(const std::string& path) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "webicon: cannot read %s: %s\n", path.c_str(),
                 cairo_status_to_string(cairo_surface_status(s.get())));
    return Surface(nullptr, &cairo_surface_destroy);
  }
  return s;
}

// Draws `picture` scaled by `scale` with its centre at (cx, cy).
void drawCentred(cairo_t* cr, cairo_surface_t* picture, double scale, double cx, double cy) {
  const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, -w / 2, -h / 2);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
}

int usage() {
  std::fprintf(stderr, "usage: webicon --background PNG --picture PNG --size N --out PNG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string background, picture, out;
  int size = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    if (a == "--background") background = v;
    else if (a == "--picture") picture = v;
    else if (a == "--out") out = v;
    else if (a == "--size") size = std::atoi(v);
    else return usage();
  }
  if (background.empty() || picture.empty() || out.empty() || size < 16 || size > 4096) return usage();

  Surface bg = readPng(background), fg = readPng(picture);
  if (!bg || !fg) return 1;
  Surface icon(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), &cairo_surface_destroy);
  Context cr(cairo_create(icon.get()), &cairo_destroy);

  const double bw = cairo_image_surface_get_width(bg.get()), bh = cairo_image_surface_get_height(bg.get());
  drawCentred(cr.get(), bg.get(), size / (bw < bh ? bw : bh), size / 2.0, size / 2.0);
  const double fw = cairo_image_surface_get_width(fg.get()), fh = cairo_image_surface_get_height(fg.get());
  const double inner = 0.8 * size;
  drawCentred(cr.get(), fg.get(), inner / (fw > fh ? fw : fh), size / 2.0, size / 2.0);

  cairo_surface_flush(icon.get());
  if (cairo_surface_write_to_png(icon.get(), out.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "webicon: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
