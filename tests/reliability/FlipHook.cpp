// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/FlipHook.h"

#include <utility>

#include "platform/cVideo.h"

namespace {
// Counts presented frames, calls one replaceable callback on each, and answers time() from a
// stored value.
std::function<void()> g_hook;
time_t g_time = 1766000000;  // seconds, any fixed moment
long g_flips = 0;

void onpresent() {
  // Counted first, so a hook that calls flips() sees the current frame included.
  ++g_flips;
  if (g_hook) g_hook();
}
}  // namespace

extern "C" {
time_t __wrap_time(time_t *out) {
  if (out != nullptr) *out = g_time;
  return g_time;
}
}

namespace FlipHook {
void set(std::function<void()> hook) {
  // An empty hook stops the calls, while frames are still counted.
  g_hook = std::move(hook);
  cVideo::setpresenthook(&onpresent);
}
void settime(time_t seconds) { g_time = seconds; }
long flips() { return g_flips; }
}  // namespace FlipHook
