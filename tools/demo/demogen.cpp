// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Records the demo the title pictures play after a while without input: the
// tuning bot plays one suicide game on the game's own code, on a simulated
// clock (vtx_clock_ms, vtx_clock_sleep and time are wrapped at link time) and SDL's
// dummy drivers, in a home of its own that goes when it ends. The same data
// tree gives the same file, byte for byte.
// usage: vtx_demogen OUTFILE      (VANTORIX_DATADIR picks the data tree)
#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "DemoRecorder.h"
#include "core/cSystem.h"

namespace {

// ms on the simulated clock as the program starts; any fixed value gives one
// demo, this one is the playtest tool's.
Uint32 sim_ms = 1000;
constexpr std::time_t kEpochS = 1700000000;  // the simulated wall clock at sim_ms 0

// The player's folders, SDL's drivers: nothing of a real desktop or home.
bool ownhome(const std::string &home) {
  const std::string vars[][2] = {
      {"HOME", home},
      {"XDG_CONFIG_HOME", home + "/.config"},
      {"XDG_DATA_HOME", home + "/.local/share"},
      {"XDG_STATE_HOME", home + "/.local/state"},
      {"XDG_CACHE_HOME", home + "/.cache"},
      {"SDL_VIDEODRIVER", "dummy"},
      {"SDL_AUDIODRIVER", "dummy"},
  };
  for (const auto &var : vars) {
    if (setenv(var[0].c_str(), var[1].c_str(), 1) != 0) return false;
  }
  return true;
}

// The game's own lines (every file it loads) would fill the build's output:
// they go to this log in the working folder, read when something failed.
constexpr const char *kGameLog = "demogen.log";

bool record(cReplay &demo) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int log = open(kGameLog, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool logging = saved >= 0 && log >= 0 && dup2(log, STDOUT_FILENO) >= 0;
  if (log >= 0) close(log);
  if (!logging) {
    if (saved >= 0) close(saved);
    std::fprintf(stderr, "cannot write %s\n", kGameLog);
    return false;
  }
  bool ok = cSystem::getInstance()->init();
  if (!ok) std::fprintf(stderr, "the game did not start on the data tree\n");
  DemoRecorder recorder;
  if (ok) ok = recorder.record();
  if (!ok) std::fprintf(stderr, "the game's own lines are in %s\n", kGameLog);
  demo = recorder.demo();
  cSystem::delInstance();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  return ok;
}

}  // namespace

extern "C" {
Uint32 __wrap_vtx_clock_ms() { return sim_ms; }
void __wrap_vtx_clock_sleep(Uint32 ms) { sim_ms += ms; }
time_t __wrap_time(time_t *t) {
  const time_t v = kEpochS + sim_ms / 1000;
  if (t) *t = v;
  return v;
}
}

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTFILE\n", argv[0]);
    return 2;
  }
  std::error_code error;
  const std::filesystem::path tmp = std::filesystem::temp_directory_path(error);
  std::string home = (error ? std::filesystem::path("/tmp") : tmp) / "vtx_demogen.XXXXXX";
  if (mkdtemp(home.data()) == nullptr || !ownhome(home)) {
    std::fprintf(stderr, "no home of its own for the game\n");
    return 1;
  }
  cReplay demo;
  bool ok = record(demo);
  std::filesystem::remove_all(home, error);
  if (ok && !demo.save(argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    ok = false;
  }
  if (ok) std::printf("%s: %zu frames, score %ld\n", argv[1], demo.lengths.size(), demo.row.score);
  return ok ? 0 : 1;
}
