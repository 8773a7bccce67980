#pragma once
// The result of a loader that reads a file's text: the value, or one line saying what is wrong.
#include <optional>
#include <string>
#include <utility>

namespace hop {

template <class T>
class Parsed {
 public:
  static Parsed success(T value) {
    Parsed p;
    p.value_.emplace(std::move(value));
    return p;
  }
  static Parsed failure(std::string error) {
    Parsed p;
    p.error_ = std::move(error);
    return p;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // Only when ok().
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  // "FILE: what is wrong" when !ok().
  const std::string& error() const { return error_; }

 private:
  Parsed() = default;
  std::optional<T> value_;
  std::string error_;
};

}  // namespace hop
