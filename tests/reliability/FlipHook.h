// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ctime>
#include <functional>

// Per-frame access to the real main loop for in-process runs: the hook runs
// after every frame presented (cVideo's present hook), and test programs that
// link FlipHook.cpp wrap time (-Wl,--wrap). It runs where a frame is complete and its input is
// about to be polled. time() answers a chosen constant, so the game's random sequence, which it
// seeds from time(), follows the run's seed.
namespace FlipHook {
void set(std::function<void()> hook);
void settime(time_t seconds);
long flips();
}  // namespace FlipHook
