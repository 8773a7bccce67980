#include "backends/sdl/url_opener.h"

#include <cctype>

#include "backends/sdl/sdl_log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A new tab that cannot reach back to the game's page (noopener), never the page itself. With
// noopener the browser gives no handle back, so a blocked pop-up cannot be told apart; false only
// where there is no window at all.
EM_JS(int, hop_open_in_new_tab, (const char* url), {
  if (typeof window === "undefined" || !window.open) return 0;
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace hop {

namespace {

// `prefix` must be lower case, since only the characters of `s` are lowered before comparing.
bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() == rest) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool openUrlWithDesktop(const std::string& url) {
  if (!isOpenableUrl(url)) {
    sdlLog("openURL: refused '" + url + "' (only http and https addresses are opened)");
    return false;
  }
#ifdef __EMSCRIPTEN__
  if (hop_open_in_new_tab(url.c_str()) == 0) {
    sdlLog("openURL: no browser window, '" + url + "' not opened");
    return false;
  }
  return true;
#else
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // The game may ignore SIGPIPE (it checks its writes); the browser starts with the default.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipe);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    sdlLog("openURL: xdg-open is not available, '" + url + "' not opened");
    return false;
  }
  // Reap the child without blocking the frame loop.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

}  // namespace hop
