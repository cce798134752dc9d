/*
 * Once the fake clock is on, the wrapped SDL time calls work from a counter alone: a delay returns
 * at once and its milliseconds show up in the next tick read.
 */
#include "bench/Clock.h"

#include <ctime>

namespace {
bool g_fake = false;
Uint32 g_ticks = 0;
}  // namespace

extern "C" {
Uint32 __real_SDL_GetTicks(void);
void __real_SDL_Delay(Uint32 ms);

Uint32 __wrap_SDL_GetTicks(void) { return g_fake ? g_ticks : __real_SDL_GetTicks(); }

void __wrap_SDL_Delay(Uint32 ms) {
  if (g_fake) {
    g_ticks += ms;
  } else {
    __real_SDL_Delay(ms);
  }
}
}

namespace benchclock {
void usefake(Uint32 from) {
  g_ticks = from;
  g_fake = true;
}

bool fake() { return g_fake; }

long long monotonicns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace benchclock
