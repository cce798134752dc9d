// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <string>

#include "core/cSystem.h"

// The real game, started in the benchmark's own process on SDL's dummy
// drivers and run through its own main loop a given number of frames at a
// time. Game time runs on the fake clock once started: every paced frame is
// 20 ms of game time, however long it took.
namespace game {
// Starts SDL, the font, the sound, the menu, the overlays and the key maps
// from the data directory; false (with the reason on stderr) when it cannot.
bool start();
SDL_Surface *screen();
// Runs `frames` passes of cSystem::gameLoop in game state `state` (play or menu).
void run(GameState state, int frames);
// Runs `fn` with the game's standard output sent to /dev/null.
template <typename Fn>
void quietly(Fn fn);
void mute();
void unmute();
}  // namespace game

template <typename Fn>
void game::quietly(Fn fn) {
  mute();
  fn();
  unmute();
}
