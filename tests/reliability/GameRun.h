// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

// Runs the real game binary as a child process on SDL's dummy drivers, with
// its input and clock driven by the preloaded script library, and collects
// what it printed and how it ended.
struct GameRun {
  // Key and mouse events by frame, in the script library's syntax.
  std::string script;
  std::string datadir;
  // The child's working directory (the tracker writes its logs there).
  std::string workdir;
  // More frames than this count as a hang (status 86).
  long maxframes = 3000;
  // Wall-clock limit for a child that stops flipping frames altogether.
  int timeoutseconds = 60;
  // Run as an unprivileged user when the tests run as root, so that file
  // permissions apply.
  bool unprivileged = false;
  // Extra environment, NAME=VALUE.
  std::vector<std::string> env;

  struct Result {
    int status = -1;  // exit status, or 128 + signal
    bool timedout = false;
    std::string out;                              // standard output
    std::string err;                              // standard error
    bool printed(const std::string &line) const;  // one whole line of stdout
  };
  Result run() const;
};

// The uid/gid the unprivileged runs use.
constexpr int kNobody = 65534;

// Script helpers: what a player does on the menu, frame by frame.
namespace script {
std::string key(long frame, int sym);
std::string click(long frame, int x, int y);
}  // namespace script
