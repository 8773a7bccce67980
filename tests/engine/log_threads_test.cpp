// The log's trace hook while other threads log: an engine attaches and detaches its trace on its
// own thread while an SDK's threads report what they dropped. Built with ThreadSanitizer, which
// fails the run on any unguarded access to the hook.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "hop/log.h"
#include "hop/trace.h"

namespace {

TEST(LogThreads, AttachingTheTraceWhileOtherThreadsLogIsSafeAndKeepsTheirLinesOut) {
  hop::setLogStderrLevel(hop::LogLevel::error);  // the lines below are not for the terminal
  hop::Trace trace;
  std::vector<std::string> lines;  // written on this thread only
  trace.setCallback([&](const std::string& line) { lines.push_back(line); });

  std::atomic<bool> stop{false};
  std::vector<std::thread> loggers;
  for (int i = 0; i < 3; ++i)
    loggers.emplace_back([&] {
      while (!stop.load()) hop::log(hop::LogLevel::debug, "from another thread");
    });
  int own = 0;
  for (int round = 0; round < 2000; ++round) {
    hop::Trace* before = hop::setLogTrace(&trace);
    hop::log(hop::LogLevel::debug, "from the engine thread");
    ++own;
    hop::setLogTrace(before);
  }
  stop = true;
  for (auto& t : loggers) t.join();
  hop::setLogStderrLevel(hop::LogLevel::info);

  ASSERT_EQ(static_cast<int>(lines.size()), own);
  for (const std::string& l : lines) EXPECT_NE(l.find("from the engine thread"), std::string::npos) << l;
}

}  // namespace
