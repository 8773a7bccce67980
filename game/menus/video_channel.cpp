/*
 * Keeps one process-wide page address, checks each candidate for it and opens it through the
 * platform. Reading, replacing and opening all go through the static string in current.
 */
#include "menus/video_channel.h"

#include <cctype>
#include <cstdlib>

#include "hop/application.h"
#include "hop/engine.h"
#include "hop/log.h"

namespace {
// Only text is lowered, so prefix must be given in lower case. A text shorter than the prefix is
// refused before it is indexed.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string& current() {
  // The lambda runs once, on the first call, so later changes to the environment have no effect.
  static std::string url = [] {
    const char* env = std::getenv(kVideoChannelEnv);
    if (!env || !*env) return std::string(kDefaultVideoChannelUrl);
    if (isVideoChannelUrl(env)) return std::string(env);
    hop::log(hop::LogLevel::warning, std::string(kVideoChannelEnv) + " is not an http(s) address; using " +
                                         kDefaultVideoChannelUrl);
    return std::string(kDefaultVideoChannelUrl);
  }();
  return url;
}
}  // namespace

bool isVideoChannelUrl(const std::string& url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest || url[rest] == '/') return false;
  // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

const std::string& videoChannelUrl() { return current(); }

bool setVideoChannelUrl(const std::string& url) {
  if (!isVideoChannelUrl(url)) {
    hop::log(hop::LogLevel::warning, "video channel address refused: not an http(s) address");
    return false;
  }
  current() = url;
  return true;
}

bool openVideoChannel() {
  hop::Engine* e = hop::engine();
  if (!e) return false;
  const std::string& url = videoChannelUrl();
  if (const hop::Application* app = e->application()) return app->openURL(url);
  return e->backend().openURL(url);
}
