/*
 * Passes every backend message to the engine's log as a warning.
 */
#include "backends/sdl/sdl_log.h"

#include "hop/log.h"

namespace hop {

void sdlLog(const std::string& message) { log(LogLevel::warning, message); }

}  // namespace hop
