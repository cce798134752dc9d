// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

// The clock every test binary sees: vtx_clock_ms and vtx_clock_sleep, which the
// game's cClock stands on, are wrapped at link time (-Wl,--wrap), so the game
// reads this counter and a wait advances it instead of sleeping. Tests never
// depend on wall-clock time.
class FakeClock {
 public:
  static Uint32 now();
  static void set(Uint32 ms);
  static void advance(Uint32 ms);
  // Total milliseconds requested through vtx_clock_sleep since the last reset.
  static Uint32 delayed();
  static void resetDelayed();
};
