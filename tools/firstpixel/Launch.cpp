// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Forks and execs one program, and reaps it through running() or stop(). When lines are kept, a
// reader thread fills the output from a pipe until end of file, and stop() joins it, so the list
// is settled only afterwards. The clock is read just before fork, giving line stamps and
// elapsedms() the same origin.
constexpr int kStopWaitMs = 2000;  // after SIGTERM, before SIGKILL
constexpr int kStopPollMs = 5;

Launch::~Launch() { stop(); }

bool Launch::start(const std::vector<std::string> &argv, bool keeplines) {
  int pipefd[2] = {-1, -1};
  if (keeplines && pipe(pipefd) != 0) return false;
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  started = Clock::now();
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int out = keeplines ? pipefd[1] : ::open("/dev/null", O_WRONLY);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _Exit skips the exit handlers and stdio buffers copied from
    // the parent.
    std::_Exit(127);
  }
  exited = false;
  if (keeplines) {
    // The reader sees end of file only once every write end is closed, so keeping this one open
    // would leave stop() waiting in join() forever.
    close(pipefd[1]);
    reader = std::thread(&Launch::readlines, this, pipefd[0]);
  }
  return true;
}

double Launch::elapsedms() const {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

void Launch::readlines(int fd) {
  FILE *in = fdopen(fd, "r");
  if (in == nullptr) return;
  char *line = nullptr;
  size_t size = 0;
  ssize_t len = 0;
  while ((len = getline(&line, &size, in)) > 0) {
    if (line[len - 1] == '\n') line[len - 1] = '\0';
    output.push_back({elapsedms(), line});
  }
  std::free(line);
  std::fclose(in);
}

bool Launch::running() {
  if (pid <= 0 || exited) return false;
  int status = 0;
  // waitpid gives 0 while the child lives and its pid once it has ended, which also reaps it.
  exited = waitpid(pid, &status, WNOHANG) == pid;
  return !exited;
}

void Launch::stop() {
  if (pid > 0 && !exited) {
    kill(pid, SIGTERM);
    for (int waited = 0; running() && waited < kStopWaitMs; waited += kStopPollMs)
      usleep(kStopPollMs * 1000);
    if (running()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  pid = -1;
  exited = true;
  if (reader.joinable()) reader.join();
}
