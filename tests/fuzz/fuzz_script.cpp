// The --script parser: any text either parses into commands or names its bad line; each command
// parsed can be described for messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const ParsedScript parsed = parseScript(text);
  if (!parsed.error.empty()) {
    // A bad line stops the parse: nothing half-parsed is handed on.
    if (!parsed.commands.empty() || parsed.error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (const ScriptCommand& c : parsed.commands) {
    if (c.line < 1 || !(c.at >= 0)) std::abort();
    const std::string said = describe(c);
    if (said.empty()) std::abort();
  }
  return 0;
}
