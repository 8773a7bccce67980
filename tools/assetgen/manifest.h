#pragma once
// The asset manifest: one entry per data file (or printf pattern of files) of the pack.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// A set of integers written "A-B" or "A-B+C-D+E".
struct IntRanges {
  std::vector<std::pair<int, int>> spans;
  std::vector<int> values() const;
  bool empty() const { return spans.empty(); }
};

// Parses "1-4+7"; nullopt on bad syntax.
std::optional<IntRanges> parseRanges(const std::string& text);

// Replaces the printf %d directives of pattern (there may be one or two) by the numbers given.
std::string formatPattern(const std::string& pattern, int first, int second = 0);

// Number of %d directives in text (a %% is not one).
int countDirectives(const std::string& text);

struct Entry {
  std::string kind;   // picture, sound, particles, family, font
  std::string name;   // file name or pattern
  std::map<std::string, std::string> keys;
  IntRanges range, range2;
  int line = 0;

  // Value of a key, or def when absent.
  std::string get(const std::string& key, const std::string& def = "") const;
  double number(const std::string& key, double def) const;
  // The value of a "a|b|c" list key taken for the index-th member of the range (0-based);
  // %d in the chosen item becomes number. A single value serves every member.
  std::string item(const std::string& key, int index, int number, const std::string& def = "") const;
};

// One concrete file of an entry: its name and the numbers it was made from.
struct Member {
  std::string name;
  int index = 0;   // position within the entry's range (0-based)
  int number = 0;  // the first %d
  int number2 = 0; // the second %d
};

// Every file an entry stands for (one member when the name has no %d).
std::vector<Member> members(const Entry& e);

// A skeleton family: base name pattern with the names asked of it.
struct Family {
  const Entry* entry = nullptr;
  std::string base;
  std::vector<std::string> bases;       // expanded over the range
  std::vector<std::string> animations;  // expanded
  std::vector<std::string> slots;       // expanded
  std::map<std::string, IntRanges> slotPatterns;  // "S_%d" -> 1-6
};

class Manifest {
public:
  // Reads and parses; throws std::runtime_error naming file and line on bad input.
  static Manifest load(const std::string& path);
  static Manifest parse(const std::string& text, const std::string& origin);

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<const Entry*> ofKind(const std::string& kind) const;
  std::vector<Family> families() const;

  // Every file name the pack holds (pictures, sounds, particles, fonts, skeleton
  // .json/.atlas and atlas pages), sorted.
  std::vector<std::string> allFiles() const;

  // The numbers recorded for a file-name pattern (union over its entries): pairs of
  // (first, second) values. Empty when the manifest has no such pattern.
  std::vector<std::pair<int, int>> patternValues(const std::string& pattern) const;

private:
  std::vector<Entry> entries_;
};

}  // namespace assetgen
