#pragma once
// How something whose file is missing is drawn: a see-through fill of a colour of its own (the
// same name, the same colour, so a tool and its copies can be told from the rest) inside an opaque
// magenta frame about two points wide, so boxes laid over each other (a background, the buttons
// on it) stay apart and a screen without its pictures can still be read.
#include <string_view>

#include "hop/draw_context.h"

namespace hop {

// `local`: the box in the node's space; `color` the node's vertex colour (its alpha is the
// frame's, the fill gets a third of it); `name` what is missing (a file name).
void drawMissingBox(DrawContext& dc, const Rect& local, Color4B color, std::string_view name);

}  // namespace hop
