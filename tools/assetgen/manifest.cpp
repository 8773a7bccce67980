/*
 * Turns manifest text into Entry records and expands their %d patterns into concrete file names.
 * parse tokenizes a line, checks it against the rules of its kind and stores it in entries_; load
 * just feeds it a whole file. The queries hold no cache: they walk entries_ on each call and
 * expand names through members(), so names, indexes and numbers agree between them. Entry pointers
 * handed out by ofKind and families point into entries_, so the Manifest must outlive them.
 */
#include "manifest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

// Keeps the written order and any overlap: "3-4+1" gives 3, 4, 1, and "1-3+2" gives 2 twice.
std::vector<int> IntRanges::values() const {
  std::vector<int> out;
  for (auto [a, b] : spans)
    for (int v = a; v <= b; ++v) out.push_back(v);
  return out;
}

// Splits at '+', then reads each part as A or A-B. "1-4+7" becomes the spans (1,4) and (7,7). An
// empty part, as in "1++2", has no digits and fails the whole text.
std::optional<IntRanges> parseRanges(const std::string& text) {
  IntRanges r;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, '+')) {
    // The search starts at 1 so that a leading minus stays a sign: "-3--1" splits into -3 and -1.
    auto dash = part.find('-', 1);
    char* end = nullptr;
    long a = std::strtol(part.c_str(), &end, 10);
    if (end == part.c_str()) return std::nullopt;
    long b = a;
    if (dash != std::string::npos) {
      const char* s = part.c_str() + dash + 1;
      b = std::strtol(s, &end, 10);
      if (end == s || *end) return std::nullopt;
    } else if (*end) {
      return std::nullopt;
    }
    // A reversed span is an error, not an empty one. The width limit keeps a typing slip from
    // expanding into a huge list of files.
    if (b < a || b - a > 10000) return std::nullopt;
    r.spans.emplace_back(static_cast<int>(a), static_cast<int>(b));
  }
  if (r.spans.empty()) return std::nullopt;
  return r;
}

int countDirectives(const std::string& text) {
  int n = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    // Stepping over both characters keeps "%%d" from counting its second % as the start of a %d.
    if (text[i + 1] == '%') { ++i; continue; }
    if (text[i + 1] == 'd') ++n;
  }
  return n;
}

// The first %d takes first and later ones take second: "a_%d_%d" with 3 and 5 gives "a_3_5". A %%
// shrinks to one %, and a % before another character is copied as it stands.
std::string formatPattern(const std::string& pattern, int first, int second) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'd') {
        out += std::to_string(used++ == 0 ? first : second);
        ++i;
        continue;
      }
      if (pattern[i + 1] == '%') { out += '%'; ++i; continue; }
    }
    out += pattern[i];
  }
  return out;
}

std::string Entry::get(const std::string& key, const std::string& def) const {
  auto it = keys.find(key);
  return it == keys.end() ? def : it->second;
}

// def applies only when the key is absent. A value that doesn't start with a number reads as 0,
// which is how parse comes to reject a sound with dur=abc.
double Entry::number(const std::string& key, double def) const {
  auto it = keys.find(key);
  if (it == keys.end()) return def;
  return std::strtod(it->second.c_str(), nullptr);
}

std::string Entry::item(const std::string& key, int index, int num, const std::string& def) const {
  std::string v = get(key, def);
  std::vector<std::string> parts;
  std::stringstream ss(v);
  std::string p;
  while (std::getline(ss, p, '|')) parts.push_back(p);
  if (parts.empty()) return v;
  // The index is clamped at both ends, so a short list repeats its last item: "a|b|c" with index 5
  // gives c. That is also how a single value serves a whole range.
  std::string chosen = parts[std::min<size_t>(static_cast<size_t>(std::max(index, 0)), parts.size() - 1)];
  if (countDirectives(chosen) > 0) chosen = formatPattern(chosen, num);
  return chosen;
}

