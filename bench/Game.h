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
// The game's own 640x480 frame, which every scene draws into.
SDL_Surface *screen();
// Runs `frames` passes of cSystem::gameLoop in game state `state` (play or menu).
void run(GameState state, int frames);
// Loads the effect manager's pictures once for the whole process and keeps
// them: the frames recorded for the bare loops point at them, so
// no benchmark may free them while another's ring holds such frames.
bool loadeffects();
// Lets every explosion and particle burst alive run out, in frames of game
// time nobody times, so that the next scene starts without them.
void settleeffects();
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

#if SDL_MAJOR_VERSION >= 2
// The bare loops show their frame as the SDL 1.2 game does, with SDL_Flip;
// on SDL 2 that is the game's present (the same window and texture), which
// SDL's dummy driver skips as it skips the game's own.
int SDL_Flip(SDL_Surface *screen);
#endif
