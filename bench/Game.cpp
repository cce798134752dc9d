// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Game.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "bench/Clock.h"
#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "platform/MonotonicClock.h"
#include "platform/cDataDir.h"
#include "platform/cVideo.h"

namespace {
// Runs the game in bounded bursts: run sets a frame budget and enters the main loop, and the
// present hook counts it down and sets the quit state at zero. start must succeed before run,
// since it installs that hook. mute and unmute share one saved descriptor, so their pairs must not
// nest.
constexpr Uint32 kFakeStartMs = 1000;
constexpr Uint32 kFrameMs = 20;             // one paced frame of game time
constexpr int kSettleLimitFrames = 100000;  // far more than any effect lasts
int g_framesleft = 0;
int g_savedstdout = -1;
bool g_started = false;

// Ends the main loop after the frame that used up the count: every frame
// shown, on either SDL.
void onpresent() {
  // Zero means no budget is active, so other presents leave the state alone. With 3 frames, the
  // third present takes the count from 1 to 0 and quits.
  if (g_framesleft > 0 && --g_framesleft == 0)
    cSystem::getInstance()->setgamestate(GameState::kQuit);
}
}  // namespace

namespace game {
void mute() {
  std::fflush(stdout);
  g_savedstdout = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
}

void unmute() {
  // Text still buffered must go to /dev/null now, or it would come out on the restored output.
  std::fflush(stdout);
  dup2(g_savedstdout, STDOUT_FILENO);
  close(g_savedstdout);
}

bool start() {
  if (g_started) return true;
  bool ok = false;
  quietly([&] { ok = cSystem::getInstance()->init(); });
  if (!ok) {
    std::fprintf(stderr, "the game does not start with the data in %s\n", cDataDir::root().c_str());
    return false;
  }
  // The argument is read before the switch, so game time jumps 1000 ms forward from the current
  // reading.
  benchclock::usefake(vtx_clock_ms() + kFakeStartMs);
  cVideo::setpresenthook(&onpresent);
  g_started = true;
  return true;
}

SDL_Surface *screen() { return cVideo::getInstance()->frame(); }

bool loadeffects() {
  static bool loaded = false;
  if (!loaded) loaded = cEffectMan::getInstance()->load();
  return loaded;
}

void settleeffects() {
  cEffectMan *effects = cEffectMan::getInstance();
  for (int frame = 0; frame < kSettleLimitFrames; ++frame) {
    if (effects->geteffects().empty() && effects->getparticlesystems().empty()) return;
    effects->update();
    // On the fake clock this adds 20 ms without waiting.
    vtx_clock_sleep(kFrameMs);
    cUtil::getInstance()->updatetime();
  }
}

void run(GameState state, int frames) {
  if (frames <= 0) return;
  g_framesleft = frames;
  cSystem::getInstance()->setgamestate(state);
  cSystem::getInstance()->gameLoop();
}
}  // namespace game

#if SDL_MAJOR_VERSION >= 2
int SDL_Flip(SDL_Surface *screen) {
  if (screen != cVideo::getInstance()->frame()) return -1;
  cVideo::getInstance()->present();
  return 0;
}
#endif
