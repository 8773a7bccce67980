#pragma once
// One run of the game as the command line describes it: the backend, the host, the engine, the
// launch and the frame loop. Returns the process exit code: 0 done, 1 something failed during the
// run (the game did not start, a script command or a screenshot could not be carried out), 2 the
// command line or the script is wrong (nothing was started).
#include "options.h"

int runGame(const Options& options);