// For two directives the second number runs fastest, and index counts across both ranges:
// range=1-2 range2=5-6 gives (1,5), (1,6), (2,5), (2,6) with indexes 0 to 3. Lists read through
// item() must follow this order.
std::vector<Member> members(const Entry& e) {
  std::vector<Member> out;
  int n = countDirectives(e.name);
  if (n == 0) {
    out.push_back({e.name, 0, 0, 0});
    return out;
  }
  auto firsts = e.range.values();
  // With one directive the single 0 makes the inner loop run once and leaves number2 at 0.
  auto seconds = n >= 2 ? e.range2.values() : std::vector<int>{0};
  int index = 0;
  for (int a : firsts)
    for (int b : seconds) out.push_back({formatPattern(e.name, a, b), index++, a, b});
  return out;
}

namespace {

// Splits a line into tokens; "..." groups blanks, \n inside quotes is a line break.
std::vector<std::string> tokenize(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  std::string cur;
  // any records that a token has begun, even an empty one. So "" yields an empty token, while a
  // run of blanks yields none.
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A quote doesn't end the token, so key="a b" stays one token, key=a b.
      if (c == '"') { quoted = false; continue; }
      // \n is the one escape known here. Another backslash is kept as text, and a quote after it
      // still closes the string.
      if (c == '\\' && i + 1 < line.size() && line[i + 1] == 'n') { cur += '\n'; ++i; continue; }
      cur += c;
      continue;
    }
    if (c == '"') { quoted = true; any = true; continue; }
    if (c == ' ' || c == '\t') {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
      continue;
    }
    cur += c;
    any = true;
  }
  if (quoted) throw std::runtime_error(where + ": unterminated quote");
  if (any) out.push_back(cur);
  return out;
}

std::vector<std::string> splitComma(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string p;
  while (std::getline(ss, p, ','))
    if (!p.empty()) out.push_back(p);
  return out;
}

}  // namespace

Manifest Manifest::parse(const std::string& text, const std::string& origin) {
  static const std::set<std::string> kinds{"picture", "sound", "particles", "family", "font"};
  Manifest m;
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in an editor.
    ++number;
    std::string where = origin + ":" + std::to_string(number);
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // Drops the carriage return of a CRLF file, which would otherwise stick to the last value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto tokens = tokenize(line, where);
    if (tokens.size() < 2) throw std::runtime_error(where + ": expected KIND NAME");
    Entry e;
    e.kind = tokens[0];
    e.name = tokens[1];
    e.line = number;
    if (!kinds.count(e.kind)) throw std::runtime_error(where + ": unknown kind '" + e.kind + "'");
    for (size_t i = 2; i < tokens.size(); ++i) {
      // The first '=' splits the token, so a value may hold further ones. A key given twice keeps
      // the later value.
      auto eq = tokens[i].find('=');
      if (eq == std::string::npos || eq == 0)
        throw std::runtime_error(where + ": expected key=value, got '" + tokens[i] + "'");
      e.keys[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
    }
    int directives = countDirectives(e.name);
    // Ranges are parsed even if the name has no %d, so a bad one is reported there as well.
    // parseRanges never succeeds with an empty result, so empty() below means the key was missing.
    for (const char* key : {"range", "range2"}) {
      if (!e.keys.count(key)) continue;
      auto r = parseRanges(e.keys[key]);
      if (!r) throw std::runtime_error(where + ": bad " + key + " '" + e.keys[key] + "'");
      (std::string(key) == "range" ? e.range : e.range2) = *r;
    }
    if (directives >= 1 && e.range.empty())
      throw std::runtime_error(where + ": pattern '" + e.name + "' needs range=");
    if (directives >= 2 && e.range2.empty())
      throw std::runtime_error(where + ": pattern '" + e.name + "' needs range2=");
    if (directives > 2) throw std::runtime_error(where + ": at most two %d in a name");
    if (e.kind == "picture") {
      auto size = e.get("size");
      int w = 0, h = 0;
      if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        throw std::runtime_error(where + ": picture needs size=WxH");
      if (e.get("draw").empty()) throw std::runtime_error(where + ": picture needs draw=");
    }
    // The default of 0 lets one test catch both a missing and a non-positive length.
    if (e.kind == "sound" && e.number("dur", 0) <= 0)
      throw std::runtime_error(where + ": sound needs dur=");
    if (e.kind == "font" && e.get("from").empty())
      throw std::runtime_error(where + ": font needs from=");
    m.entries_.push_back(std::move(e));
  }
  // One file must not come from two entries.
  std::set<std::string> seen;
  // Families are skipped because their members are base names, to which allFiles adds three
  // extensions. For other kinds the check also catches overlap within one entry, such as
  // range=1-3+2.
  for (const auto& e : m.entries_) {
    if (e.kind == "family") continue;
    for (const auto& mem : members(e))
      if (!seen.insert(mem.name).second)
        throw std::runtime_error(origin + ":" + std::to_string(e.line) + ": '" + mem.name + "' listed twice");
  }
  return m;
}

