// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cClock.h"

#include "platform/MonotonicClock.h"

namespace {
// The flag, not the value, decides whether time is held, so 0 is a valid held time.
bool g_held = false;
std::uint32_t g_heldms = 0;
cClock::SecondsFilter g_filter = nullptr;
}  // namespace

std::uint32_t cClock::now() { return g_held ? g_heldms : vtx_clock_ms(); }

std::uint32_t cClock::real() { return vtx_clock_ms(); }

void cClock::wait(std::uint32_t ms) { vtx_clock_sleep(ms); }

// Calling this again while held moves the frozen time to the new `ms`; nothing advances it in
// between, however long the frame takes.
void cClock::hold(std::uint32_t ms) {
  g_held = true;
  g_heldms = ms;
}

void cClock::release() { g_held = false; }

std::time_t cClock::seconds() {
  const std::time_t real = std::time(nullptr);
  return g_filter != nullptr ? g_filter(real) : real;
}

void cClock::setsecondsfilter(SecondsFilter filter) { g_filter = filter; }
