/*
 * Lays out a manifest's pictures, atlas pages and assembled skeletons in a captioned grid, and
 * writes it as numbered PNG pages whose paths it returns. One flat list of names drives the
 * layout: a name with a dot is loaded as an image, and one without is posed from its JSON and
 * atlas files. An image that cannot be loaded, or a skeleton whose files cannot be opened or
 * parsed, is marked "missing" in its cell and the sheet goes on, while a page that cannot be
 * written throws.
 */
#include "contact_sheet.h"

#include "paint.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

// These give 70 cells on a page of 1640 by 1312 pixels: 2*20 + 10*160 wide and 2*20 + 40 + 7*176
// high.
constexpr int kCols = 10, kRows = 7, kCellW = 160, kCellH = 176, kPad = 20, kTitle = 40;

std::string shortName(std::string name) {
  const std::string prefix = "ZNV_280721_";
  if (name.rfind(prefix, 0) == 0) name = "~" + name.substr(prefix.size());
  return name;
}

// The pattern shows through wherever a picture is transparent.
void checker(cairo_t* cr, double x, double y, double w, double h) {
  for (double ty = 0; ty < h; ty += 10)
    for (double tx = 0; tx < w; tx += 10) {
      // Tiles at the right and bottom edges are cut to fit: in a box 148 wide the last column is 8
      // wide.
      cairo_rectangle(cr, x + tx, y + ty, std::min(10.0, w - tx), std::min(10.0, h - ty));
      bool dark = (int(tx / 10) + int(ty / 10)) % 2;
      cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9);
      cairo_fill(cr);
    }
}

// Draws a skeleton of the pack in its setup pose into the box (x, y, w, h): bones and slot
// attachments as the format describes them, so the sheet shows the bunny the game will show.
bool drawSkeleton(cairo_t* cr, const std::string& packDir, const std::string& base, double x, double y, double w, double h) {
  std::ifstream jf(packDir + "/" + base + ".json"), af(packDir + "/" + base + ".atlas");
  if (!jf || !af) return false;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jf);
  } catch (const std::exception&) {
    return false;
  }
  // Region name to x, y, width and height in page pixels. Lines starting with other words are
  // ignored.
  std::map<std::string, std::array<int, 4>> regions;
  std::string pageName;
  for (std::string line; std::getline(af, line);) {
    std::istringstream ls(line);
    std::string word, name;
    ls >> word >> name;
    if (word == "page") pageName = name;
    if (word == "region") {
      std::array<int, 4> r{};
      ls >> r[0] >> r[1] >> r[2] >> r[3];
      regions[name] = r;
    }
  }
  cairo_surface_t* page = cairo_image_surface_create_from_png((packDir + "/" + pageName).c_str());
  if (cairo_surface_status(page) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(page);
    return false;
  }
  std::map<std::string, cairo_matrix_t> world;
  for (const auto& b : j["bones"]) {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    // A parent has to come before its children in the list, because its world matrix is looked up
    // here and must already be filled in.
    if (b.contains("parent")) m = world[b["parent"].get<std::string>()];
    cairo_matrix_t local;
    cairo_matrix_init_translate(&local, b.value("x", 0.0), b.value("y", 0.0));
    cairo_matrix_rotate(&local, b.value("rotation", 0.0) * M_PI / 180);
    cairo_matrix_scale(&local, b.value("scaleX", 1.0), b.value("scaleY", 1.0));
    // Cairo applies the first factor first, so a point goes through the bone's own scale, rotation
    // and offset and then through the parent's matrix.
    cairo_matrix_multiply(&m, &local, &m);
    world[b["name"].get<std::string>()] = m;
  }
  double sw = j["skeleton"].value("width", 400.0), sh = j["skeleton"].value("height", 800.0);
  // The tighter side decides, with 5% left as margin. A 400 by 800 skeleton in a 148 by 130 box
  // gets min(0.37, 0.1625) * 0.95, about 0.154. The floor of 1 avoids dividing by zero.
  double k = std::min(w / std::max(sw, 1.0), h / std::max(sh, 1.0)) * 0.95;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // The skeleton's origin sits at the middle of the box, 8 pixels above its bottom edge.
  cairo_translate(cr, x + w / 2, y + h - 8);
  cairo_scale(cr, k, -k);  // skeleton space is y-up
  // Slots are painted in list order, so later ones cover earlier ones.
  for (const auto& s : j["slots"]) {
    if (!s["attachment"].is_string()) continue;
    std::string color = s.value("color", std::string("ffffffff"));
    // Only the last two hex digits, the alpha, are used: "ffffff80" gives 128/255, about 0.5. The
    // tint is not applied.
    double alpha = std::strtol(color.substr(6, 2).c_str(), nullptr, 16) / 255.0;
    if (alpha <= 0) continue;
    const auto& a = j["attachments"][s["name"].get<std::string>()][s["attachment"].get<std::string>()];
    auto r = regions.find(a["region"].get<std::string>());
    if (r == regions.end()) continue;
    auto [rx, ry, rw, rh] = r->second;
    cairo_save(cr);
    cairo_transform(cr, &world[s["bone"].get<std::string>()]);
    cairo_translate(cr, a.value("x", 0.0), a.value("y", 0.0));
    cairo_rotate(cr, a.value("rotation", 0.0) * M_PI / 180);
    cairo_scale(cr, a.value("scaleX", 1.0), a.value("scaleY", 1.0));
    double aw = a.value("width", double(rw)), ah = a.value("height", double(rh));
    // Moves to the attachment's top left corner and turns y downwards again, so that one unit is
    // one region pixel. A 50 by 100 region shown at 100 by 200 is shifted by (-50, 100) and scaled
    // by (2, -2), which puts its far corner at (50, -100).
    cairo_translate(cr, -aw / 2, ah / 2);
    cairo_scale(cr, aw / rw, -ah / rh);
    cairo_rectangle(cr, 0, 0, rw, rh);
    cairo_clip(cr);
    // The offset brings the region's corner to the origin, and the clip above hides its neighbours
    // on the page.
    cairo_set_source_surface(cr, page, -rx, -ry);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  cairo_surface_destroy(page);
  return true;
}

}  // namespace

