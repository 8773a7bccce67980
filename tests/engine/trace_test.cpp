/*
 * Checks the trace writer through its three outputs (callback, file and stdout) and the logger's
 * link to it. The callback tests collect the written lines and parse them back as JSON, which
 * proves each line valid before single values are compared. A line carries the time and frame
 * given by the last setTime, so that call comes before write wherever a test reads them. The log
 * tests change logger state that outlives a test, so they put it back before they end.
 */
#include "hop/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "hop/log.h"

namespace {

using nlohmann::json;

// Parses with ordered_json because plain json sorts object keys by name, which would hide the
// order they were written in.
std::vector<std::string> keysInOrder(const std::string& line) {
  std::vector<std::string> keys;
  const auto j = nlohmann::ordered_json::parse(line);
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(Trace, LinesAreJsonWithTimeFrameAndKindFirst) {
  hop::Trace trace;
  std::vector<std::string> lines;
  trace.setCallback([&](const std::string& l) { lines.push_back(l); });
  trace.setTime(1.5, 90);
  trace.write("dump", {{"type", "Sprite"},
                       {"picture", "ZNV_280721_Bg.png"},
                       {"x", 384.0f},
                       {"box", {1.0, 2.0, 3.5, 4.0}},
                       {"args", std::vector<int>{0, -3, 2147483647}},
                       {"visible", true},
                       {"tag", 101},
                       {"none", nullptr},
                       // fixed keys cannot be overwritten by a field
                       {"kind", "other"}});
  std::vector<hop::TraceField> fields{{"op", "set"}};
  // The temporary string is gone before write runs, so the check on "key" below also shows that
  // the field owns its text.
  fields.push_back({"key", std::string("LevelPlay1")});
  trace.setTime(2.0, 120);
  trace.write("store", fields);

  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos);
  EXPECT_EQ(keysInOrder(lines[0]),
            (std::vector<std::string>{"t", "frame", "kind", "type", "picture", "x", "box", "args", "visible", "tag", "none"}));
  const json a = json::parse(lines[0]);
  EXPECT_EQ(a["t"], 1.5);
  EXPECT_EQ(a["frame"], 90);
  EXPECT_EQ(a["kind"], "dump");
  EXPECT_EQ(a["x"], 384.0);
  EXPECT_EQ(a["box"], json({1.0, 2.0, 3.5, 4.0}));
  // Compared as text: json treats 0 and 0.0 as equal numbers, so a value comparison would not
  // notice integers written as floats.
  EXPECT_EQ(a["args"].dump(), "[0,-3,2147483647]");  // integers stay integers
  EXPECT_TRUE(a["none"].is_null());
  const json b = json::parse(lines[1]);
  EXPECT_EQ(b["frame"], 120);
  EXPECT_EQ(b["key"], "LevelPlay1");
}

TEST(Trace, FloatsKeepTheirShortFormAndBadTextDoesNotThrow) {
  hop::Trace trace;
  std::string line;
  trace.setCallback([&](const std::string& l) { line = l; });
  trace.write("sound", {{"volume", 0.3f}, {"file", std::string("bad\xff\xfe.mp3")}, {"n", 1e30f}});
  // As a double, 0.3f is 0.30000001192..., so a plain widening would print the extra digits. The
  // comma in the search text makes sure that nothing follows the 3.
  EXPECT_NE(line.find("\"volume\":0.3,"), std::string::npos) << line;
  // The bytes ff and fe can't occur in UTF-8 and the parser throws on them, so a successful parse
  // shows that they did not reach the line as they were.
  const json j = json::parse(line);
  EXPECT_EQ(j["file"].get<std::string>().substr(0, 3), "bad");
}

TEST(Trace, FileSinkWritesOneLinePerEvent) {
  // The process id in the name keeps test runs at the same time from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() / ("hop_trace_" + std::to_string(getpid()))).string();
  {
    hop::Trace trace;
    ASSERT_TRUE(trace.open(path));
    EXPECT_TRUE(trace.enabled());
    for (int i = 0; i < 3; ++i) {
      trace.setTime(i / 60.0, i);
      trace.write("input", {{"op", "began"}, {"x", i}, {"y", 2 * i}});
    }
    trace.close();
    EXPECT_FALSE(trace.enabled());
    trace.write("input", {{"op", "ended"}});  // after close: nowhere, no crash
  }
  std::ifstream in(path);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    const json j = json::parse(l);
    // n starts at 0 like the frame numbers given to setTime, so this checks the order of the lines
    // too.
    EXPECT_EQ(j["frame"], n);
    EXPECT_EQ(j["y"], 2 * n);
    ++n;
  }
  // Three and not four: the write after close left no line.
  EXPECT_EQ(n, 3);
  std::filesystem::remove(path);

  hop::Trace bad;
  EXPECT_FALSE(bad.open("/nonexistent-dir/for/trace.jsonl"));
  EXPECT_FALSE(bad.enabled());
}

TEST(Trace, DashMeansStdout) {
  hop::Trace trace;
  ASSERT_TRUE(trace.open("-"));
  ::testing::internal::CaptureStdout();
  trace.write("scene", {{"op", "run"}, {"screen", "MainScreen"}});
  trace.flush();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(json::parse(out)["screen"], "MainScreen");
}

TEST(Log, ReachesTheAttachedTraceOnItsThreadOnly) {
  hop::Trace trace;
  std::vector<json> lines;
  trace.setCallback([&](const std::string& l) { lines.push_back(json::parse(l)); });
  hop::log(hop::LogLevel::info, "before attach");
  // The earlier trace is kept and put back below, because this one is a local that dies with the
  // test.
  hop::Trace* before = hop::setLogTrace(&trace);
  hop::setLogStderrLevel(hop::LogLevel::error);  // keep the test output quiet
  hop::log(hop::LogLevel::warning, "picture \"x.png\" missing");
  // Joined at once, so this message has been handled while the trace is still attached; its
  // absence from lines is due to the thread alone.
  std::thread([] { hop::log(hop::LogLevel::error, "from another thread"); }).join();
  hop::setLogTrace(before);
  hop::log(hop::LogLevel::error, "after detach");
  hop::setLogStderrLevel(hop::LogLevel::info);

  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["kind"], "log");
  // stderr was limited to errors at that time, so the stderr level does not filter what the trace
  // gets.
  EXPECT_EQ(lines[0]["level"], "warning");
  EXPECT_EQ(lines[0]["msg"], "picture \"x.png\" missing");
}

TEST(Log, StderrLineCarriesTheLevel) {
  ::testing::internal::CaptureStderr();
  hop::log(hop::LogLevel::error, "store: boom");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("error"), std::string::npos);
  EXPECT_NE(err.find("store: boom"), std::string::npos);
}

}  // namespace
