#pragma once
// One line to the engine's log from the SDL backend.
#include <string>

namespace hop {

void sdlLog(const std::string& message);

}  // namespace hop