std::vector<std::string> writeContactSheet(const Manifest& manifest, const std::string& packDir, const std::string& file) {
  // Pictures, then atlas pages, then each skeleton put together (a name without ".png").
  std::vector<std::string> names;
  for (const Entry* e : manifest.ofKind("picture"))
    for (const auto& m : members(*e)) names.push_back(m.name);
  for (const auto& f : manifest.families())
    for (const auto& b : f.bases) names.push_back(b + ".png");
  for (const auto& f : manifest.families())
    for (const auto& b : f.bases) names.push_back(b);

  std::string stem = file;
  // "sheet.png" becomes "sheet", and the pages are then "sheet-1.png", "sheet-2.png" and so on.
  if (stem.size() > 4 && stem.substr(stem.size() - 4) == ".png") stem.resize(stem.size() - 4);
  const int perPage = kCols * kRows;
  // Rounds up: 70 names need one page and 71 need two. With no names there are no pages and the
  // result is empty.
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
      // Cell 23 is column 3 of row 2, both counted from 0, so it starts at x = 500, y = 412.
      double x = kPad + (i % kCols) * kCellW, y = kPad + kTitle + (i / kCols) * kCellH;
      // The 46 pixels kept back in height hold the two caption lines under the box.
      double bw = kCellW - 12, bh = kCellH - 46;
      checker(cr, x + 6, y + 4, bw, bh);
      // A skeleton's base name must therefore contain no dot, or it would be loaded as an image.
      bool isSkeleton = names[idx].find('.') == std::string::npos;
      if (isSkeleton) {
        bool ok = drawSkeleton(cr, packDir, names[idx], x + 6, y + 4, bw, bh);
        drawText(cr, names[idx], x + kCellW / 2.0, y + bh + 16, kCellW - 6, 16, {0.1, 0.1, 0.1, 1});
        drawText(cr, ok ? "skeleton, setup pose" : "missing", x + kCellW / 2.0, y + bh + 32, kCellW - 6, 13, {0.4, 0.4, 0.5, 1});
        continue;
      }
      cairo_surface_t* img = cairo_image_surface_create_from_png((packDir + "/" + names[idx]).c_str());
      std::string size = "missing";
      // On failure Cairo returns a surface carrying an error status, not null, so the destroy call
      // below suits both branches.
      if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
        size = std::to_string(iw) + "x" + std::to_string(ih);
        // The cap of 1 keeps small pictures at their own size; a 296 by 130 one in a 148 by 130
        // box is halved.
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
    // The surface is already released at this point. Pages written before the failure stay on
    // disk.
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(out + ": cannot be written");
    written.push_back(out);
  }
  return written;
}

}  // namespace assetgen
