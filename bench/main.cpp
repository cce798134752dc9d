// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks, then sets each game figure beside its reference from
// the same run and against its goal.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {
// Runs the registered benchmarks through a console reporter that also keeps figures by function
// name, then prints those figures in rows, with a verdict where there is a goal. main drives it:
// Collector fills up during the run, summary reads it and leaves selected figures in g_saved,
// crossbuild sets g_saved beside a file from another run, and writesaved stores it. summary has to
// come before the other two, because it alone fills g_saved. A missed goal changes the printed
// word, not the exit status.
struct Figure {
  double cpums = 0;   // CPU time per iteration
  double realms = 0;  // real or manual time per iteration
  std::map<std::string, double> counters;
};

// Brings a time in the benchmark's own unit to milliseconds: 2500 in kMicrosecond gives 2.5, and
// 0.04 in kSecond gives 40. A unit outside the four cases would pass through unchanged.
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

// The key is the function name without its arguments, so a benchmark registered with several
// arguments keeps just one set of figures, the last one accepted.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, Figure> figures;
  // Names whose median is already stored; a single repetition reported later no longer overwrites
  // it.
  std::set<std::string> medians;

  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      // With repetitions the median stands for the benchmark.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Failed runs are skipped, and so are aggregates such as the mean or the standard deviation.
      // Plain iterations are let in so that a run without repetitions still gets a figure.
      if (run.error_occurred || !(median || run.run_type == Run::RT_Iteration)) continue;
      const std::string name = run.run_name.function_name;
      if (!median && medians.count(name) != 0) continue;
      if (median) medians.insert(name);
      Figure f;
      f.cpums = toms(run.GetAdjustedCPUTime(), run.time_unit);
      f.realms = toms(run.GetAdjustedRealTime(), run.time_unit);
      for (const auto &c : run.counters) f.counters[c.first] = c.second.value;
      // The whole entry is replaced, so counters of an earlier repetition cannot linger beside
      // newer times.
      figures[name] = f;
    }
    // The base class prints the usual table; without this call the run would show no results as it
    // goes.
    ConsoleReporter::ReportRuns(runs);
  }

  // Null means that no usable run was reported, for instance because a filter left the benchmark
  // out; callers then drop the row or a part of it.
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

// The paced frame and how close its lengths must stay: a mean that reads
// 20.0 ms at one decimal, and 99% of the frames under 21 ms.
constexpr double kFrameMs = 20.0;
// Applied to both sides of kFrameMs: a mean from 19.95 up to but not including 20.05 meets the
// goal.
constexpr double kFrameMeanSlackMs = 0.05;
constexpr double kFrameP99Ms = 21.0;

