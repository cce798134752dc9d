// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MonotonicClock.h"

#include <cerrno>
#include <ctime>

namespace {
constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kMsPerS = 1000;

std::int64_t monotonicms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kMsPerS + now.tv_nsec / kNsPerMs;
}
}  // namespace

extern "C" std::uint32_t vtx_clock_ms(void) {
  // Counted from the first call, as SDL_GetTicks counts from SDL_Init: the
  // game's timers hold 32-bit millisecond values.
  static const std::int64_t start = monotonicms();
  return static_cast<std::uint32_t>(monotonicms() - start);
}

extern "C" void vtx_clock_sleep(std::uint32_t ms) {
  timespec left{static_cast<time_t>(ms / kMsPerS), static_cast<long>(ms % kMsPerS) * kNsPerMs};
  // A signal (the quit request) cuts the sleep short; the rest is slept.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}
