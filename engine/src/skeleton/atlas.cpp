/*
 * Reads a text atlas, one entry per line, into a list of pages and a list of regions. The first
 * word tells the kind of entry, the integers are taken off the end of the line, and what is left
 * between them is the name, which may therefore contain spaces. A region belongs to the last page
 * listed before it. The first bad line ends the parse with a failure that carries the file name
 * and line number.
 */
#include "hop/atlas.h"

#include <charconv>
#include <optional>

namespace hop {
namespace {

// The limit holds for each side of a page, not for its area.
constexpr int kMaxPagePixels = 1 << 16;

// The newline is left out because lines are split on it beforehand. The carriage return is
// included, so files with either line ending read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the last whitespace-separated word of `s`.
std::string_view popLastWord(std::string_view& s) {
  s = trim(s);
  size_t i = s.size();
  while (i > 0 && !isSpace(s[i - 1])) --i;
  std::string_view word = s.substr(i);
  s = trim(s.substr(0, i));
  return word;
}

std::optional<int> toInt(std::string_view word) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The whole word must be a number: "12px", an empty word and a value too large for int are all
  // rejected.
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return v;
}

// Reads the `count` integers at the end of `rest`, leaving the name before them in `rest`.
bool popInts(std::string_view& rest, int* out, int count) {
  // Runs backwards because the words come off the end: "a b 10 20" with a count of 2 leaves "a b"
  // and gives 10, 20. After a failure, rest may already be shortened.
  for (int i = count - 1; i >= 0; --i) {
    auto v = toInt(popLastWord(rest));
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

}  // namespace

int Atlas::findRegion(std::string_view name) const {
  for (size_t i = 0; i < regions.size(); ++i)
    if (regions[i].name == name) return static_cast<int>(i);
  return -1;
}

Parsed<Atlas> parseAtlas(std::string_view text, std::string_view fileName) {
  Atlas atlas;
  int lineNo = 0;
  auto fail = [&](std::string_view what) {
    return Parsed<Atlas>::failure(std::string(fileName) + ": line " + std::to_string(lineNo) + ": " +
                                  std::string(what));
  };
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // file.
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;

    size_t sp = 0;
    while (sp < line.size() && !isSpace(line[sp])) ++sp;
    std::string_view word = line.substr(0, sp);
    std::string_view rest = trim(line.substr(sp));
    if (word == "page") {
      int v[2];
      if (!popInts(rest, v, 2) || rest.empty()) return fail("expected 'page FILE WIDTH HEIGHT'");
      if (v[0] <= 0 || v[1] <= 0 || v[0] > kMaxPagePixels || v[1] > kMaxPagePixels)
        return fail("page size out of range");
      atlas.pages.push_back({std::string(rest), v[0], v[1]});
    } else if (word == "region") {
      int v[4];
      if (!popInts(rest, v, 4) || rest.empty()) return fail("expected 'region NAME X Y WIDTH HEIGHT'");
      if (atlas.pages.empty()) return fail("region before any page");
      const AtlasPage& page = atlas.pages.back();
      // Subtracting the size from the page side avoids the overflow that adding large numbers
      // could cause. On a page 100 wide, a region 30 wide fits at x 70 but not at 71.
      if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] > page.width - v[2] ||
          v[1] > page.height - v[3])
        return fail("region '" + std::string(rest) + "' does not lie on its page");
      if (atlas.findRegion(rest) >= 0) return fail("region '" + std::string(rest) + "' listed twice");
      atlas.regions.push_back({std::string(rest), static_cast<int>(atlas.pages.size()) - 1, v[0], v[1],
                               v[2], v[3]});
    } else {
      return fail("unknown entry '" + std::string(word) + "'");
    }
  }
  return Parsed<Atlas>::success(std::move(atlas));
}

}  // namespace hop
