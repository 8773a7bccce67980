#pragma once
// The studio's video-channel page, opened from the play-area popup's video button.
//
// The address is a setting: the environment variable BUNNY_VIDEO_CHANNEL_URL, read once on first
// use, or the studio's channel by default. Only plain http(s) addresses are taken; anything else
// is refused with one log line and the default stays. The page is opened through the engine's
// application (the platform's URL opener), never through a shell.
#include <string>

inline constexpr const char* kVideoChannelEnv = "BUNNY_VIDEO_CHANNEL_URL";
inline constexpr const char* kDefaultVideoChannelUrl = "https://www.youtube.com/@ZNVGamesStudio";

// True for "http://" or "https://" (any case) followed by a host, with no blanks or control
// characters anywhere.
bool isVideoChannelUrl(const std::string& url);

// The address in force.
const std::string& videoChannelUrl();
// Replaces the address (a host option may set it); false, and nothing changes, when it is not an
// http(s) address.
bool setVideoChannelUrl(const std::string& url);

// Asks the platform to open the page; false when there is no engine or the platform could not.
bool openVideoChannel();
