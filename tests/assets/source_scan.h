#pragma once
// Finds the string literals of C++ sources, and the call each one is an argument of.

#include <string>
#include <vector>

namespace assettest {

struct Literal {
  std::string text;   // the literal's characters, escapes kept as written except \" and \\ .
  int line = 0;
  std::string call;   // innermost tracked call (setAnimation, ...) it is an argument of, or ""
  int list = -1;      // the brace-enclosed initializer list it is a member of (an id), or -1
};

// Calls whose string arguments name skeleton animations or slots.
const std::vector<std::string>& skeletonCalls();

// Scans one source text. Comments are skipped; raw strings count as literals. A brace opens
// an initializer list (rather than a block) when it follows = ( , { : [ or return.
std::vector<Literal> scanSource(const std::string& text);

}  // namespace assettest
