// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// How the game's 50 frames a second fall on displays of other rates, with a
// simulated vsync on the fake clock: the game loop's own order of present,
// pace and frame time, and a display that shows the newest presented frame
// at each refresh. Presents that waited for the refresh would stretch the
// game's frames; the game's presents do not wait, and each frame stays 20 ms.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/cUtil.h"
#include "platform/cVideo.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"

namespace {

constexpr int kFrames = 250;       // five seconds of play
constexpr int kWarmUpFrames = 50;  // the first second settles the phase

int g_hz = 60;
bool g_blocking = false;
std::vector<Uint32> g_presents;

// The k-th refresh, on the first whole millisecond at or after it.
Uint32 refreshtime(Uint64 k) { return static_cast<Uint32>((k * 1000 + g_hz - 1) / g_hz); }
// The number of the first refresh at or after `ms`.
Uint64 nextrefresh(Uint32 ms) {
  Uint64 k = static_cast<Uint64>(ms) * g_hz / 1000;
  while (refreshtime(k) < ms) ++k;
  return k;
}

void atpresent() {
  if (g_blocking) FakeClock::set(refreshtime(nextrefresh(FakeClock::now())));
  g_presents.push_back(FakeClock::now());
}

struct sCadence {
  std::map<long, int> framems;   // the game's frame lengths (SyncDiff) and how often
  std::map<int, int> refreshes;  // refreshes each frame stays on the display, and how often
};

class FramePacing : public SdlVideoTest {
 protected:
  void TearDown() override {
    cVideo::setpresenthook(nullptr);
    cVideo::delInstance();
    cUtil::delInstance();
    if (target != nullptr) SDL_FreeSurface(target);
  }
  // One second of play after the warm-up, on a `hz` display.
  sCadence run(int hz, bool blocking, Uint32 workms) {
    g_hz = hz;
    g_blocking = blocking;
    g_presents.clear();
    target = SDL_CreateRGBSurface(SDL_SWSURFACE, cVideo::kWidth, cVideo::kHeight, 32, 0xFF0000,
                                  0xFF00, 0xFF, 0);
    cVideo *window = cVideo::getInstance();
    EXPECT_TRUE(window->attach(target, 1, 0, 0));
    cVideo::setpresenthook(atpresent);
    cUtil *util = cUtil::getInstance();
    FakeClock::set(1000);
    util->updatetime();
    sCadence seen;
    for (int frame = 0; frame < kFrames; ++frame) {
      FakeClock::advance(workms);
      window->present();
      util->pace();
      util->updatetime();
      if (frame >= kWarmUpFrames && frame < kWarmUpFrames + 50) seen.framems[util->getsyncdiff()]++;
    }
    for (int frame = kWarmUpFrames; frame < kWarmUpFrames + 50; ++frame) {
      seen.refreshes[static_cast<int>(nextrefresh(g_presents[frame + 1]) -
                                      nextrefresh(g_presents[frame]))]++;
    }
    return seen;
  }
  SDL_Surface *target = nullptr;
};

TEST_F(FramePacing, FramesStayTwentyMillisecondsAndFallEvenlyOnTheDisplaysRefreshes) {
  struct Case {
    int hz;
    bool blocking;
    Uint32 workms;  // the game's drawing and moving before each present
    std::map<long, int> framems;
    std::map<int, int> refreshes;
  };
  const Case cases[] = {
      // The game's presents: every frame 20 ms; on 60 Hz one frame in five
      // stays two refreshes, on 144 Hz six in fifty stay two and the rest three.
      {60, false, 5, {{20, 50}}, {{1, 40}, {2, 10}}},
      {60, false, 12, {{20, 50}}, {{1, 40}, {2, 10}}},
      {144, false, 5, {{20, 50}}, {{2, 6}, {3, 44}}},
      {50, false, 12, {{20, 50}}, {{1, 50}}},
      // Presents that waited for the refresh: harmless while a frame's work
      // leaves a whole refresh of its 20 ms, but a busy frame on 60 Hz
      // stretches to 26-27 ms, about 44 frames a second: the reason the
      // game's presents do not wait.
      {60, true, 5, {{20, 50}}, {{1, 40}, {2, 10}}},
      {60, true, 12, {{20, 33}, {26, 6}, {27, 11}}, {{1, 34}, {2, 16}}},
      {144, true, 12, {{20, 50}}, {{2, 6}, {3, 44}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.workms) + " ms of work" +
                 (c.blocking ? ", presents waiting" : ""));
    const sCadence seen = run(c.hz, c.blocking, c.workms);
    EXPECT_EQ(seen.framems, c.framems);
    EXPECT_EQ(seen.refreshes, c.refreshes);
    cVideo::delInstance();
    SDL_FreeSurface(target);
    target = nullptr;
  }
}

}  // namespace
