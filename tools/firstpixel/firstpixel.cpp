// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first drawn frame, seen from outside: each program is
// started in turn on an X server without a window manager (a private Xvfb
// with a black root, as scripts/firstpixel.sh sets up) and timed from fork
// to the first non-black pixel on the root window. Prints each run, then the
// median and range per program.
// usage: vtx_firstpixel [--runs N] [--lines] [--timeout-ms MS] -- PROGRAM [ARGS...] [-- PROGRAM...]
//   --runs N    rounds; each round runs every program once, in the order given (default 10)
//   --lines     print each run's standard output and error, stamped with the time since the start
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Launch.h"
#include "RootWatch.h"

namespace {

constexpr int kDefaultRuns = 10;
constexpr double kDefaultTimeoutMs = 10000;
constexpr double kBlackWaitMs = 5000;  // for the previous program's window to go
constexpr int kPollGapUs = 1000;       // between grabs while the last window goes
constexpr int kWaitSliceMs = 5;        // for drawing, before checking the program still runs

struct sOptions {
  int runs = kDefaultRuns;
  bool lines = false;
  double timeout_ms = kDefaultTimeoutMs;
  std::vector<std::vector<std::string>> programs;
};

int usage() {
  std::fprintf(stderr,
               "usage: vtx_firstpixel [--runs N] [--lines] [--timeout-ms MS] -- PROGRAM [ARGS...] "
               "[-- PROGRAM [ARGS...]]...\n");
  return 2;
}

bool parse(int argc, char **argv, sOptions &options) {
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lines") {
      options.lines = true;
    } else if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::atoi(argv[++i]);
    } else if (arg == "--timeout-ms" && i + 1 < argc) {
      options.timeout_ms = std::atof(argv[++i]);
    } else {
      return false;
    }
  }
  for (; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      options.programs.emplace_back();
    } else {
      options.programs.back().emplace_back(argv[i]);
    }
  }
  const auto empty = [](const std::vector<std::string> &p) { return p.empty(); };
  return options.runs > 0 && !options.programs.empty() &&
         std::none_of(options.programs.begin(), options.programs.end(), empty);
}

// The program's file name; under env(1), the one env starts.
std::string nameof(const std::vector<std::string> &program) {
  size_t i = 0;
  if (program[0] == "env" || program[0] == "/usr/bin/env") {
    for (i = 1; i + 1 < program.size() && program[i].find('=') != std::string::npos;) ++i;
  }
  const std::string &path = program[i];
  return path.substr(path.find_last_of('/') + 1);
}

// Polls until the root is black again; false when it stays drawn.
bool waitblack(RootWatch &watch) {
  Launch::Clock::time_point start = Launch::Clock::now();
  while (!watch.black()) {
    if (Launch::Clock::now() - start > std::chrono::duration<double, std::milli>(kBlackWaitMs))
      return false;
    usleep(kPollGapUs);
  }
  return true;
}

// Milliseconds from start to the first non-black pixel; negative when the
// program ends or times out first.
double firstpixel(RootWatch &watch, const std::vector<std::string> &program,
                  const sOptions &options) {
  Launch run;
  if (!run.start(program, options.lines)) return -1;
  double ms = -1;
  while (run.running() && run.elapsedms() < options.timeout_ms) {
    if (!watch.drawn(kWaitSliceMs)) continue;
    const double now = run.elapsedms();
    if (!watch.black()) {
      ms = now;
      break;
    }
  }
  run.stop();
  for (const Launch::sLine &line : run.lines())
    std::printf("  %8.1f ms  %s\n", line.ms, line.text.c_str());
  return ms;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv) {
  sOptions options;
  if (!parse(argc, argv, options)) return usage();
  RootWatch watch;
  if (!watch.open("")) {
    std::fprintf(stderr, "%s\n", watch.error().c_str());
    return 1;
  }
  std::vector<std::vector<double>> times(options.programs.size());
  for (int round = 1; round <= options.runs; ++round) {
    for (size_t p = 0; p < options.programs.size(); ++p) {
      if (!waitblack(watch)) {
        std::fprintf(stderr, "the root window stays drawn: is another client showing?\n");
        return 1;
      }
      const double ms = firstpixel(watch, options.programs[p], options);
      if (ms < 0) {
        std::fprintf(stderr, "%s drew nothing (round %d)\n", nameof(options.programs[p]).c_str(),
                     round);
        return 1;
      }
      std::printf("round %2d  %-16s %7.1f ms\n", round, nameof(options.programs[p]).c_str(), ms);
      std::fflush(stdout);
      times[p].push_back(ms);
    }
  }
  for (size_t p = 0; p < options.programs.size(); ++p) {
    const auto [low, high] = std::minmax_element(times[p].begin(), times[p].end());
    std::printf("%-16s median %7.1f ms  range %.1f-%.1f ms  (%zu runs)\n",
                nameof(options.programs[p]).c_str(), median(times[p]), *low, *high,
                times[p].size());
  }
  return 0;
}
