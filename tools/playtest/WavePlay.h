// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waves played by a bot on the game's own code, one frame at a time. The
// clock is whatever vtx_clock_ms and vtx_clock_sleep are wrapped to by the program
// that links this (the playtest tool's simulated clock, the tests' fake one):
// every frame waits kFrameMs through vtx_clock_sleep.
#include <SDL.h>

#include <functional>
#include <random>

class cPlayerMan;

namespace waveplay {

constexpr Uint32 kFrameMs = 16;

// Steers player 0 for one frame through the player manager's setters.
using Pilot = std::function<void(cPlayerMan *)>;

// The tuning bot: dodges the shots it sees coming, chases the nearest low
// enemy and the falling power-ups, fires all the time, specials into crowds.
Pilot skilled();
// What the tuning bot holds this frame, for a caller that presses the keys
// itself: a direction (-1, 0, 1), fire, and the special while `specialheld`
// says whether it held the special the frame before.
struct sControls {
  int dir = 0;
  bool shot = false;
  bool special = false;
};
sControls skilledcontrols(cPlayerMan *pm, bool specialheld);
// A beginner: every half second a new random move (left, stay or right),
// fire held in bursts, no specials.
Pilot beginner(unsigned seed);

struct sWave {
  bool cleared;
  bool stalled;  // still alive when the time limit ran out
  int lives_before, lives_after;
  double seconds;
};

// A one-player story game with ship type `ship`: false when the data does not load.
bool startgame(int ship);
// Plays wave `stage` into the running game from its start (shield, shot
// counters reset) until it is cleared, the ship is lost or `limit_s` passes.
sWave playwave(int stage, const Pilot &pilot, double limit_s);
// A story game from wave 1 into the running game, wave after wave until one
// is not cleared (lost, or stalled past `limit_s`) or wave 25 is: the waves
// cleared and the seconds played, pauses between waves left out.
struct sStory {
  int cleared;
  double seconds;
};
sStory playstory(const Pilot &pilot, double limit_s);
// Seconds from the start of wave `stage` until the ship, never steered nor
// fired, is first hit; `limit_s` when it is not hit by then.
double firsthit(int stage, double limit_s);
// The pause between two waves.
void pause();
// One frame of the managers' updates, after kFrameMs.
void frame();
// Ends the game: its managers go.
void endgame();

// Damage per second that ship `ship` at gun level step `level` (0 first, 2
// last) deals to wave `stage` over `seconds`, kept alive and steered by the
// tuning bot, specials unused. Negative when the data does not load.
double dps(int ship, int level, int stage, double seconds);

}  // namespace waveplay
