#include "contact_sheet.h"

#include "paint.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr int kCols = 10, kRows = 7, kCellW = 160, kCellH = 176, kPad = 20, kTitle = 40;

std::string shortName(std::string name) {
  const std::string prefix = "ZNV_280721_";
  if (name.rfind(prefix, 0) == 0) name = "~" + name.substr(prefix.size());
  return name;
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
  for (double ty = 0; ty < h; ty += 10)
    for (double tx = 0; tx < w; tx += 10) {
      cairo_rectangle(cr, x + tx, y + ty, std::min(10.0, w - tx), std::min(10.0, h - ty));
      bool dark = (int(tx / 10) + int(ty / 10)) % 2;
      cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9);
      cairo_fill(cr);
    }
}

}  // namespace

std::vector<std::string> writeContactSheet(const Manifest& manifest, const std::string& packDir, const std::string& file) {
  std::vector<std::string> names;
  for (const Entry* e : manifest.ofKind("picture"))
    for (const auto& m : members(*e)) names.push_back(m.name);
  for (const auto& f : manifest.families())
    for (const auto& b : f.bases) names.push_back(b + ".png");

  std::string stem = file;
  if (stem.size() > 4 && stem.substr(stem.size() - 4) == ".png") stem.resize(stem.size() - 4);
  const int perPage = kCols * kRows;
  const int pages = (int(names.size()) + perPage - 1) / perPage;
  std::vector<std::string> written;
  for (int page = 0; page < pages; ++page) {
    int W = kPad * 2 + kCols * kCellW, H = kPad * 2 + kTitle + kRows * kCellH;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawText(cr, "Bunny Care placeholder pack - page " + std::to_string(page + 1) + " of " + std::to_string(pages),
             W / 2.0, kPad + kTitle / 2.0, W * 0.8, kTitle * 0.8, {0.2, 0.2, 0.3, 1});
    for (int i = 0; i < perPage; ++i) {
      size_t idx = size_t(page * perPage + i);
      if (idx >= names.size()) break;
      double x = kPad + (i % kCols) * kCellW, y = kPad + kTitle + (i / kCols) * kCellH;
      double bw = kCellW - 12, bh = kCellH - 46;
      checker(cr, x + 6, y + 4, bw, bh);
      cairo_surface_t* img = cairo_image_surface_create_from_png((packDir + "/" + names[idx]).c_str());
      std::string size = "missing";
      if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
        size = std::to_string(iw) + "x" + std::to_string(ih);
        double k = std::min({bw / iw, bh / ih, 1.0});
        cairo_save(cr);
        cairo_translate(cr, x + 6 + (bw - iw * k) / 2, y + 4 + (bh - ih * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      } else {
        cairo_rectangle(cr, x + 6, y + 4, bw, bh);
        cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
        cairo_fill(cr);
      }
      cairo_surface_destroy(img);
      drawText(cr, shortName(names[idx]), x + kCellW / 2.0, y + bh + 16, kCellW - 6, 16, {0.1, 0.1, 0.1, 1});
      drawText(cr, size, x + kCellW / 2.0, y + bh + 32, kCellW - 6, 13, {0.4, 0.4, 0.5, 1});
    }
    cairo_destroy(cr);
    std::string out = stem + "-" + std::to_string(page + 1) + ".png";
    auto status = cairo_surface_write_to_png(s, out.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(out + ": cannot be written");
    written.push_back(out);
  }
  return written;
}

}  // namespace assetgen
