// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of whole runs of the real game binary (core/main.cpp with the
// scripted player of Driver.cpp): start-up, game set-up, peak memory of a
// whole game, and CPU share in play under an X server.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Clock.h"

// Runs whole programs as child processes and turns the figures they report into benchmark results.
// A benchmark picks an environment, spawn() starts the program with it and waits, and the name and
// value pairs that the child leaves in the report file come back in an Outcome. From there
// figure() either hands out a value or marks the benchmark as failed. All runs share one working
// folder with one report.txt and one run.log, so they have to follow one another. The benchmarks
// are registered by a static object at the end.
extern char **environ;

namespace {
constexpr double kNsPerS = 1e9;
// A thousand frames leave about ten above the 99th percentile.
constexpr int kPacingFrames = 1000;

// An empty error means the run succeeded. The status stays -1 until the child has been waited for,
// and figures can be filled even when error is set, because the report is read before the status
// is judged.
struct Outcome {
  int status = -1;
  std::map<std::string, long long> figures;
  std::string error;
};

// The folder is made on the first call and its name kept for the rest of the process. When it
// cannot be made, "/tmp" is returned but not remembered, so the next call tries again.
std::string workdir() {
  static std::string dir;
  if (dir.empty()) {
    char templ[] = "/tmp/vtxbench.XXXXXX";
    if (mkdtemp(templ) == nullptr) return "/tmp";
    dir = templ;
  }
  return dir;
}

// Tells whether an inherited entry must be left out of the child's environment because `extra`
// sets or removes the same name.
bool replaced(const char *entry, const std::vector<std::string> &extra) {
  for (const std::string &x : extra) {
    // "NAME=value" replaces NAME, "-NAME" removes it.
    const std::string key = x[0] == '-' ? x.substr(1) : x.substr(0, x.find('='));
    // The '=' right after the key makes the whole name count: the key DISPLAY matches "DISPLAY=:0"
    // but not "DISPLAYS=2". The index is within the entry, since the comparison before it has
    // matched that many characters.
    if (std::strncmp(entry, key.c_str(), key.size()) == 0 && entry[key.size()] == '=') return true;
  }
  return false;
}

// Runs `program` with the changed environment in its own working folder, its
// output in run.log there; reads back the driver's report.
Outcome spawn(const std::string &program, const std::vector<std::string> &extra) {
  Outcome out;
  const std::string dir = workdir();
  const std::string reportpath = dir + "/report.txt";
  // An old report would pass off earlier figures as this run's if the child failed to write, and
  // the reference loop appends to the file rather than replacing it.
  std::remove(reportpath.c_str());

  std::vector<std::string> env;
  for (char **e = environ; *e != nullptr; ++e) {
    if (!replaced(*e, extra)) env.emplace_back(*e);
  }
  for (const std::string &x : extra) {
    if (x[0] != '-') env.push_back(x);
  }
  env.push_back("VTX_REPORT=" + reportpath);
  // Read after the inherited environment has been copied, so that work is not part of an interval
  // the child counts from this time.
  env.push_back("VTX_T0_NS=" + std::to_string(benchclock::monotonicns()));
  std::vector<char *> envp;
  envp.reserve(env.size() + 1);
  // The pointers are taken once env is complete: a later push_back could move the strings and
  // leave them dangling. env must also outlive the posix_spawn call.
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
  // posix_spawn: the child never holds a copy of this (large) process, which
  // would count in its start-up time.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in the order they are added. The change of folder comes first so
  // that the relative name run.log lands in the working folder.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "run.log", O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Follows the open, so standard error goes to the same log and shares its file offset; the two
  // streams do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so zero is the success value and pid is
  // meaningful only then.
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    out.error = "cannot start " + program;
    return out;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) {
    out.error = "wait failed";
    return out;
  }
  // A death by signal is folded into the status as shells do it: signal 11 gives 128 + 11 = 139.
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read after the child has ended, so the report is complete. Reading stops at the first pair
  // that does not parse, and a name that occurs twice keeps its last value.
  std::ifstream report(reportpath);
  std::string name;
  long long value = 0;
  while (report >> name >> value) out.figures[name] = value;
  if (out.status != 0)
    out.error =
        "the game ended with status " + std::to_string(out.status) + ": see " + dir + "/run.log";
  return out;
}

