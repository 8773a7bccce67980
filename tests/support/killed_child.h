#pragma once
// A child process that does some work and then dies of SIGKILL, the way the system or a flat
// battery ends a game: for tests of what is on disk after such an end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a forked child, which kills itself with SIGKILL once `work` returns. True when the
// child was forked and died of that signal (not of a crash or an exit of its own).
template <class Work>
bool diesOfSigkillAfter(Work&& work) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    work();
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
