#pragma once
// Conversion of an icon-ad rectangle from design points to the pixel rectangle the ad SDK wants.
#include "hop/math.h"

struct ViewMetrics {
  hop::Size screenPixels;  // W x H
  hop::Size design;        // Dw x Dh
  float scaleX = 1;        // pixels per design point
  float scaleY = 1;
};

struct PixelRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Centre (x, y) and size (w, h) in design points to left/top (measured down from the top
// edge)/width/height in pixels, each truncated towards zero. Values that do not fit an int
// (or are not numbers) are clamped, never undefined.
PixelRect iconAdPixels(float x, float y, float w, float h, const ViewMetrics& view);

// The running engine's view; a plain 1:1 view of the design size when no engine runs.
ViewMetrics currentViewMetrics();