Manifest Manifest::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error(path + ": cannot be read");
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

std::vector<const Entry*> Manifest::ofKind(const std::string& kind) const {
  std::vector<const Entry*> out;
  for (const auto& e : entries_)
    if (e.kind == kind) out.push_back(&e);
  return out;
}

// Expands anims and slots for each family. The slot item "S_%d:1-3+5" gives the slots S_1, S_2,
// S_3 and S_5 and records the ranges under "S_%d".
std::vector<Family> Manifest::families() const {
  std::vector<Family> out;
  for (const Entry* e : ofKind("family")) {
    Family f;
    f.entry = e;
    f.base = e->name;
    for (const auto& m : members(*e)) f.bases.push_back(m.name);
    f.animations = splitComma(e->get("anims"));
    for (const auto& s : splitComma(e->get("slots"))) {
      auto colon = s.rfind(':');
      // An item without a colon, or without a %d before its last colon, is a plain slot name and
      // keeps its colon.
      if (colon == std::string::npos || countDirectives(s.substr(0, colon)) == 0) {
        f.slots.push_back(s);
        continue;
      }
      std::string pat = s.substr(0, colon);
      auto r = parseRanges(s.substr(colon + 1));
      // Slot ranges are checked here and not in parse, so a bad one shows up when families() is
      // called.
      if (!r) throw std::runtime_error("manifest:" + std::to_string(e->line) + ": bad slot range in '" + s + "'");
      // A pattern listed twice in one family adds its spans to those already recorded.
      auto& into = f.slotPatterns[pat];
      for (auto span : r->spans) into.spans.push_back(span);
      for (int v : r->values()) f.slots.push_back(formatPattern(pat, v));
    }
    out.push_back(std::move(f));
  }
  return out;
}

// The set both sorts the names and merges repeats.
std::vector<std::string> Manifest::allFiles() const {
  std::set<std::string> out;
  for (const auto& e : entries_) {
    if (e.kind == "family") {
      for (const auto& m : members(e)) {
        out.insert(m.name + ".json");
        out.insert(m.name + ".atlas");
        out.insert(m.name + ".png");
      }
      continue;
    }
    for (const auto& m : members(e)) out.insert(m.name);
  }
  return {out.begin(), out.end()};
}

// pattern is compared with the unexpanded name, so it must be spelled as in the manifest. A
// matching name without %d yields (0,0).
std::vector<std::pair<int, int>> Manifest::patternValues(const std::string& pattern) const {
  std::vector<std::pair<int, int>> out;
  for (const auto& e : entries_) {
    if (e.name != pattern) continue;
    for (const auto& m : members(e)) out.emplace_back(m.number, m.number2);
  }
  return out;
}

}  // namespace assetgen
