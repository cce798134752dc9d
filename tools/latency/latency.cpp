// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Key to pixel, seen from outside: each program is started in turn on an X
// server without a window manager (a private Xvfb, as scripts/latency.sh sets
// up), taken into play by its own keys, and then, sample after sample, a move
// key goes down through XTEST while the ship's rectangle of the root window
// is grabbed every 0.25 ms until it changes. Prints each sample, then the
// median and range per program.
// usage: vtx_latency [--runs N] [--samples K] [--lines] -- PROGRAM-OPTIONS PROGRAM [ARGS...] [--
// ...]
//   --runs N      rounds; each round runs every program once, in the order given (default 5)
//   --samples K   key presses timed per run (default 5)
//   --lines       print each run's standard output and error
// PROGRAM-OPTIONS, before each program:
//   --enter KEY@MS,...   into play: each KEY tapped MS after the step before (KEY empty: wait only)
//   --region X,Y,W,H     the ship's rectangle on the root window, in root pixels
//   --move KEY,KEY       the keys timed, taken in turn so the ship stays about where it is
//   --pointer X,Y        where the pointer rests, so that the keys reach the program's window
//                        on a server without a window manager (default 1,1)
//   --name NAME          the program's name in the figures (default its file name)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FakeKeys.h"
#include "RegionWatch.h"
#include "firstpixel/Launch.h"

