#include "hop/log.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "hop/trace.h"

namespace hop {
namespace {

Trace* gTrace = nullptr;
std::thread::id gTraceThread;
std::atomic<int> gStderrLevel{static_cast<int>(LogLevel::info)};

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "info";
}

void log(LogLevel level, std::string_view msg) {
  if (static_cast<int>(level) >= gStderrLevel.load(std::memory_order_relaxed)) {
    // One fprintf per line so that lines from different threads do not interleave.
    std::fprintf(stderr, "[hop %s] %.*s\n", logLevelName(level), static_cast<int>(msg.size()), msg.data());
  }
  // The trace is not thread-safe: lines logged on other threads go to stderr only.
  if (gTrace != nullptr && std::this_thread::get_id() == gTraceThread) {
    gTrace->write("log", {{"level", logLevelName(level)}, {"msg", msg}});
  }
}

Trace* setLogTrace(Trace* trace) {
  Trace* before = gTrace;
  gTrace = trace;
  gTraceThread = std::this_thread::get_id();
  return before;
}

void setLogStderrLevel(LogLevel level) { gStderrLevel.store(static_cast<int>(level), std::memory_order_relaxed); }

}  // namespace hop
