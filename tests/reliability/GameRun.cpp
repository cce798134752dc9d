// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/GameRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
// Starts the game in a child process with an environment of its own, gathers both output streams
// through pipes until they close or time runs out, then reaps the child and folds its end into one
// number. Signals are added to this base, so SIGKILL, number 9, gives 137.
constexpr int kSignalBase = 128;

void drain(int fd, std::string &into, bool &open) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) {
    into.append(buffer, static_cast<size_t>(got));
  } else {
    // Zero bytes means the writers are gone; a read error ends the stream as well.
    open = false;
  }
}
}  // namespace

bool GameRun::Result::printed(const std::string &line) const {
  std::istringstream lines(out);
  std::string l;
  while (std::getline(lines, l)) {
    if (l == line) return true;
  }
  return false;
}

GameRun::Result GameRun::run() const {
  Result result;
  int outpipe[2], errpipe[2];
  if (pipe(outpipe) != 0 || pipe(errpipe) != 0) return result;

  std::vector<std::string> vars = {
      "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy",
      "VANTORIX_DATADIR=" + datadir,
      "LD_PRELOAD=" VTX_SCRIPTED_INPUT,  // NOLINT(bugprone-suspicious-missing-comma): a path macro
      "VTX_SCRIPT=" + script,
      "VTX_SCRIPT_MAXFRAMES=" + std::to_string(maxframes),
      // The preloaded library comes before a sanitizer runtime, which is fine here.
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=1",
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
      "PATH=/usr/bin:/bin",
  };
  vars.insert(vars.end(), env.begin(), env.end());
  const bool droproot = unprivileged && geteuid() == 0;

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outpipe[1], STDOUT_FILENO);
    dup2(errpipe[1], STDERR_FILENO);
    close(outpipe[0]);
    close(errpipe[0]);
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(125);
    // The group goes first, since after setuid() the process may no longer change it.
    if (droproot && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    std::vector<char *> envp;
    for (const std::string &v : vars) envp.push_back(const_cast<char *>(v.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(VTX_GAME_BINARY), nullptr};
    execve(VTX_GAME_BINARY, argv, envp.data());
    // Reached when execve() fails; _exit() skips the parent's exit handlers and buffered output
    // copied by fork().
    _exit(127);
  }
  // While the parent holds a write end, its pipe never reports end of file and the loop below
  // would run to the deadline.
  close(outpipe[1]);
  close(errpipe[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutseconds);
  bool outopen = true, erropen = true;
  while (outopen || erropen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedout = true;
      kill(pid, SIGKILL);
      break;
    }
    // poll() ignores an entry whose descriptor is -1, so a finished stream does not wake it again.
    pollfd fds[2] = {{outopen ? outpipe[0] : -1, POLLIN, 0},
                     {erropen ? errpipe[0] : -1, POLLIN, 0}};
    // An interrupted poll() goes round again with the time left worked out afresh.
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    if (outopen && fds[0].revents != 0) drain(outpipe[0], result.out, outopen);
    if (erropen && fds[1].revents != 0) drain(errpipe[0], result.err, erropen);
  }
  close(outpipe[0]);
  close(errpipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.status = kSignalBase + WTERMSIG(status);
  return result;
}

namespace script {
std::string key(long frame, int sym) {
  // The trailing space separates events, so calls can be joined: key(5, 13) gives "5:key:13 ".
  return std::to_string(frame) + ":key:" + std::to_string(sym) + " ";
}
std::string click(long frame, int x, int y) {
  return std::to_string(frame) + ":click:" + std::to_string(x) + "," + std::to_string(y) + " ";
}
}  // namespace script
