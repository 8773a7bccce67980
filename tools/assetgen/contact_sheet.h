#pragma once
// A contact sheet: every picture of a built pack, labelled, on a few PNG pages.

#include "manifest.h"

#include <string>
#include <vector>

namespace assetgen {

// Draws the pictures of the manifest (and the skeleton atlas pages) found in packDir onto pages
// named after file ("sheet.png" gives sheet-1.png, sheet-2.png, ...). A missing or unreadable
// picture gets a red "missing" cell. Returns the page files written.
std::vector<std::string> writeContactSheet(const Manifest& manifest, const std::string& packDir, const std::string& file);

}  // namespace assetgen
