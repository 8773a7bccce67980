/*
 * Turns the address's query into a command line and has parseOptions read it. argsFromQuery splits
 * the text at '&' and '=', decodes the pieces and sorts them by name: refused, switch, special
 * case, or passed on for the parser to judge. Both stages report failure as a non-empty error
 * string and readPageOptions stops at the first, so the parser sees only words that argsFromQuery
 * accepted. The page's window mode, store path and assets folder are written last, over whatever
 * the parser left there.
 */
#include "page_options.h"

#include <string_view>

#include "cut_input.h"

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: '+' is a space, %XX a byte; a '%' that starts no escape stays as it is.
std::string decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      // Two hex digits make one byte: %2C gives 2 * 16 + 12 = 44, a comma. A multi-byte UTF-8
      // character comes out whole because its bytes are appended in order.
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Settings that are switches on the command line.
bool isSwitch(std::string_view name) {
  return name == "stats" || name == "hitboxes" || name == "modal-ads" || name == "autoplay-grown-up";
}

// What the page decides itself, and why.
const char* fixedByThePage(std::string_view name) {
  if (name == "store") return "the game keeps its store in this browser";
  if (name == "assets") return "the page brings its own pictures and sounds";
  if (name == "window") return "the game takes the size of the browser's window";
  if (name == "headless" || name == "offscreen") return "the page always shows the game";
  if (name == "script" || name == "screenshots") return "the page has no files to read or write";
  return nullptr;
}

// A switch's value: on, off, or neither (nullopt-like: -1).
int switchValue(const std::string& value) {
  // An empty value counts as on, so ?stats and ?stats= both switch it on.
  if (value.empty() || value == "1" || value == "on" || value == "true" || value == "yes") return 1;
  if (value == "0" || value == "off" || value == "false" || value == "no") return 0;
  return -1;
}

}  // namespace

std::vector<std::string> argsFromQuery(const std::string& query, std::string* error) {
  std::vector<std::string> args;
  std::string_view rest(query);
  if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view item = rest.substr(0, amp);
    // For the last item amp is npos, and npos + 1 wraps to 0: without this case rest would stay
    // whole and the loop would never end.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    // Decoding comes after the split, so an escaped %26 or %3D inside a value stays part of it.
    // With no '=', eq is npos and substr takes the whole item.
    const std::string name = decode(item.substr(0, eq));
    const bool hasValue = eq != std::string_view::npos;
    const std::string value = hasValue ? decode(item.substr(eq + 1)) : std::string();
    if (name.empty()) continue;
    // A failure drops the words gathered so far. An empty query gives an empty list too, so only
    // the error text tells the two apart.
    auto fail = [&](const std::string& text) {
      if (error) *error = text;
      return std::vector<std::string>{};
    };
    // The decoded name is tested, so ?%73tore (7 * 16 + 3 = 115, an 's') is refused just like
    // ?store.
    if (const char* why = fixedByThePage(name)) return fail("?" + cutInput(name) + " is not a setting of the page: " + why);
    if (name == "help") {
      args.push_back("--help");
    } else if (name == "trace") {
      // The page's trace goes to the browser's console, one line at a time.
      const int on = switchValue(value);
      if (on < 0) return fail("?trace writes to the browser's console and takes no file, not '" + cutInput(value) + "'");
      if (on) args.insert(args.end(), {"--trace", "-"});
    } else if (isSwitch(name)) {
      const int on = switchValue(value);
      if (on < 0) return fail("?" + name + " is on or off (?" + name + " or ?" + name + "=off), not '" + cutInput(value) + "'");
      if (on) args.push_back("--" + name);
    } else if (name == "autoplay") {
      args.push_back("--autoplay");
      // ?autoplay alone plays every level; a value is the level list.
      if (!value.empty()) args.push_back(value);
    } else {
      // Everything else by its name, so that the parser names what it does not know.
      args.push_back("--" + name);
      // ?seed=7 becomes the two words --seed and 7, ?seed= becomes --seed and an empty word, and
      // ?seed just --seed.
      if (hasValue) args.push_back(value);
    }
  }
  if (error) error->clear();
  return args;
}

PageOptions readPageOptions(const std::string& query) {
  PageOptions page;
  std::string error;
  const std::vector<std::string> args = argsFromQuery(query, &error);
  if (!error.empty()) {
    page.error = error;
    return page;
  }
  ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    page.error = parsed.error;
    return page;
  }
  page.help = parsed.options.help;
  page.options = parsed.options;
  Options& o = page.options;
  o.mode = RunMode::window;
  o.storePath = kPageStorePath;
  o.assetsDir = kPageAssetsDir;
  return page;
}

const char* pageUsageText() {
  return "Settings go after the address, e.g. index.html?autoplay=1-3&seed=7\n"
         "  ?autoplay[=LEVELS]   the built-in player (all, 3, 1,4-6)\n"
         "  ?autoplay-grown-up   it answers the parent gate\n"
         "  ?seed=N              seed of the random draws\n"
         "  ?ads=ready|slow|none|fail   the emulated ads\n"
         "  ?parent-gate=on|off  a grown-up's question first\n"
         "  ?seconds=N           stop after N s of game time\n"
         "  ?platform=android|linux\n"
         "  ?stats               frame statistics\n"
         "  ?hitboxes            the hidden hit areas\n"
         "  ?trace               trace lines to the console\n";
}
