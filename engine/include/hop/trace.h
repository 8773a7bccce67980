#pragma once
// The observable-event trace: one JSON object per line, `t`, `frame` and `kind` first, then the
// fields of the line in the order given. Engine thread only.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hop {

// A field value: null, bool, integer, real, text, or a list of reals (boxes, scales) or integers.
class TraceValue {
 public:
  using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, std::vector<double>,
                               std::vector<std::int64_t>>;
  TraceValue(std::nullptr_t = nullptr) : v_(nullptr) {}
  TraceValue(bool b) : v_(b) {}
  TraceValue(int i) : v_(std::int64_t{i}) {}
  TraceValue(unsigned i) : v_(std::int64_t{i}) {}
  TraceValue(long i) : v_(std::int64_t{i}) {}
  TraceValue(long long i) : v_(std::int64_t{i}) {}
  TraceValue(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  TraceValue(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
  // A float keeps its shortest decimal form (0.3f is written 0.3, not 0.30000001192092896).
  TraceValue(float f) : v_(shortestDouble(f)) {}
  TraceValue(double d) : v_(d) {}
  TraceValue(const char* s) : v_(std::string(s ? s : "")) {}
  TraceValue(std::string_view s) : v_(std::string(s)) {}
  TraceValue(const std::string& s) : v_(s) {}
  TraceValue(std::string&& s) : v_(std::move(s)) {}
  TraceValue(std::vector<double> list) : v_(std::move(list)) {}
  TraceValue(std::initializer_list<double> list) : v_(std::vector<double>(list)) {}
  TraceValue(std::vector<std::int64_t> list) : v_(std::move(list)) {}
  TraceValue(const std::vector<int>& list) : v_(std::vector<std::int64_t>(list.begin(), list.end())) {}
  const Storage& storage() const { return v_; }

 private:
  static double shortestDouble(float f);
  Storage v_;
};

struct TraceField {
  std::string key;
  TraceValue value;
};

class Trace {
 public:
  using Callback = std::function<void(const std::string& line)>;

  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Writes lines to a file (truncated) or to stdout for "-". Returns false, with a log line, when
  // the file cannot be opened; the trace then stays as it was.
  bool open(const std::string& target);
  // Hands every line (without the newline) to fn as well; an empty fn removes it. For tests.
  void setCallback(Callback fn);
  // Closes the file sink and drops the callback.
  void close();
  // True when any sink is attached: callers may skip building fields when false.
  bool enabled() const { return file_ != nullptr || static_cast<bool>(callback_); }

  // The game time and frame number stamped on the following lines; the Engine sets them at the
  // start of each frame.
  void setTime(double seconds, std::int64_t frame);
  double time() const { return time_; }
  std::int64_t frame() const { return frame_; }

  // Emits one line of the given kind. Does nothing when no sink is attached. Texts that are not
  // valid UTF-8 are written with replacement characters rather than failing.
  void write(std::string_view kind, std::initializer_list<TraceField> fields);
  void write(std::string_view kind, const std::vector<TraceField>& fields);

  // Pushes buffered file output to the OS (lines are also flushed at every newline).
  void flush();
  // True once a line could not be written to the file (a full disk, a closed pipe...).
  bool writeFailed() const { return writeFailed_; }

 private:
  template <class It>
  void writeRange(std::string_view kind, It first, It last);

  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool writeFailed_ = false;
  Callback callback_;
  double time_ = 0.0;
  std::int64_t frame_ = 0;
};

}  // namespace hop
