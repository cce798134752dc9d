// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The system's monotonic clock, in the two C functions everything timed in
// the game stands on. They are plain C symbols in a file of their own so that
// a program can put its own clock in their place at link time
// (-Wl,--wrap=vtx_clock_ms -Wl,--wrap=vtx_clock_sleep): the tests, the
// benchmarks and the play-tester run on simulated time that way.
extern "C" {
// Milliseconds since the first call; counts on while the wall clock jumps.
std::uint32_t vtx_clock_ms(void);
// Sleeps for `ms` milliseconds of that clock.
void vtx_clock_sleep(std::uint32_t ms);
}
