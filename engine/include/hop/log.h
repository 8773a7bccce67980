#pragma once
// One-line diagnostics: stderr with a level prefix, and a `log` trace line when a trace is attached.
#include <string_view>

namespace hop {

class Trace;

enum class LogLevel { debug, info, warning, error };

// "debug", "info", "warning" or "error".
const char* logLevelName(LogLevel level);

// Writes "[hop <level>] <msg>" to stderr and, on the thread that attached the trace, a `log` trace
// line {level, msg}. Never throws; callable before any Engine exists.
void log(LogLevel level, std::string_view msg);

// Connects log lines to a trace (nullptr detaches). Called by the Engine when it starts and stops,
// on the engine thread; returns the trace attached before so it can be restored.
Trace* setLogTrace(Trace* trace);

// Lines below this level are dropped from stderr (they still reach the trace). Default: info.
void setLogStderrLevel(LogLevel level);

}  // namespace hop
