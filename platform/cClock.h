// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <ctime>

// The game's one time source, in milliseconds of the system's monotonic clock
// since the game first asked. Every timer and the frame pacing ask here, so
// whoever needs another time (the tests' fake clock, a benchmark, the
// play-tester) replaces it in one place: their binaries wrap the two C
// functions of platform/MonotonicClock.h at link time.
//
// While a game is recorded or played back, its time is held: every timer of
// the game reads the time of the frame, which the replay can give again.
class cClock {
 public:
  // The held game time, else the real time.
  static std::uint32_t now();
  // The real time, for pacing frames; never held.
  static std::uint32_t real();
  // Sleeps for `ms` milliseconds; a fake clock advances instead.
  static void wait(std::uint32_t ms);
  static void hold(std::uint32_t ms);
  static void release();

  // The wall-clock second, as time() gives it: what the random sequence is
  // seeded with. A replay being recorded or played back sees each answer.
  static std::time_t seconds();
  // Called with the real second, returns the one to use; nullptr for none.
  using SecondsFilter = std::time_t (*)(std::time_t real);
  static void setsecondsfilter(SecondsFilter filter);
};
