// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the real game (core/main.cpp) to make the benchmark's game
// binary: at every frame shown (cVideo's present hook) it plays one step of a scripted session, the
// way a player would (keys held for several frames, the mouse moved before a
// click, press and release in separate frames), and writes the figures it
// takes to the report file.
//
//   VTX_DRIVE      startup | setup | wholegame | play | menu
//   VTX_REPORT     file to append "name value" lines to
//   VTX_T0_NS      CLOCK_MONOTONIC of the spawn, for the start-up figure
//   VTX_FAKECLOCK  1: game time runs on the fake clock (20 ms a paced frame)
//   VTX_PLAY_FRAMES  frames measured by the play session (default 250)
//   VTX_FRAME_LOG  file to write the measured frames' lengths to, in order
// Every session also reports its peak resident memory (VmHWM) at exit, and
// the measured stretch of play and menu the lengths of its frames, present
// to present on the monotonic clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/Clock.h"
#include "core/cUtil.h"
#include "frontend/cMenu.h"
#include "platform/Draw.h"
#include "platform/cDataDir.h"
#include "platform/cEvents.h"
#include "platform/cVideo.h"

namespace {
constexpr int kFailStatus = 86;
constexpr long kMaxFrames = 20000;   // no session of the driver is longer
constexpr long kMenuTimeout = 500;   // frames to wait for a screen to show
constexpr long kGameTimeout = 6000;  // frames a whole suicide game may take
constexpr int kTimedMarker = 7;      // `which` of the button event that starts the set-up clock
constexpr int kDefaultPlayFrames = 250;
constexpr Uint32 kFakeStartMs = 1000;

// Hotspot centres of the menu screens.
constexpr int kNewGame[] = {320, 160};
constexpr int kTwoPlayers[] = {120, 55};
constexpr int kSuicide[] = {100, 265};
constexpr int kEndless[] = {510, 265};
constexpr int kPrevious[] = {110, 265};
constexpr int kNext[] = {510, 265};
constexpr int kConfirm[] = {315, 365};

struct Step {
  enum Kind {
    kMenu,       // wait for menustate a (at most b frames)
    kFrames,     // wait a flips
    kKey,        // key a down (b = 1) or up (b = 0)
    kMove,       // mouse to (a, b)
    kButton,     // button down (a = 1) or up (a = 0); b = 1 starts the set-up clock
    kMark,       // report `name`: ns since the spawn (a = 0) or since the timed click (a = 1)
    kCpuStart,   // start measuring CPU time
    kCpuStop,    // report CPU time, wall time and frames since kCpuStart
    kLoopUntil,  // back to step b unless menustate is a; fails after kGameTimeout frames
  } kind;
  int a = 0;
  int b = 0;
  const char *name = "";
};

std::vector<Step> g_steps;
size_t g_next = 0;
long g_frame = 0;
long g_waitstart = 0;
long long g_timedclick = 0;
long long g_cpustart[3];  // thread CPU, process CPU, wall
long g_cpuframes = 0;
bool g_measuring = false;
std::vector<long long> g_presents;  // monotonic ns of each present while measuring
bool g_started = false;
bool g_waiting = false;

[[noreturn]] void fail(const char *why) {
  std::fprintf(stderr, "driver: %s (frame %ld, step %zu)\n", why, g_frame, g_next);
  std::_Exit(kFailStatus);
}

long long cputime(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void report(const std::string &name, long long value) {
  const char *path = std::getenv("VTX_REPORT");
  if (path == nullptr) return;
  FILE *f = std::fopen(path, "a");
  if (f == nullptr) fail("cannot write the report");
  std::fprintf(f, "%s %lld\n", name.c_str(), value);
  std::fclose(f);
}

int configkey(const char *name, int fallback) {
  const auto value = cUtil::getconfigvalue(cDataDir::path("config.cfg"), name);
  return value ? std::atoi(value->c_str()) : fallback;
}

void push(const SDL_Event &e) {
  SDL_Event copy = e;
  if (SDL_PushEvent(&copy) < 0) fail("event queue full");
}

// Script building blocks.
void add(Step::Kind kind, int a = 0, int b = 0, const char *name = "") {
  g_steps.push_back(Step{kind, a, b, name});
}
void frames(int n) { add(Step::kFrames, n); }
void menu(int state, int timeout = kMenuTimeout) { add(Step::kMenu, state, timeout); }
void tap(int key) {
  add(Step::kKey, key, 1);
  frames(3);
  add(Step::kKey, key, 0);
  frames(2);
}
void click(const int (&at)[2], bool timed = false) {
  add(Step::kMove, at[0], at[1]);
  frames(2);
  add(Step::kButton, 1, timed ? 1 : 0);
  frames(3);
  add(Step::kButton, 0);
  frames(2);
}

void titles() {
  menu(cMenu::kStateMaker);
  tap(kKeySpace);
  menu(cMenu::kStateTitle);
  tap(kKeySpace);
  menu(cMenu::kStateMain);
}

// From the main menu to the ship selection of a two-player game of `mode`.
void twoplayers(const int (&mode)[2]) {
  click(kNewGame);
  menu(cMenu::kStateMode);
  click(kTwoPlayers);
  click(mode);
  menu(cMenu::kStateStage);
  click(kConfirm);
  menu(cMenu::kStateShip);
  click(kConfirm);  // first player: rage
  click(kNext);     // second player: fury
}

void quitfrommain() {
  menu(cMenu::kStateMain);
  tap(kKeyEscape);
}

// Both ships fire and sweep across the screen; one sweep each way.
void sweep(const int (&left)[2], const int (&right)[2]) {
  for (int p = 0; p < 2; ++p) add(Step::kKey, left[p], 1);
  frames(40);
  for (int p = 0; p < 2; ++p) add(Step::kKey, left[p], 0);
  for (int p = 0; p < 2; ++p) add(Step::kKey, right[p], 1);
  frames(40);
  for (int p = 0; p < 2; ++p) add(Step::kKey, right[p], 0);
}

void build(const std::string &mode) {
  const int left[2] = {configkey("P1_LEFT", kKeyLeft), configkey("P2_LEFT", kKeyLeft)};
  const int right[2] = {configkey("P1_RIGHT", kKeyRight), configkey("P2_RIGHT", kKeyRight)};
  const int shot[2] = {configkey("P1_SHOT", kKeyRCtrl), configkey("P2_SHOT", kKeyRCtrl)};
  if (mode == "startup") {
    add(Step::kMark, 0, 0, "startup_ns");
    tap(kKeyEscape);
  } else if (mode == "setup") {
    titles();
    twoplayers(kEndless);
    // The final confirm; the clock stops at the flip of the first play frame.
    add(Step::kMove, kConfirm[0], kConfirm[1]);
    frames(2);
    add(Step::kButton, 1, 1);
    frames(1);  // the frame that reads the click loads the game
    add(Step::kMark, 1, 0, "setup_loaded_ns");
    frames(1);
    add(Step::kMark, 1, 0, "setup_ns");
    frames(2);
    add(Step::kButton, 0);
    frames(5);
    tap(kKeyEscape);  // only a running game goes back to the main menu on Escape
    quitfrommain();
  } else if (mode == "wholegame") {
    titles();
    click(kNewGame);
    menu(cMenu::kStateMode);
    click(kTwoPlayers);
    click(kSuicide);
    menu(cMenu::kStateStage);
    click(kNext);
    click(kConfirm);
    menu(cMenu::kStateShip);
    click(kConfirm);
    click(kNext);
    click(kConfirm);
    for (int p = 0; p < 2; ++p) add(Step::kKey, shot[p], 1);
    const int loop = static_cast<int>(g_steps.size());
    sweep(left, right);
    add(Step::kLoopUntil, cMenu::kStateHighscore, loop);
    for (int p = 0; p < 2; ++p) add(Step::kKey, shot[p], 0);
    for (const char *c = "bench"; *c != '\0'; ++c) tap(*c);
    tap(kKeyReturn);
    tap(kKeyEscape);
    quitfrommain();
  } else if (mode == "play") {
    const char *env = std::getenv("VTX_PLAY_FRAMES");
    const int measured = env != nullptr ? std::atoi(env) : kDefaultPlayFrames;
    titles();
    twoplayers(kEndless);
    click(kConfirm);
    for (int p = 0; p < 2; ++p) add(Step::kKey, shot[p], 1);
    frames(50);  // let the first shots and enemy moves settle in
    add(Step::kCpuStart);
    const int sweeps = measured / 80 > 0 ? measured / 80 : 1;
    for (int i = 0; i < sweeps; ++i) sweep(left, right);
    add(Step::kCpuStop);
    for (int p = 0; p < 2; ++p) add(Step::kKey, shot[p], 0);
    tap(kKeyEscape);
    quitfrommain();
  } else if (mode == "menu") {
    // The main menu standing still, the pointer resting on no entry.
    const char *env = std::getenv("VTX_PLAY_FRAMES");
    const int measured = env != nullptr ? std::atoi(env) : kDefaultPlayFrames;
    titles();
    add(Step::kMove, 20, 240);
    frames(20);
    add(Step::kCpuStart);
    frames(measured);
    add(Step::kCpuStop);
    quitfrommain();
  } else {
    fail("VTX_DRIVE names no session");
  }
}

void start() {
  g_started = true;
  const char *mode = std::getenv("VTX_DRIVE");
  build(mode != nullptr ? mode : "");
}

// The frame lengths of the measured stretch: mean, 99th percentile, longest
// and shortest, in nanoseconds.
void reportframes() {
  std::vector<long long> lengths;
  for (size_t i = 1; i < g_presents.size(); ++i)
    lengths.push_back(g_presents[i] - g_presents[i - 1]);
  if (lengths.empty()) return;
  if (const char *log = std::getenv("VTX_FRAME_LOG")) {
    // Every length in order, one a line in microseconds, for a closer look.
    if (FILE *f = std::fopen(log, "w")) {
      for (long long ns : lengths) std::fprintf(f, "%lld\n", ns / 1000);
      std::fclose(f);
    }
  }
  const long long total = g_presents.back() - g_presents.front();
  report("frame_mean_ns", total / static_cast<long long>(lengths.size()));
  std::sort(lengths.begin(), lengths.end());
  // The nearest rank: 99% of the frames are no longer than this one.
  const size_t rank = (lengths.size() * 99 + 99) / 100;
  report("frame_p99_ns", lengths[std::min(rank, lengths.size()) - 1]);
  report("frame_max_ns", lengths.back());
  report("frame_min_ns", lengths.front());
}

// Runs the steps due at this flip; returns at the first one that waits.
void step() {
  cMenu *m = cMenu::getInstance();
  while (g_next < g_steps.size()) {
    const Step &s = g_steps[g_next];
    switch (s.kind) {
      case Step::kMenu:
        if (!g_waiting) {
          g_waiting = true;
          g_waitstart = g_frame;
        }
        if (m->getmenustate() != s.a) {
          if (g_frame - g_waitstart > s.b) fail("the expected screen did not show");
          return;
        }
        g_waiting = false;
        break;
      case Step::kFrames:
        if (!g_waiting) {
          g_waiting = true;
          g_waitstart = g_frame;
        }
        if (g_frame - g_waitstart < s.a) return;
        g_waiting = false;
        break;
      case Step::kKey: {
        // Through the platform, which gives SDL 2 its own keycode for the number.
        sInputEvent e;
        e.type = s.b != 0 ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
        e.key = s.a;
        if (!cEvents::push(e)) fail("event queue full");
        break;
      }
      case Step::kMove: {
        // The script names the game's places; the window may show them scaled.
        int wx = 0, wy = 0;
        cVideo::getInstance()->towindow(s.a, s.b, &wx, &wy);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(wx);
        e.motion.y = static_cast<Uint16>(wy);
        push(e);
        break;
      }
      case Step::kButton: {
        SDL_Event e{};
        e.type = s.a != 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = s.a != 0 ? SDL_PRESSED : SDL_RELEASED;
        e.button.which = s.b != 0 ? kTimedMarker : 0;
        push(e);
        break;
      }
      case Step::kMark: {
        const long long now = benchclock::monotonicns();
        if (s.a == 0) {
          const char *t0 = std::getenv("VTX_T0_NS");
          if (t0 == nullptr) fail("VTX_T0_NS is not set");
          report(s.name, now - std::atoll(t0));
        } else {
          if (g_timedclick == 0) fail("the timed click was never read");
          report(s.name, now - g_timedclick);
        }
        break;
      }
      case Step::kCpuStart:
        g_cpustart[0] = cputime(CLOCK_THREAD_CPUTIME_ID);
        g_cpustart[1] = cputime(CLOCK_PROCESS_CPUTIME_ID);
        g_cpustart[2] = benchclock::monotonicns();
        g_cpuframes = g_frame;
        g_presents.clear();
        g_presents.push_back(g_cpustart[2]);
        g_measuring = true;
        break;
      case Step::kCpuStop:
        report("thread_cpu_ns", cputime(CLOCK_THREAD_CPUTIME_ID) - g_cpustart[0]);
        report("process_cpu_ns", cputime(CLOCK_PROCESS_CPUTIME_ID) - g_cpustart[1]);
        report("wall_ns", benchclock::monotonicns() - g_cpustart[2]);
        report("frames", g_frame - g_cpuframes);
        g_measuring = false;
        reportframes();
        break;
      case Step::kLoopUntil:
        if (!g_waiting) {
          g_waiting = true;
          g_waitstart = g_frame;
        }
        if (m->getmenustate() != s.a) {
          if (g_frame - g_waitstart > kGameTimeout) fail("the game did not end");
          // g_waiting stays set: the timeout runs over all rounds of the loop.
          g_next = static_cast<size_t>(s.b);
          continue;
        }
        g_waiting = false;
        break;
    }
    ++g_next;
  }
}

// Every frame shown: the frame ends at cVideo::present whether it flips or
// sends changed tiles.
void onpresent() {
  if (g_measuring) g_presents.push_back(benchclock::monotonicns());
  if (!g_started) start();
  ++g_frame;
  if (g_frame > kMaxFrames) fail("too many frames");
  step();
}
}  // namespace

extern "C" {
int __real_SDL_PollEvent(SDL_Event *event);

int __wrap_SDL_PollEvent(SDL_Event *event) {
  const int got = __real_SDL_PollEvent(event);
  if (got != 0 && event != nullptr && event->type == SDL_MOUSEBUTTONDOWN &&
      event->button.which == kTimedMarker) {
    g_timedclick = benchclock::monotonicns();
  }
  return got;
}
}

namespace {
// The peak resident memory of the whole run, read as the process ends (after
// the game's own clean-up), when a session wants it.
struct PeakReport {
  ~PeakReport() {
    if (!g_started || std::getenv("VTX_REPORT") == nullptr) return;
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    }
    std::fclose(status);
    if (kb >= 0) report("peak_rss_kb", kb);
  }
} g_peakreport;

// The fake clock must be on before the game first reads the time.
struct FakeClockSwitch {
  FakeClockSwitch() {
    const char *fake = std::getenv("VTX_FAKECLOCK");
    if (fake != nullptr && std::strcmp(fake, "1") == 0) benchclock::usefake(kFakeStartMs);
  }
} g_fakeclockswitch;

// The session follows the frames from the first one the game shows.
struct PresentHook {
  PresentHook() { cVideo::setpresenthook(&onpresent); }
} g_presenthook;
}  // namespace
