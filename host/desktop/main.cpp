// bunny-care: the game on the desktop, offscreen or headless.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "run.h"

int main(int argc, char** argv) {
  // A trace or output pipe whose reader went away is a write error the run reports, not a signal
  // that kills the game without a word.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "bunny-care: %s\n\n%s", parsed.error.c_str(), usageText());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  return runGame(parsed.options);
}