// The format must take exactly one double. A result longer than 63 characters is cut, not overrun.
std::string fmt(const char *format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

#if SDL_MAJOR_VERSION >= 2
constexpr const char *kBuild = "SDL 2";
// Peak memory of a whole game at window scale 2: SDL 2's renderer, its
// texture and its libraries get more room; the SDL 1.2 build keeps its own goal.
constexpr double kPeakScale2MB = 35;
#else
constexpr const char *kBuild = "SDL 1.2";
constexpr double kPeakScale2MB = 30;
#endif

// Figures kept from one build's run for the other's to be set against:
// "name value" lines in the file $VTX_BENCH_SAVE, read back from
// $VTX_BENCH_AGAINST.
std::map<std::string, double> g_saved;

// Names must hold no white space, since the saved file separates name and value by it. A second
// value under the same name replaces the first.
void save(const std::string &name, double value) { g_saved[name] = value; }

// An existing file is overwritten. The stream's default precision keeps six significant digits, so
// 1.2345678 is stored as 1.23457.
void writesaved() {
  const char *path = std::getenv("VTX_BENCH_SAVE");
  if (path == nullptr) return;
  std::ofstream out(path);
  for (const auto &f : g_saved) out << f.first << " " << f.second << "\n";
}

// An unset variable and a file that cannot be opened both give an empty map, on which crossbuild
// prints nothing. Reading stops at the first pair that does not parse and keeps those before it.
std::map<std::string, double> readagainst() {
  std::map<std::string, double> figures;
  const char *path = std::getenv("VTX_BENCH_AGAINST");
  if (path == nullptr) return figures;
  std::ifstream in(path);
  std::string name;
  double value = 0;
  while (in >> name >> value) figures[name] = value;
  return figures;
}

// This build's play beside the other build's, each as a share of the same
// reference loop in its own run, so that the machine's load in either run
// cancels out; the goal is that this build costs no more.
void crossbuild(const char *other) {
  const std::map<std::string, double> them = readagainst();
  if (them.empty()) return;
  std::printf("\n%s build against the %s build (each run's own reference loop)\n", kBuild, other);
  struct Pair {
    const char *what, *name;
  };
  // The names are key prefixes and must match the saved column of the shares table in summary:
  // "play_x1" is looked up as "play_x1_ratio" and "play_x1_process_ratio".
  const Pair pairs[] = {
      {"in play, Xvfb 24-bit, x1, core", "play_x1"},
      {"in play, Xvfb 24-bit, x2, core", "play_x2"},
      {"in play, Xvfb 24-bit, x3, core", "play_x3"},
      {"main menu, Xvfb 24-bit, x1, core", "menu_x1"},
  };
  for (const Pair &p : pairs) {
    const std::string ratio = std::string(p.name) + "_ratio";
    const std::string process = std::string(p.name) + "_process_ratio";
    auto mine = g_saved.find(ratio);
    auto theirs = them.find(ratio);
    if (mine == g_saved.end() || theirs == them.end()) continue;
    std::string against = fmt("%.2fx ref on ", theirs->second) + other;
    // The process shares are extra detail in the text and have no part in the verdict; they appear
    // only when both runs stored them.
    if (g_saved.count(process) != 0 && them.count(process) != 0) {
      against += fmt(" (process %.2fx", g_saved.at(process)) + fmt(" vs %.2fx)", them.at(process));
    }
    // The verdict uses the values before they are rounded to two decimals, so two ratios that
    // print alike can still give MISSED.
    line(p.what, fmt("%.2fx ref", mine->second), against, std::string("<= ") + other,
         mine->second <= theirs->second);
  }
  // Plain milliseconds, not a share of a loop, so a difference in load between the runs shows
  // here; -1 leaves the row unjudged.
  if (g_saved.count("startup_x24_ms") != 0 && them.count("startup_x24_ms") != 0) {
    line("start-up, Xvfb 24-bit", fmt("%.1f ms", g_saved.at("startup_x24_ms")),
         fmt("%.1f ms on ", them.at("startup_x24_ms")) + other, "", -1);
  }
  if (g_saved.count("rss_x24_x2_mb") != 0 && them.count("rss_x24_x2_mb") != 0) {
    line("peak RSS, whole game, Xvfb 24, x2", fmt("%.1f MB", g_saved.at("rss_x24_x2_mb")),
         fmt("%.1f MB on ", them.at("rss_x24_x2_mb")) + other, "", -1);
  }
}

// Each group checks its figures for null, so a filtered run prints just the rows it measured. The
// counter names are a contract with the benchmarks: at() throws if one ran without setting the
// counter asked for.
void summary(const Collector &c) {
  std::printf("\n%s build\n", kBuild);
  std::printf("%-34s %-14s %-34s %-12s %s\n", "figure", "value", "reference (same run)", "goal",
              "");
  const Figure *ref = c.get("BM_ReferenceFrame");
  // 0 stands for a missing reference; the divisions by refms below are guarded by refms > 0.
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
    // The -1 makes the conditional an int, so the comparison becomes 0 or 1 and a row without a
    // goal keeps its third state.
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
    line("peak RSS, whole game, Xvfb 24, x2", fmt("%.1f MB", mb), "",
         fmt("< %.0f MB", kPeakScale2MB), mb < kPeakScale2MB);
    save("rss_x24_x2_mb", mb);
  }
  if (const Figure *f = c.get("BM_X24StartUp")) save("startup_x24_ms", f->realms);
  struct Present {
    const char *what, *name;
    double goal;  // ratio to a memcpy of the present's output
  };
  const Present presents[] = {
      {"whole-frame present, x1", "BM_WholeFramePresent1", 3.0},
      {"whole-frame present, x2", "BM_WholeFramePresent2", 2.0},
  };
  for (const Present &p : presents) {
    const Figure *f = c.get(p.name);
    if (f == nullptr) continue;
    const double ratio = f->counters.at("x_memcpy");
    // realms is in milliseconds, hence the factor: 0.25 prints as 250.0 us. The ratio is the
    // benchmark's own counter and is not worked out again here.
    line(p.what, fmt("%.1f us", f->realms * 1e3),
         fmt("%.2fx memcpy", ratio) + fmt(" (%.1f us)", f->counters.at("memcpy_us")),
         fmt("<= %.0fx", p.goal), ratio <= p.goal);
  }
  const Figure *r24 = c.get("BM_X24ReferenceFrame");
  struct Shared {
    const char *what, *name;
    double goal;  // ratio to the reference loop's core share
    const char *saved;
  };
  const Shared shares[] = {
      {"in play, Xvfb 24-bit, x1, core", "BM_X24PlayFrame", 0.6, "play_x1"},
      {"in play, Xvfb 24-bit, x2, core", "BM_X24PlayFrameScale2", 1.0, "play_x2"},
      {"in play, Xvfb 24-bit, x3, core", "BM_X24PlayFrameScale3", 1.5, "play_x3"},
      {"main menu, Xvfb 24-bit, x1, core", "BM_X24MenuFrame", 0.2, "menu_x1"},
  };
  for (const Shared &s : shares) {
    const Figure *f = c.get(s.name);
    if (f == nullptr || r24 == nullptr) continue;
    // A play frame at 1.2 % of a core beside a loop at 2.4 % gives 0.5, which meets a goal of 0.6.
    // Without the reference loop the row and both saved ratios are left out.
    const double ratio = f->counters.at("core_pct") / r24->counters.at("core_pct");
    save(std::string(s.saved) + "_ratio", ratio);
    save(std::string(s.saved) + "_process_ratio",
         f->counters.at("process_core_pct") / r24->counters.at("process_core_pct"));
    line(s.what, fmt("%.2f %%", f->counters.at("core_pct")),
         fmt("%.2fx ref loop", ratio) + fmt(" (%.2f %%)", r24->counters.at("core_pct")),
         fmt("<= %.1fx", s.goal), ratio <= s.goal);
  }
  if (const Figure *f = c.get("BM_X24FramePacing")) {
    const double mean = f->counters.at("frame_mean_ms");
    const double p99 = f->counters.at("frame_p99_ms");
    // The mean can miss on either side: 19.94 ms is too fast just as 20.05 ms is too slow. A mean
    // of 20 ms reads as 50.00 fps.
    line("frames in play, Xvfb 24, mean", fmt("%.3f ms", mean),
         fmt("%.2f fps", 1000.0 / mean) + fmt(", %.2f-", f->counters.at("frame_min_ms")) +
             fmt("%.2f ms", f->counters.at("frame_max_ms")),
         "20.0 ms", mean >= kFrameMs - kFrameMeanSlackMs && mean < kFrameMs + kFrameMeanSlackMs);
    line("frames in play, Xvfb 24, p99", fmt("%.3f ms", p99), "present to present", "< 21 ms",
         p99 < kFrameP99Ms);
  }
  // Judged by its absolute core share, so this row stands even when the reference loop did not
  // run.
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
  // The 1 overrides whatever the environment says, so no window or sound device is opened through
  // these variables; the data folder below passes 0 and yields to a value the caller has set.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("VANTORIX_DATADIR", VTX_BENCH_DATADIR, 0);
  // The allocation tracker writes its logs into the working folder.
  char work[] = "/tmp/vtxbench-frames.XXXXXX";
  // mkdtemp fills in the X's in place, so the path must be a writable array. Relative paths in
  // VTX_BENCH_SAVE and VTX_BENCH_AGAINST are resolved in this new folder, because they are opened
  // after the chdir.
  if (mkdtemp(work) == nullptr || chdir(work) != 0) return 1;

  // Takes the library's own flags out of argv; whatever is left after that is unknown and ends the
  // run with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  summary(collector);
  crossbuild(SDL_MAJOR_VERSION >= 2 ? "SDL 1.2" : "SDL 2");
  writesaved();
  benchmark::Shutdown();
  return 0;
}
