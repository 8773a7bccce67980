/*
 * Turns the text of a script into ScriptCommand values in file order, or into one error text for
 * the first malformed line. parseScript cuts the text into lines, drops comments, splits the words
 * and checks the `at SECONDS` prefix. The remaining words go to a LineParser, which fills the
 * command in place and leaves its reason in `error` when it refuses. The number helpers accept a
 * word only as a whole and otherwise leave their output alone.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "cut_input.h"

namespace {

// Splits a line into words; "..." holds blanks. False on an unclosed quote.
bool splitWords(std::string_view line, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // Quoted and bare pieces that touch form one word: `"Some Picture.png"#1` gives `Some
    // Picture.png#1`, and `""` gives an empty word.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        word.append(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        word.push_back(line[i++]);
      }
    }
    words.push_back(std::move(word));
  }
  return true;
}

// strtod stops at the first character it cannot use, so the end check refuses `8s`. The empty word
// needs its own test, since there the end would match at once and read as 0. `inf`, `nan` and an
// overflow such as `1e999` fail the isfinite test.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool coordinate(const std::string& s, float& out) {
  double v = 0;
  if (!number(s, v) || std::fabs(v) > 1e6) return false;
  out = static_cast<float>(v);
  return true;
}

// from_chars takes no leading blank or `+` and reports overflow, so `+3`, `1.5` and `99999999999`
// are refused. Both min and max are allowed values.
bool wholeNumber(const std::string& s, int min, int max, int& out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// "PICTURE" or "PICTURE#INDEX".
bool nodeRef(const std::string& s, NodeRef& out) {
  // The last '#' splits, so `a#b.png#2` is picture `a#b.png`, index 2. A picture with a '#' in its
  // name needs its index written out: `a#b.png` alone fails because `b.png` is not a number.
  const auto hash = s.rfind('#');
  if (hash == std::string::npos) {
    out = {s, 0};
    return !s.empty();
  }
  out.picture = s.substr(0, hash);
  return !out.picture.empty() && wholeNumber(s.substr(hash + 1), 0, 1000000, out.index);
}

// The checks return false through fail, which stores the reason, so they chain with && and the
// first failure is the one reported. `w` must hold at least the command name, and both references
// must outlive the parser.
struct LineParser {
  const std::vector<std::string>& w;  // words after "at T"
  ScriptCommand& c;
  std::string error;

  bool fail(std::string text) {
    error = std::move(text);
    return false;
  }
  bool count(std::size_t n, const char* form) {
    if (w.size() - 1 != n) return fail(std::string("expected ") + form);
    return true;
  }
  // Reads two words without looking at the size of `w`, so the word count must be checked first.
  bool point(std::size_t i, float& x, float& y) {
    if (!coordinate(w[i], x) || !coordinate(w[i + 1], y))
      return fail("'" + cutInput(w[i]) + " " + cutInput(w[i + 1]) + "' is not a point X Y");
    return true;
  }
  bool duration(std::size_t i) {
    if (!number(w[i], c.seconds) || c.seconds < 0 || c.seconds > 3600)
      return fail("'" + cutInput(w[i]) + "' is not a duration in seconds (0 to 3600)");
    return true;
  }

  bool parse() {
    using Op = ScriptCommand::Op;
    const std::string& cmd = w[0];
    if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
      c.op = cmd == "tap" ? Op::tap : cmd == "press" ? Op::press : cmd == "move" ? Op::move : Op::release;
      return count(2, "X Y") && point(1, c.x1, c.y1);
    }
    if (cmd == "drag") {
      c.op = Op::drag;
      return count(5, "X1 Y1 X2 Y2 SECONDS") && point(1, c.x1, c.y1) && point(3, c.x2, c.y2) && duration(5);
    }
    if (cmd == "tapnode") {
      c.op = Op::tapnode;
      // Here the index is a word of its own and a '#' is not split off: `tapnode A.png#1` looks
      // for a picture of that full name.
      if (w.size() != 2 && w.size() != 3) return fail("expected PICTURE [INDEX]");
      c.node.picture = w[1];
      if (w.size() == 3 && !wholeNumber(w[2], 0, 1000000, c.node.index))
        return fail("'" + cutInput(w[2]) + "' is not a node index (0, 1, ...)");
      return true;
    }
    if (cmd == "dragnode") {
      c.op = Op::dragnode;
      // The word count picks the form: `dragnode A.png#1 384 200 0.5` has five words and ends on a
      // point, `dragnode A.png B.png 0.5` has four and ends on a node.
      if (w.size() == 5) {
        if (!nodeRef(w[1], c.node)) return fail("'" + cutInput(w[1]) + "' is not PICTURE or PICTURE#INDEX");
        return point(2, c.x2, c.y2) && duration(4);
      }
      if (w.size() == 4) {
        c.toNode = true;
        if (!nodeRef(w[1], c.node)) return fail("'" + cutInput(w[1]) + "' is not PICTURE or PICTURE#INDEX");
        if (!nodeRef(w[2], c.node2)) return fail("'" + cutInput(w[2]) + "' is not PICTURE or PICTURE#INDEX");
        return duration(3);
      }
      return fail("expected PICTURE[#INDEX] X Y SECONDS or PICTURE[#INDEX] PICTURE2[#INDEX2] SECONDS");
    }
    if (cmd == "back" || cmd == "background" || cmd == "foreground" || cmd == "dump" || cmd == "quit") {
      c.op = cmd == "back"         ? Op::back
             : cmd == "background" ? Op::background
             : cmd == "foreground" ? Op::foreground
             : cmd == "dump"       ? Op::dump
                                   : Op::quit;
      return count(0, "no arguments");
    }
    if (cmd == "reward") {
      c.op = Op::reward;
      if (!count(1, "loaded, failed or earned")) return false;
      if (w[1] == "loaded") c.reward = ScriptCommand::Reward::loaded;
      else if (w[1] == "failed") c.reward = ScriptCommand::Reward::failed;
      else if (w[1] == "earned") c.reward = ScriptCommand::Reward::earned;
      else return fail("expected loaded, failed or earned, not '" + cutInput(w[1]) + "'");
      return true;
    }
    if (cmd == "interstitial" || cmd == "icon") {
      c.op = cmd == "icon" ? Op::icon : Op::interstitial;
      if (!count(1, "ready or notready")) return false;
      if (w[1] != "ready" && w[1] != "notready") return fail("expected ready or notready, not '" + cutInput(w[1]) + "'");
      c.ready = w[1] == "ready";
      return true;
    }
    if (cmd == "banner") {
      c.op = Op::banner;
      if (!count(1, "HEIGHT")) return false;
      if (!wholeNumber(w[1], 0, 100000, c.height)) return fail("'" + cutInput(w[1]) + "' is not a height in pixels");
      return true;
    }
    if (cmd == "ads") {
      c.op = Op::ads;
      if (!count(1, "ready, slow, none or fail")) return false;
      auto mode = parseAdMode(w[1]);
      if (!mode) return fail("expected ready, slow, none or fail, not '" + cutInput(w[1]) + "'");
      c.ads = *mode;
      return true;
    }
    if (cmd == "screenshot") {
      c.op = Op::screenshot;
      if (!count(1, "FILE")) return false;
      c.file = w[1];
      return !c.file.empty() || fail("expected FILE");
    }
    return fail("unknown command '" + cutInput(cmd) + "'");
  }
};

}  // namespace

ParsedScript parseScript(std::string_view text) {
  ParsedScript r;
  int lineNo = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Moved on before the line is looked at, so that the `continue` for an empty line cannot loop
    // on it.
    start = end + 1;
    ++lineNo;
    // A '#' starts a comment unless it is part of a word (PICTURE#INDEX).
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line = line.substr(0, i);
        break;
      }
    }
    std::vector<std::string> words;
    // Drops the commands read so far, so that a caller gets either the whole script or an error,
    // not a part of it.
    auto bad = [&](const std::string& why) {
      r.error = "line " + std::to_string(lineNo) + ": " + why;
      r.commands.clear();
      return r;
    };
    if (!splitWords(line, words)) return bad("a quote is not closed");
    if (words.empty()) continue;
    // At least three words mean that the parser's `w` is not empty. Times may go backwards from
    // line to line; the player sorts them.
    if (words[0] != "at" || words.size() < 3) return bad("expected 'at SECONDS COMMAND ...'");
    ScriptCommand c;
    c.line = lineNo;
    if (!number(words[1], c.at) || c.at < 0) return bad("'" + cutInput(words[1]) + "' is not a time in seconds");
    std::vector<std::string> rest(words.begin() + 2, words.end());
    LineParser p{rest, c, {}};
    if (!p.parse()) return bad(p.error.rfind("unknown", 0) == 0 ? p.error : cutInput(words[2]) + ": " + p.error);
    r.commands.push_back(std::move(c));
  }
  return r;
}

std::string describe(const ScriptCommand& c) {
  // Indexed by the value of Op, so the names must keep the order of the enum in script.h, and a
  // new Op needs its name at the same place.
  static const char* names[] = {"tap", "drag", "press", "move", "release", "tapnode", "dragnode", "back",
                                "background", "foreground", "reward", "interstitial", "banner", "icon", "ads", "dump", "screenshot",
                                "quit"};
  std::string s = "line " + std::to_string(c.line) + " (" + names[static_cast<int>(c.op)];
  if (c.op == ScriptCommand::Op::tapnode || c.op == ScriptCommand::Op::dragnode)
    s += " " + cutInput(c.node.picture) + " #" + std::to_string(c.node.index);
  return s + ")";
}
