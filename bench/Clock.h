// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

// The clock the game sees in the benchmark binaries. vtx_clock_ms and
// vtx_clock_sleep are wrapped at link time. In real mode they pass through; in fake
// mode the game's time stands still while a frame is worked out and only a
// delay moves it on, so a paced frame is always exactly kMinFrame of game time
// and a frame's CPU cost never changes what the game does next.
namespace benchclock {
// Switches to the fake clock for good, starting at `from` milliseconds.
void usefake(Uint32 from);
bool fake();
// Monotonic wall time in nanoseconds (CLOCK_MONOTONIC), unaffected by the fake clock.
long long monotonicns();
}  // namespace benchclock