namespace {
constexpr int kDefaultRuns = 5;
constexpr int kDefaultSamples = 5;
constexpr long kPollNs = 250000;  // between grabs while waiting for the change
constexpr double kStillMs = 100;  // unchanged this long before a press: nothing else moves
constexpr double kStillTimeoutMs = 8000;
constexpr double kChangeTimeoutMs = 1000;
constexpr int kTapHoldMs = 60;  // a menu key held about three frames
constexpr int kGapMinMs = 150;  // between samples, random so presses fall anywhere in a frame
constexpr int kGapMaxMs = 400;
constexpr unsigned kGapSeed = 25;

struct sStep {
  std::string key;  // empty: only the wait
  int ms;
};

struct sProgram {
  std::vector<sStep> enter;
  RegionWatch::sRect region{0, 0, 0, 0};
  std::vector<std::string> move;
  int pointerx = 1;
  int pointery = 1;
  std::string name;
  std::vector<std::string> argv;
};

struct sOptions {
  int runs = kDefaultRuns;
  int samples = kDefaultSamples;
  bool lines = false;
  std::vector<sProgram> programs;
};

int usage() {
  std::fprintf(stderr,
               "usage: vtx_latency [--runs N] [--samples K] [--lines] -- --enter KEY@MS,... "
               "--region X,Y,W,H --move KEY,KEY PROGRAM [ARGS...] [-- ...]\n");
  return 2;
}

std::vector<std::string> split(const std::string &text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

bool parsesteps(const std::string &text, std::vector<sStep> *steps) {
  for (const std::string &item : split(text, ',')) {
    const size_t at = item.find('@');
    if (at == std::string::npos) return false;
    steps->push_back({item.substr(0, at), std::atoi(item.c_str() + at + 1)});
  }
  return !steps->empty();
}

bool parseregion(const std::string &text, RegionWatch::sRect *rect) {
  const std::vector<std::string> v = split(text, ',');
  if (v.size() != 4) return false;
  *rect = {std::atoi(v[0].c_str()), std::atoi(v[1].c_str()), std::atoi(v[2].c_str()),
           std::atoi(v[3].c_str())};
  return rect->w > 0 && rect->h > 0;
}

// One program's options and command line, from `i` up to the next "--".
bool parseprogram(int argc, char **argv, int *i, sProgram *p) {
  for (; *i < argc && std::string(argv[*i]) != "--"; ++*i) {
    const std::string arg = argv[*i];
    const bool hasvalue = *i + 1 < argc;
    if (p->argv.empty() && arg == "--enter" && hasvalue) {
      if (!parsesteps(argv[++*i], &p->enter)) return false;
    } else if (p->argv.empty() && arg == "--region" && hasvalue) {
      if (!parseregion(argv[++*i], &p->region)) return false;
    } else if (p->argv.empty() && arg == "--move" && hasvalue) {
      p->move = split(argv[++*i], ',');
    } else if (p->argv.empty() && arg == "--pointer" && hasvalue) {
      const std::vector<std::string> xy = split(argv[++*i], ',');
      if (xy.size() != 2) return false;
      p->pointerx = std::atoi(xy[0].c_str());
      p->pointery = std::atoi(xy[1].c_str());
    } else if (p->argv.empty() && arg == "--name" && hasvalue) {
      p->name = argv[++*i];
    } else {
      p->argv.push_back(arg);
    }
  }
  return !p->argv.empty() && !p->move.empty() && p->region.w > 0;
}

bool parse(int argc, char **argv, sOptions *options) {
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lines") {
      options->lines = true;
    } else if (arg == "--runs" && i + 1 < argc) {
      options->runs = std::atoi(argv[++i]);
    } else if (arg == "--samples" && i + 1 < argc) {
      options->samples = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  while (i < argc) {
    ++i;  // the "--"
    sProgram p;
    if (!parseprogram(argc, argv, &i, &p)) return false;
    options->programs.push_back(p);
  }
  return options->runs > 0 && options->samples > 0 && !options->programs.empty();
}

std::string nameof(const sProgram &p) {
  if (!p.name.empty()) return p.name;
  const std::string &path = p.argv[0];
  return path.substr(path.find_last_of('/') + 1);
}

double nowms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void sleepms(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

// Sleeps to the next poll on a fixed 0.25 ms grid from `next`.
void nextpoll(timespec *next) {
  next->tv_nsec += kPollNs;
  if (next->tv_nsec >= 1000000000L) {
    next->tv_nsec -= 1000000000L;
    ++next->tv_sec;
  }
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, next, nullptr);
}

// Until the rectangle has stood still for kStillMs; false when it never does.
bool waitstill(RegionWatch &watch) {
  const double start = nowms();
  while (nowms() - start < kStillTimeoutMs) {
    if (!watch.remember()) return false;
    const double from = nowms();
    bool moved = false;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!moved && nowms() - from < kStillMs) {
      nextpoll(&next);
      moved = watch.changed();
    }
    if (!moved) return true;
  }
  return false;
}

// Milliseconds from the key going down to the first changed grab; negative on a timeout.
double presstopixel(RegionWatch &watch, const FakeKeys &keys, unsigned code) {
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const double down = nowms();
  keys.send(code, true);
  double ms = -1;
  while (nowms() - down < kChangeTimeoutMs) {
    if (watch.changed()) {
      ms = nowms() - down;
      break;
    }
    nextpoll(&next);
  }
  keys.send(code, false);
  return ms;
}

// One run: start, into play, `samples` timed presses; false with a message on failure.
bool run(const sProgram &p, const sOptions &options, RegionWatch &watch, const FakeKeys &keys,
         std::mt19937 &rng, int round, std::vector<double> *times) {
  Launch launch;
  if (!launch.start(p.argv, options.lines)) return false;
  bool ok = true;
  keys.pointto(p.pointerx, p.pointery);
  for (const sStep &step : p.enter) {
    sleepms(step.ms);
    if (!step.key.empty()) keys.tap(keys.keycode(step.key), kTapHoldMs);
  }
  std::uniform_int_distribution<int> gap(kGapMinMs, kGapMaxMs);
  for (int s = 0; ok && s < options.samples; ++s) {
    sleepms(gap(rng));
    if (!launch.running()) {
      std::fprintf(stderr, "%s ended before sample %d\n", nameof(p).c_str(), s + 1);
      ok = false;
    } else if (!waitstill(watch)) {
      std::fprintf(stderr, "%s: the ship's rectangle never stands still\n", nameof(p).c_str());
      ok = false;
    } else {
      const std::string &key = p.move[s % p.move.size()];
      const double ms = presstopixel(watch, keys, keys.keycode(key));
      if (ms < 0) {
        // A ship hit or pushed aside by its game: this press is not timed,
        // the next ones are.
        std::fprintf(stderr, "%s: nothing changed after %s (round %d), sample left out\n",
                     nameof(p).c_str(), key.c_str(), round);
      } else {
        std::printf("round %2d  %-16s %-6s %6.2f ms\n", round, nameof(p).c_str(), key.c_str(), ms);
        std::fflush(stdout);
        times->push_back(ms);
      }
    }
  }
  launch.stop();
  for (const Launch::sLine &line : launch.lines())
    std::printf("  %8.1f ms  %s\n", line.ms, line.text.c_str());
  return ok;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

int main(int argc, char **argv) {
  sOptions options;
  if (!parse(argc, argv, &options)) return usage();
  RegionWatch watch;
  if (!watch.open("")) {
    std::fprintf(stderr, "%s\n", watch.error().c_str());
    return 1;
  }
  const FakeKeys keys(watch.connection());
  if (!keys.available()) {
    std::fprintf(stderr, "the X server has no XTEST extension\n");
    return 1;
  }
  for (const sProgram &p : options.programs) {
    for (const std::string &key : p.move) {
      if (keys.keycode(key) == 0) {
        std::fprintf(stderr, "unknown key %s\n", key.c_str());
        return 2;
      }
    }
    for (const sStep &step : p.enter) {
      if (!step.key.empty() && keys.keycode(step.key) == 0) {
        std::fprintf(stderr, "unknown key %s\n", step.key.c_str());
        return 2;
      }
    }
  }
  std::mt19937 rng(kGapSeed);
  std::vector<std::vector<double>> times(options.programs.size());
  for (int round = 1; round <= options.runs; ++round) {
    for (size_t i = 0; i < options.programs.size(); ++i) {
      const sProgram &p = options.programs[i];
      if (!watch.watch(p.region)) {
        std::fprintf(stderr, "%s: %s\n", nameof(p).c_str(), watch.error().c_str());
        return 1;
      }
      // A run that fails (said on stderr) keeps its samples; the rounds go on.
      run(p, options, watch, keys, rng, round, &times[i]);
    }
  }
  for (size_t i = 0; i < options.programs.size(); ++i) {
    if (times[i].empty()) {
      std::printf("%-16s no sample\n", nameof(options.programs[i]).c_str());
      continue;
    }
    const auto [low, high] = std::minmax_element(times[i].begin(), times[i].end());
    std::printf("%-16s median %6.2f ms  range %.2f-%.2f ms  (%zu samples)\n",
                nameof(options.programs[i]).c_str(), median(times[i]), *low, *high,
                times[i].size());
  }
  return 0;
}
