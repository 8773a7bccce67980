/*
 * Takes a snapshot of design size, screen pixels and per-axis scale; without an engine both sizes
 * are 768 by 1024, so both scales are 1.
 */
#include "bridge/icon_ad_rect.h"
#include "hop/director.h"
#include "hop/engine.h"

ViewMetrics currentViewMetrics() {
  ViewMetrics v;
  hop::Engine* e = hop::engine();
  v.design = e ? e->director().designResolution() : hop::Size{768, 1024};
  v.screenPixels = e ? e->director().winSizeInPixels() : v.design;
  // Exact fit: each axis is stretched on its own.
  v.scaleX = v.design.width > 0 ? v.screenPixels.width / v.design.width : 1;
  v.scaleY = v.design.height > 0 ? v.screenPixels.height / v.design.height : 1;
  return v;
}
