#include "hop/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "hop/log.h"
#include "hop/number_text.h"

namespace hop {
namespace {

nlohmann::ordered_json toJson(const TraceValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value.storage());
}

}  // namespace

double TraceValue::shortestDouble(float f) {
  if (!std::isfinite(f) || f == 0) return f;
  // The double nearest to the float's shortest decimal digits, which the trace then writes as
  // those digits.
  const DecimalValue d = shortestDecimal(std::fabs(f));
  const double v = decimalToDouble(d.digits, d.exponent);
  return std::signbit(f) ? -v : v;
}

Trace::~Trace() { close(); }

bool Trace::open(const std::string& target) {
  std::FILE* f = nullptr;
  bool owns = false;
  if (target == "-") {
    f = stdout;
    std::fflush(stdout);
  } else {
    f = std::fopen(target.c_str(), "w");
    if (f == nullptr) {
      log(LogLevel::error, "trace: cannot open \"" + target + "\": " + std::strerror(errno));
      return false;
    }
    owns = true;
  }
  // The old file is closed only once the new target is open, so a failed open leaves the current
  // output in use.
  if (ownsFile_ && file_ != nullptr) std::fclose(file_);
  file_ = f;
  ownsFile_ = owns;
  // Line buffering, for standard output too (a pipe would otherwise be fully buffered): a crash or
  // a kill loses no finished line.
  std::setvbuf(file_, nullptr, _IOLBF, 1 << 16);
  return true;
}

void Trace::setCallback(Callback fn) { callback_ = std::move(fn); }

// Standard output is flushed but left open, since the rest of the program shares it. The callback
// is dropped too.
void Trace::close() {
  if (file_ != nullptr) {
    if (ownsFile_) {
      std::fclose(file_);
    } else {
      std::fflush(file_);
    }
  }
  file_ = nullptr;
  ownsFile_ = false;
  callback_ = nullptr;
}

void Trace::setTime(double seconds, std::int64_t frame) {
  time_ = seconds;
  frame_ = frame;
}

void Trace::flush() {
  if (file_ != nullptr && (std::fflush(file_) != 0 || std::ferror(file_))) writeFailed_ = true;
}

void Trace::write(std::string_view kind, std::initializer_list<TraceField> fields) {
  writeRange(kind, fields.begin(), fields.end());
}

void Trace::write(std::string_view kind, const std::vector<TraceField>& fields) {
  writeRange(kind, fields.begin(), fields.end());
}

template <class It>
void Trace::writeRange(std::string_view kind, It first, It last) {
  if (!enabled()) return;
  nlohmann::ordered_json line;
  line["t"] = time_;
  line["frame"] = frame_;
  line["kind"] = std::string(kind);
  for (It it = first; it != last; ++it) {
    // The fixed keys stay first and are not overwritten by a field of the same name.
    if (it->key == "t" || it->key == "frame" || it->key == "kind") continue;
    line[it->key] = toJson(it->value);
  }
  // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler would
  // throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (file_ != nullptr) {
    text.push_back('\n');
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) writeFailed_ = true;
    // The callback gets the line without its newline.
    text.pop_back();
  }
  if (callback_) callback_(text);
}

}  // namespace hop
