#include "hop/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "hop/trace.h"

namespace hop {
namespace {

// The attached trace and the thread it belongs to, always read and written together: an engine
// attaches and detaches it while other threads (an SDK's, the host's) may be logging.
std::mutex gTraceMutex;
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
  // The trace is not thread-safe: lines logged on other threads go to stderr only. The lock is
  // not held while writing (a trace callback may log): only the owning thread writes, and only it
  // attaches or detaches the trace, so the trace cannot go while it writes.
  Trace* trace = nullptr;
  {
    std::lock_guard lock(gTraceMutex);
    if (std::this_thread::get_id() == gTraceThread) trace = gTrace;
  }
  if (trace != nullptr) trace->write("log", {{"level", logLevelName(level)}, {"msg", msg}});
}

Trace* setLogTrace(Trace* trace) {
  std::lock_guard lock(gTraceMutex);
  Trace* before = gTrace;
  gTrace = trace;
  gTraceThread = std::this_thread::get_id();
  return before;
}

void setLogStderrLevel(LogLevel level) { gStderrLevel.store(static_cast<int>(level), std::memory_order_relaxed); }

}  // namespace hop
