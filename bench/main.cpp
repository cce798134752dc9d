// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks, then sets each game figure beside its reference from
// the same run and against its goal.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {
struct Figure {
  double cpums = 0;   // CPU time per iteration
  double realms = 0;  // real or manual time per iteration
  std::map<std::string, double> counters;
};

double toms(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value / 1e6;
    case benchmark::kMicrosecond:
      return value / 1e3;
    case benchmark::kMillisecond:
      return value;
    case benchmark::kSecond:
      return value * 1e3;
  }
  return value;
}

class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Figure> figures;
  std::set<std::string> medians;

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      // With repetitions the median stands for the benchmark.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) continue;
      const std::string name = run.run_name.function_name;
      if (!median && medians.count(name) != 0) continue;
      if (median) medians.insert(name);
      Figure f;
      f.cpums = toms(run.GetAdjustedCPUTime(), run.time_unit);
      f.realms = toms(run.GetAdjustedRealTime(), run.time_unit);
      for (const auto &c : run.counters) f.counters[c.first] = c.second.value;
      figures[name] = f;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  const Figure *get(const std::string &name) const {
    auto it = figures.find(name);
    return it == figures.end() ? nullptr : &it->second;
  }
};

void line(const char *what, const std::string &value, const std::string &against,
          const std::string &goal, int verdict) {
  std::printf("%-34s %-14s %-34s %-12s %s\n", what, value.c_str(), against.c_str(), goal.c_str(),
              verdict < 0    ? ""
              : verdict != 0 ? "met"
                             : "MISSED");
}

std::string fmt(const char *format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

void summary(const Collector &c) {
  std::printf("\n%-34s %-14s %-34s %-12s %s\n", "figure", "value", "reference (same run)", "goal",
              "");
  const Figure *ref = c.get("BM_ReferenceFrame");
  const double refms = ref != nullptr ? ref->realms : 0;
  if (ref != nullptr) line("reference frame (60 sprites)", fmt("%.3f ms", refms), "", "", -1);

  struct Paired {
    const char *what, *name;
    double goal;  // ratio to its own loop; 0: none
  };
  const Paired frames[] = {
      {"busiest frame, CPU", "BM_BusiestFrame", 1.5},
      {"high score frame, CPU", "BM_HighScoreFrame", 0},
      {"credits frame, CPU", "BM_CreditsFrame", 0},
  };
  for (const Paired &p : frames) {
    const Figure *g = c.get(p.name);
    if (g == nullptr) continue;
    const double ratio = g->counters.at("x_loop");
    std::string against =
        fmt("%.2fx its loop", ratio) + fmt(" (%.3f ms)", g->counters.at("loop_us") / 1e3);
    if (refms > 0) against += fmt(", %.1fx ref", g->realms / refms);
    line(p.what, fmt("%.3f ms", g->realms), against, p.goal > 0 ? fmt("<= %.1fx", p.goal) : "",
         p.goal > 0 ? ratio <= p.goal : -1);
  }

  struct Single {
    const char *what, *name;
    double goalms;
  };
  const Single times[] = {
      {"start-up to first menu frame", "BM_StartUp", 40},
      {"start-up, Xvfb 24-bit", "BM_X24StartUp", 40},
      {"set-up, confirm to first play frame", "BM_SetUp", 100},
  };
  for (const Single &s : times) {
    const Figure *f = c.get(s.name);
    if (f == nullptr) continue;
    line(s.what, fmt("%.1f ms", f->realms),
         refms > 0 ? fmt("%.0f reference frames", f->realms / refms) : "",
         fmt("< %.0f ms", s.goalms), f->realms < s.goalms);
  }
  if (const Figure *f = c.get("BM_SetUp")) {
    line("  of which the set-up frame", fmt("%.1f ms", f->counters.at("loaded_ms")),
         "the rest is pacing and a play frame", "", -1);
  }
  if (const Figure *f = c.get("BM_WholeGamePeakRSS")) {
    const double mb = f->counters.at("peak_rss_MB");
    line("peak RSS, whole game", fmt("%.1f MB", mb), "", "< 25 MB", mb < 25);
  }
  if (const Figure *f = c.get("BM_X24WholeGamePeakRSS")) {
    const double mb = f->counters.at("peak_rss_MB");
    line("peak RSS, whole game, Xvfb 24, x2", fmt("%.1f MB", mb), "", "< 30 MB", mb < 30);
  }
  const Figure *r24 = c.get("BM_X24ReferenceFrame");
  struct Shared {
    const char *what, *name;
    double goal;  // ratio to the reference loop's core share
  };
  const Shared shares[] = {
      {"in play, Xvfb 24-bit, x1, core", "BM_X24PlayFrame", 0.6},
      {"in play, Xvfb 24-bit, x2, core", "BM_X24PlayFrameScale2", 1.0},
      {"in play, Xvfb 24-bit, x3, core", "BM_X24PlayFrameScale3", 1.5},
      {"main menu, Xvfb 24-bit, x1, core", "BM_X24MenuFrame", 0.2},
  };
  for (const Shared &s : shares) {
    const Figure *f = c.get(s.name);
    if (f == nullptr || r24 == nullptr) continue;
    const double ratio = f->counters.at("core_pct") / r24->counters.at("core_pct");
    line(s.what, fmt("%.2f %%", f->counters.at("core_pct")),
         fmt("%.2fx ref loop", ratio) + fmt(" (%.2f %%)", r24->counters.at("core_pct")),
         fmt("<= %.1fx", s.goal), ratio <= s.goal);
  }
  const Figure *p16 = c.get("BM_X16PlayFrame");
  const Figure *r16 = c.get("BM_X16ReferenceFrame");
  if (p16 != nullptr) {
    const double pct = p16->counters.at("core_pct");
    line("in play, Xvfb 16-bit, core share", fmt("%.1f %%", pct),
         r16 != nullptr ? fmt("ref loop %.1f %%", r16->counters.at("core_pct")) : "", "< 3 %",
         pct < 3);
  }
}
}  // namespace

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("VANTORIX_DATADIR", VTX_BENCH_DATADIR, 0);
  // The allocation tracker writes its logs into the working folder.
  char work[] = "/tmp/vtxbench-frames.XXXXXX";
  if (mkdtemp(work) == nullptr || chdir(work) != 0) return 1;

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  summary(collector);
  benchmark::Shutdown();
  return 0;
}
