// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// One run of a program: started with fork and exec, its standard output and
// error read line by line and stamped with the time since the start, stopped
// with SIGTERM (SIGKILL when it does not go).
class Launch {
 public:
  using Clock = std::chrono::steady_clock;
  struct sLine {
    double ms;  // since start()
    std::string text;
  };

  Launch() = default;
  ~Launch();
  Launch(const Launch &) = delete;
  Launch &operator=(const Launch &) = delete;

  // Starts `argv`; its output goes to a pipe when `keeplines`, else to /dev/null.
  bool start(const std::vector<std::string> &argv, bool keeplines);
  double elapsedms() const;
  // True while the program runs.
  bool running();
  void stop();
  // The lines read so far; complete only after stop().
  const std::vector<sLine> &lines() const { return output; }

 private:
  void readlines(int fd);

  pid_t pid = -1;
  bool exited = false;
  Clock::time_point started;
  std::thread reader;
  std::vector<sLine> output;
};
