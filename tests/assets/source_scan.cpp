/*
 * Makes one forward pass over the text and keeps just enough context to label a literal at the
 * moment it is met. A stack of open parentheses gives the call, a stack of open braces gives the
 * list, and the last identifier and token decide what a new bracket means. Comments and quoted
 * text are consumed whole, so brackets inside them don't reach the stacks.
 */
#include "source_scan.h"

#include <algorithm>
#include <cctype>

namespace assettest {

const std::vector<std::string>& skeletonCalls() {
  static const std::vector<std::string> calls{"setAnimation", "addAnimation", "findAnimation", "setSlotAlpha",
                                              "findSlot", "hideSlot", "showSlot", "GetSkeletonAnimation"};
  return calls;
}

std::vector<Literal> scanSource(const std::string& s) {
  std::vector<Literal> out;
  // Open parentheses: the tracked call each one belongs to ("" for any other parenthesis).
  std::vector<std::string> parens;
  std::vector<int> braces;  // list id, or -1 for a block
  int lists = 0;
  std::string lastIdent, lastToken;
  int line = 1;
  auto currentList = [&]() { return braces.empty() ? -1 : braces.back(); };
  // Looks outward past untracked parentheses: inside setSlotAlpha(fmt( the stack is
  // {"setSlotAlpha", ""} and the answer is setSlotAlpha.
  auto currentCall = [&]() -> std::string {
    for (auto it = parens.rbegin(); it != parens.rend(); ++it)
      if (!it->empty()) return *it;
    return "";
  };
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (c == '\n') { ++line; ++i; continue; }
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) { if (s[i] == '\n') ++line; ++i; }
      i += 2;
      continue;
    }
    if (c == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
      size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      // The delimiter is part of the terminator: R"src( ends only at )src", so a plain )" in the
      // text does not close it.
      std::string end = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t close = s.find(end, open + 1);
      if (close == std::string::npos) break;
      // The line is the one where the literal opens; newlines inside it are added afterwards to
      // keep later line numbers right.
      Literal lit{s.substr(open + 1, close - open - 1), line, currentCall(), currentList()};
      line += static_cast<int>(std::count(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(close), '\n'));
      out.push_back(lit);
      i = close + end.size();
      lastIdent.clear();
      lastToken = "\"";
      continue;
    }
    if (c == '"' || c == '\'') {
      std::string text;
      size_t j = i + 1;
      for (; j < n && s[j] != c && s[j] != '\n'; ++j) {
        if (s[j] == '\\' && j + 1 < n) {
          char e = s[++j];
          if (e == '"' || e == '\\' || e == '\'') text += e;
          else { text += '\\'; text += e; }
          continue;
        }
        text += s[j];
      }
      // Character literals take the same path so that '"' does not open a string, but they are not
      // recorded.
      if (c == '"') out.push_back({text, line, currentCall(), currentList()});
      i = j + 1;
      lastIdent.clear();
      lastToken = "\"";
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      lastIdent = s.substr(i, j - i);
      lastToken = lastIdent;
      i = j;
      continue;
    }
    if (c == '(') {
      const auto& calls = skeletonCalls();
      parens.push_back(std::find(calls.begin(), calls.end(), lastIdent) != calls.end() ? lastIdent : "");
    } else if (c == ')') {
      if (!parens.empty()) parens.pop_back();
    } else if (c == '{') {
      static const std::string opens = "=(,{:[";
      // After "names =" the brace opens a list; after "if (x)" the last token is ) and it opens a
      // block.
      bool list = lastToken == "return" || (lastToken.size() == 1 && opens.find(lastToken[0]) != std::string::npos);
      braces.push_back(list ? lists++ : -1);
      // A block inside an argument, such as a lambda body, hides the outer call from its literals.
      // The call's own ) may then find an empty stack, hence the check before popping.
      if (!list) parens.clear();
    } else if (c == '}') {
      // Must be read before the pop, which exposes the enclosing brace instead.
      bool wasList = currentList() >= 0;
      if (!braces.empty()) braces.pop_back();
      if (!wasList) parens.clear();
    } else if (c == ';') {
      parens.clear();
    }
    if (!std::isspace(static_cast<unsigned char>(c))) {
      lastIdent.clear();
      lastToken = std::string(1, c);
    }
    ++i;
  }
  return out;
}

}  // namespace assettest
