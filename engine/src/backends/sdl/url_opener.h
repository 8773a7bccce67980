#pragma once
// Opening a web address in the desktop's browser (in the browser build: a new tab).
#include <string>

namespace hop {

// True for an http or https address without spaces or control characters: the only addresses
// handed to the desktop.
bool isOpenableUrl(const std::string& url);

// Starts `xdg-open URL` directly (never through a shell) and returns at once; in the browser
// build opens the address in a new tab with no way back to the game's page. False when the
// address is not openable or xdg-open (the browser window) is not there; nothing happens then.
bool openUrlWithDesktop(const std::string& url);

}  // namespace hop
