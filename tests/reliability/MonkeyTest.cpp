// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Random keys and clicks on the real start-up, menu and main loop, one child
// process per seed (a crash names its seed), on copies of the shipped data:
// no crash, every frame within the game's invariants, the tracker's live
// blocks back to their count after every session, and resident memory
// steady from frame 2,000 on: its high-water mark over frames 2,001 to
// 20,000 at most 2 MiB above the one over frames 1 to 2,000, which include
// a first two-player game (the monkey opens with one). Sampled high-water
// marks, since the size swings by more than a MiB between a running game
// and the menus. Anonymous memory only, what the game allocates: pages of
// files (the libraries, and the pictures, which are mapped) come in as they
// are first drawn, so they grow with the screens visited, and no leak shows
// there.
//   VTX_MONKEY_SEEDS   how many seeds (default 4; the full run uses 100)
//   VTX_MONKEY_FIRST   the first seed (default 1); replay one with
//                      VTX_MONKEY_FIRST=<seed> VTX_MONKEY_SEEDS=1
//   VTX_MONKEY_FRAMES  frames per seed (default 20000)
//   VTX_MONKEY_JOBS    seeds run at once (default: the processor count)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "core/cSystem.h"
#include "diag/mmgr.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SystemProbe.h"
#include "tests/reliability/DataCopy.h"
#include "tests/reliability/FlipHook.h"
#include "tests/reliability/Invariants.h"
#include "tests/reliability/Monkey.h"

namespace {
constexpr long kDefaultSeeds = 4;
constexpr long kDefaultFrames = 20000;
constexpr long kSteadyFrom = 2000;  // frame from which resident memory must hold
constexpr long kMaxGrowthBytes = 2L << 20;
constexpr long kSampleFrames = 10;  // resident size read every this many frames
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps released memory in quarantine: resident size says nothing then.
constexpr bool kMeasureResident = false;
#else
constexpr bool kMeasureResident = true;
#endif
constexpr long kExitFrames = 2000;  // to get out of the program once stopping
constexpr Uint32 kStartMs = 100000;

long envnumber(const char *name, long fallback) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atol(value) : fallback;
}

// Resident pages less those backed by files or shared memory.
long residentbytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0, shared = 0;
  statm >> size >> resident >> shared;
  return (resident - shared) * sysconf(_SC_PAGESIZE);
}

struct Outcome {
  long frames = 0, playframes = 0, games = 0, sessions = 0, events = 0;
  long rssfrom = 0, rssto = 0;
  std::string broken;  // empty when all held
};

// One seed, in a child process: returns what happened.
Outcome playseed(unsigned seed, long frames, const std::string &source) {
  Outcome out;
  DataCopy data(source);
  setenv("VANTORIX_DATADIR", data.root().c_str(), 1);
  if (chdir(data.workdir().c_str()) != 0) out.broken = "no working folder";
  FlipHook::settime(1766000000 + static_cast<time_t>(seed));
  FakeClock::set(kStartMs);
  Monkey monkey(seed);
  bool wasplaying = false;
  FlipHook::set([&] {
    ++out.frames;
    if (out.frames % kSampleFrames == 0 && out.frames <= frames) {
      long &mark = out.frames <= kSteadyFrom ? out.rssfrom : out.rssto;
      mark = std::max(mark, residentbytes());
    }
    const bool playing = cSystemProbe::gamestate() == GameState::kPlay;
    out.games += playing && !wasplaying;
    out.playframes += playing;
    wasplaying = playing;
    if (out.broken.empty()) {
      const std::string broken = Invariants::check();
      if (!broken.empty()) out.broken = broken + " at frame " + std::to_string(out.frames);
    }
    if (out.frames >= frames || !out.broken.empty()) monkey.stop();
    if (out.frames > frames + kExitFrames) {
      if (out.broken.empty()) out.broken = "Escape did not end the program";
      cSystemProbe::gamestate() = GameState::kQuit;
    }
    monkey.frame();
  });
  const unsigned long long baseline = m_getMemoryStatistics().totalAllocUnitCount;
  while (out.frames < frames && out.broken.empty()) {
    ++out.sessions;
    if (!cSystem::getInstance()->init()) {
      out.broken = "start-up failed";
      break;
    }
    cSystem::getInstance()->gameLoop();
    cSystem::delInstance();
    const unsigned long long left = m_getMemoryStatistics().totalAllocUnitCount - baseline;
    if (left != 0 && out.broken.empty()) {
      out.broken = std::to_string(left) + " blocks left after session " +
                   std::to_string(out.sessions) + " at frame " + std::to_string(out.frames);
    }
  }
  FlipHook::set(nullptr);
  out.events = monkey.events();
  return out;
}

