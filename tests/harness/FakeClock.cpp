// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/FakeClock.h"

namespace {
// One counter serves as the time for both the tests and the wrapped clock calls; a wrapped sleep
// adds its wait to it and to a separate total.
Uint32 g_ticks = 0;
Uint32 g_delayed = 0;
}  // namespace

Uint32 FakeClock::now() { return g_ticks; }
void FakeClock::set(Uint32 ms) { g_ticks = ms; }
void FakeClock::advance(Uint32 ms) { g_ticks += ms; }
Uint32 FakeClock::delayed() { return g_delayed; }
void FakeClock::resetDelayed() { g_delayed = 0; }

extern "C" {
Uint32 __wrap_vtx_clock_ms(void) { return g_ticks; }
void __wrap_vtx_clock_sleep(Uint32 ms) {
  g_delayed += ms;
  g_ticks += ms;
}
}
