#pragma once
// Draws the pictures of the manifest.

#include "manifest.h"

#include <cairo.h>

#include <string>

namespace assetgen {

// Paints member m of picture entry e into cr, a w x h surface. Throws std::runtime_error for a
// draw style, scene or shape the painter does not know.
void paintPicture(cairo_t* cr, const Entry& e, const Member& m, int w, int h);

// Paints a background scene (768 x 1024 design) by name; false when unknown.
bool paintScene(cairo_t* cr, const std::string& scene, int w, int h, int number);

// Writes a picture entry member to path as PNG.
void writePicture(const Entry& e, const Member& m, const std::string& path);

}  // namespace assetgen