// SDL's dummy drivers let the game run with neither a display nor a sound device.
std::vector<std::string> dummydrivers() {
  return {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
}

// `extra` is taken by value, so the additions here do not pile up in a list that the caller reuses
// for its next iteration.
Outcome rungame(const std::string &drive, std::vector<std::string> extra, bool fakeclock = false) {
  extra.push_back("VTX_DRIVE=" + drive);
  if (fakeclock) extra.push_back("VTX_FAKECLOCK=1");
  return spawn(VTX_BENCH_GAME, extra);
}

// On failure the benchmark is marked as skipped with the reason, `value` stays as it was and the
// caller must not go on to use it.
bool figure(benchmark::State &state, const Outcome &out, const char *name, long long &value) {
  if (!out.error.empty()) {
    state.SkipWithError(out.error.c_str());
    return false;
  }
  auto it = out.figures.find(name);
  if (it == out.figures.end()) {
    state.SkipWithError("the driver reported no figure");
    return false;
  }
  value = it->second;
  return true;
}

// The time is the child's own figure, not the time around rungame(), so the process's ending and
// the wait for it are left out.
void startup(benchmark::State &state, const std::vector<std::string> &env) {
  for (auto _ : state) {
    const Outcome out = rungame("startup", env);
    long long ns = 0;
    if (!figure(state, out, "startup_ns", ns)) return;
    // Manual time is given in seconds: 250,000,000 ns become 0.25, shown as 250 ms.
    state.SetIterationTime(static_cast<double>(ns) / kNsPerS);
  }
}

void BM_StartUp(benchmark::State &state) { startup(state, dummydrivers()); }

// An iteration has room for one time, so the second figure is summed up and shown as a mean in a
// counter.
void BM_SetUp(benchmark::State &state) {
  long long loadedns = 0;
  int runs = 0;
  for (auto _ : state) {
    const Outcome out = rungame("setup", dummydrivers());
    long long ns = 0, loaded = 0;
    if (!figure(state, out, "setup_ns", ns) || !figure(state, out, "setup_loaded_ns", loaded)) {
      return;
    }
    state.SetIterationTime(static_cast<double>(ns) / kNsPerS);
    loadedns += loaded;
    ++runs;
  }
  // The part up to the flip of the frame that loaded the game, before the
  // frame pacing's wait and the first play frame.
  if (runs > 0) state.counters["loaded_ms"] = static_cast<double>(loadedns) / runs / 1e6;
}

// Here the time is taken around the whole child process, start-up and ending included, while the
// memory figure comes from its report. The counter shows the highest peak of the runs, not their
// mean.
void wholegame(benchmark::State &state, const std::vector<std::string> &env) {
  long maxkb = 0;
  for (auto _ : state) {
    const long long t0 = benchclock::monotonicns();
    const Outcome out = rungame("wholegame", env, true);
    if (!out.error.empty()) {
      state.SkipWithError(out.error.c_str());
      return;
    }
    state.SetIterationTime(static_cast<double>(benchclock::monotonicns() - t0) / kNsPerS);
    long long kb = 0;
    if (!figure(state, out, "peak_rss_kb", kb)) return;
    if (kb > maxkb) maxkb = static_cast<long>(kb);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(maxkb) / 1024.0;
}

void BM_WholeGamePeakRSS(benchmark::State &state) { wholegame(state, dummydrivers()); }

// Under X: the displays come from scripts/bench.sh.
const char *display(int depth) {
  // Null when the variable is not set, which Register uses to leave the X benchmarks out. A depth
  // other than 24 reads the 16-bit variable.
  return std::getenv(depth == 24 ? "VTX_BENCH_DISPLAY24" : "VTX_BENCH_DISPLAY16");
}

// The data folder with a config.cfg that asks for window scale `scale`: links
// to everything else of the built data folder.
std::string scaleddata(int scale) {
  // File names are appended to this path directly, so it has to end in a slash.
  const std::string from = VTX_BENCH_DATADIR;
  // One folder per scale, data-x2 for scale 2, shared by the benchmarks that ask for that scale.
  std::string dir = workdir() + "/data-x" + std::to_string(scale) + "/";
  if (mkdir(dir.c_str(), 0755) != 0) return dir;  // made by an earlier run
  DIR *d = opendir(from.c_str());
  if (d == nullptr) return dir;
  while (const dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    // A link for config.cfg would make the writing below go through to the shipped file.
    if (name == "." || name == ".." || name == "config.cfg") continue;
    // A link's target is resolved from the folder the link is in, so the data path must be
    // absolute.
    if (symlink((from + name).c_str(), (dir + name).c_str()) != 0) break;
  }
  closedir(d);
  // The first SCALE line counts: the shipped one is replaced.
  std::ifstream in(from + "config.cfg");
  std::ofstream out(dir + "config.cfg");
  std::string line;
  while (std::getline(in, line)) {
    // With position 0, rfind tests the start of the line and nothing further: "SCALE=1" is
    // dropped, "# SCALE=1" is kept.
    if (line.rfind("SCALE=", 0) != 0) out << line << "\n";
  }
  out << "SCALE=" << scale << "\n";
  return dir;
}

// The display for `depth` must be set, since a null pointer cannot be joined to a string; Register
// checks that. Removing SDL_VIDEODRIVER keeps an inherited choice from steering SDL away from X.
std::vector<std::string> xdrivers(int depth, int scale = 1) {
  return {std::string("DISPLAY=") + display(depth), "-SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
          "VANTORIX_DATADIR=" + scaleddata(scale)};
}

// With 250 frames in 5 s of wall time and 0.5 s of thread CPU, the iteration time is 2 ms a frame,
// core_pct is 10 and fps is 50. The process figure adds up all threads, so it can pass 100.
void cpushare(benchmark::State &state, const Outcome &out) {
  long long cpu = 0, process = 0, wall = 0, frames = 0;
  if (!figure(state, out, "thread_cpu_ns", cpu) || !figure(state, out, "process_cpu_ns", process) ||
      !figure(state, out, "wall_ns", wall) || !figure(state, out, "frames", frames)) {
    return;
  }
  state.SetIterationTime(static_cast<double>(cpu) / static_cast<double>(frames) / kNsPerS);
  state.counters["core_pct"] = 100.0 * static_cast<double>(cpu) / static_cast<double>(wall);
  state.counters["process_core_pct"] =
      100.0 * static_cast<double>(process) / static_cast<double>(wall);
  state.counters["fps"] = static_cast<double>(frames) * kNsPerS / static_cast<double>(wall);
  // Present to present, as the driver saw the frames of the measured stretch.
  for (const char *name : {"frame_mean_ns", "frame_p99_ns", "frame_max_ns", "frame_min_ns"}) {
    auto it = out.figures.find(name);
    // These figures are optional: the reference loop does not report them, and its run still
    // counts.
    if (it == out.figures.end()) continue;
    std::string counter(name);
    // Swaps the last three characters, so frame_p99_ns becomes frame_p99_ms.
    counter.replace(counter.size() - 3, 3, "_ms");
    state.counters[counter] = static_cast<double>(it->second) / 1e6;
  }
}

void xplay(benchmark::State &state, int depth, int scale = 1) {
  for (auto _ : state) cpushare(state, rungame("play", xdrivers(depth, scale)));
}

// Goes to spawn() directly, as the reference loop has no scripted player to choose, but it gets
// the same display and report.
void xreference(benchmark::State &state, int depth) {
  for (auto _ : state) cpushare(state, spawn(VTX_BENCH_REFLOOP, xdrivers(depth)));
}

void BM_X24PlayFrame(benchmark::State &state) { xplay(state, 24); }
void BM_X24PlayFrameScale2(benchmark::State &state) { xplay(state, 24, 2); }
void BM_X24PlayFrameScale3(benchmark::State &state) { xplay(state, 24, 3); }
void BM_X24MenuFrame(benchmark::State &state) {
  for (auto _ : state) cpushare(state, rungame("menu", xdrivers(24)));
}
void BM_X24ReferenceFrame(benchmark::State &state) { xreference(state, 24); }
// Twenty seconds of play for the frame lengths: enough frames for a 99th
// percentile that is not just the few longest.
void BM_X24FramePacing(benchmark::State &state) {
  std::vector<std::string> env = xdrivers(24);
  env.push_back("VTX_PLAY_FRAMES=" + std::to_string(kPacingFrames));
  for (auto _ : state) cpushare(state, rungame("play", env));
}
void BM_X16PlayFrame(benchmark::State &state) { xplay(state, 16); }
void BM_X16ReferenceFrame(benchmark::State &state) { xreference(state, 16); }
void BM_X24StartUp(benchmark::State &state) { startup(state, xdrivers(24)); }
// Asks for window scale 2, while the dummy-driver run sets no data folder, so the display is not
// the sole difference between the two peaks.
void BM_X24WholeGamePeakRSS(benchmark::State &state) { wholegame(state, xdrivers(24, 2)); }

// The constructor of g_register runs before main, so the benchmarks are known by the time the
// library looks for them. Fixed iteration counts stop the library from repeating these long runs
// until its minimum time is reached.
struct Register {
  Register() {
    benchmark::RegisterBenchmark("BM_StartUp", BM_StartUp)
        ->UseManualTime()
        ->Iterations(20)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SetUp", BM_SetUp)
        ->UseManualTime()
        ->Iterations(10)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WholeGamePeakRSS", BM_WholeGamePeakRSS)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
    if (display(24) != nullptr) {
      benchmark::RegisterBenchmark("BM_X24StartUp", BM_X24StartUp)
          ->UseManualTime()
          ->Iterations(10)
          ->Repetitions(1)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BM_X24WholeGamePeakRSS", BM_X24WholeGamePeakRSS)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMillisecond);
      // One iteration is enough for the frame benchmarks, because a single run already averages
      // over its measured frames.
      benchmark::RegisterBenchmark("BM_X24ReferenceFrame", BM_X24ReferenceFrame)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X24PlayFrame", BM_X24PlayFrame)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X24PlayFrameScale2", BM_X24PlayFrameScale2)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X24PlayFrameScale3", BM_X24PlayFrameScale3)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X24FramePacing", BM_X24FramePacing)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X24MenuFrame", BM_X24MenuFrame)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
    }
    // Tested apart from the 24-bit display, so either set can run without the other.
    if (display(16) != nullptr) {
      benchmark::RegisterBenchmark("BM_X16ReferenceFrame", BM_X16ReferenceFrame)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_X16PlayFrame", BM_X16PlayFrame)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(1)
          ->Unit(benchmark::kMicrosecond);
    }
  }
} g_register;
}  // namespace
