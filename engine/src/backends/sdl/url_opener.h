#pragma once
// Opening a web address in the desktop's browser.
#include <string>

namespace hop {

// True for an http or https address without spaces or control characters: the only addresses
// handed to the desktop.
bool isOpenableUrl(const std::string& url);

// Starts `xdg-open URL` directly (never through a shell) and returns at once. False when the
// address is not openable or xdg-open cannot be started; nothing happens then.
bool openUrlWithDesktop(const std::string& url);

}  // namespace hop
