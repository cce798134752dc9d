// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Clock.h"

#include <ctime>

namespace {
// Both wrapped calls branch on one flag that starts false and is not cleared here, so calls made
// before usefake reach the real clock.
bool g_fake = false;
Uint32 g_ticks = 0;
}  // namespace

extern "C" {
Uint32 __real_vtx_clock_ms(void);
void __real_vtx_clock_sleep(Uint32 ms);

Uint32 __wrap_vtx_clock_ms(void) { return g_fake ? g_ticks : __real_vtx_clock_ms(); }

void __wrap_vtx_clock_sleep(Uint32 ms) {
  if (g_fake) {
    // Starting from 1000, a 20 ms sleep returns at once and the next read gives 1020.
    g_ticks += ms;
  } else {
    __real_vtx_clock_sleep(ms);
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