std::string encode(const Outcome &o) {
  return std::to_string(o.frames) + " " + std::to_string(o.playframes) + " " +
         std::to_string(o.games) + " " + std::to_string(o.sessions) + " " +
         std::to_string(o.events) + " " + std::to_string(o.rssfrom) + " " +
         std::to_string(o.rssto) + " " + o.broken;
}

bool decode(const std::string &text, Outcome &o) {
  char broken[512] = {};
  const int got =
      std::sscanf(text.c_str(), "%ld %ld %ld %ld %ld %ld %ld %511[^\n]", &o.frames, &o.playframes,
                  &o.games, &o.sessions, &o.events, &o.rssfrom, &o.rssto, broken);
  o.broken = broken;
  return got >= 7;
}

struct Child {
  unsigned seed;
  int fd;
};
}  // namespace

TEST(Monkey, RandomInputNeverBreaksTheGame) {
  const long seeds = envnumber("VTX_MONKEY_SEEDS", kDefaultSeeds);
  const unsigned first = static_cast<unsigned>(envnumber("VTX_MONKEY_FIRST", 1));
  const long frames = envnumber("VTX_MONKEY_FRAMES", kDefaultFrames);
  const long jobs = envnumber("VTX_MONKEY_JOBS", sysconf(_SC_NPROCESSORS_ONLN));
  const char *source = std::getenv("VANTORIX_DATADIR");
  ASSERT_NE(source, nullptr);
  ASSERT_GT(frames, kSteadyFrom);

  std::map<pid_t, Child> running;
  long started = 0, totalframes = 0, totalgames = 0, totalplay = 0, worstgrowth = 0;
  auto reap = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid <= 0) return;
    const Child child = running[pid];
    running.erase(pid);
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(child.fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    close(child.fd);
    const std::string replay = "; replay: VTX_MONKEY_FIRST=" + std::to_string(child.seed) +
                               " VTX_MONKEY_SEEDS=1 test_monkey";
    Outcome o;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decode(text, o)) {
      ADD_FAILURE() << "monkey seed " << child.seed << " crashed (status " << status << ")"
                    << replay;
      return;
    }
    EXPECT_EQ(o.broken, "") << "monkey seed " << child.seed << replay;
    const long growth = o.rssto - o.rssfrom;
    if (kMeasureResident) {
      EXPECT_LT(growth, kMaxGrowthBytes)
          << "monkey seed " << child.seed << ": resident high-water mark grew from " << o.rssfrom
          << " to " << o.rssto << " bytes" << replay;
    }
    if (growth > worstgrowth) worstgrowth = growth;
    totalframes += o.frames;
    totalgames += o.games;
    totalplay += o.playframes;
  };

  for (unsigned seed = first; seed < first + seeds; ++seed) {
    while (static_cast<long>(running.size()) >= jobs) reap();
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipefd[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      const std::string line = encode(playseed(seed, frames, source));
      const ssize_t written = write(pipefd[1], line.data(), line.size());
      _exit(written == static_cast<ssize_t>(line.size()) ? 0 : 1);
    }
    close(pipefd[1]);
    running[pid] = Child{seed, pipefd[0]};
    ++started;
  }
  while (!running.empty()) reap();
  std::printf(
      "monkey: %ld seeds from %u, %ld frames, %ld in play over %ld games; largest growth of "
      "the resident high-water mark after frame %ld: %ld bytes\n",
      started, first, totalframes, totalplay, totalgames, kSteadyFrom, worstgrowth);
  // The input did reach the game, not just the title pictures.
  EXPECT_GT(totalgames, 0);
}
