// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "core/cSystem.h"
#include "platform/Draw.h"
#include "platform/EnumArray.h"
#include "players/ShipTable.h"
#include "tests/match/Script.h"

// Script pieces that play the game as a player would, through the menu's
// hotspots and the keys, plus quick ways through a wave that go through the
// managers' own operations.
namespace Play {
// Player one keeps the default keys; the trees of these tests give player
// two a, d, w and s.
constexpr int kP2Right = kKeyD;
constexpr int kP2Shot = kKeyW;
extern const char kConfig[];

struct Setup {
  GameMode mode;
  int players = 1;
  int group = 0;                                 // suicide and endless only
  std::vector<ShipType> ships{ShipType::kRage};  // per player
};

// The title pictures to the main menu.
void tomainmenu(Script &s);
// The main menu to a game; done once the game state is play, or the set-up
// failed back to the main menu.
void newgame(Script &s, const Setup &setup);
// Both, from the first picture.
void startgame(Script &s, const Setup &setup);

// One projectile of player one on every living enemy: each dies in the next
// frame's hit rules, scoring for player one.
void snipe();
// Every enemy of the wave dies without a shot.
void clearwave();
int living();
// Three lives lost.
void kill(int player);
// Taps `key` until ship `player` has fired `shots` projectiles since its
// counters were reset, one firing step per tap; enemies may not dive meanwhile.
void fire(Script &s, int player, int key, int shots);

bool playing();
// The match's phase, as the ships and managers ask for it.
bool nextwave();
bool gameover();
// A result line: the label, `width` blanks, the value.
std::string field(const std::string &label, int width, const std::string &value);
}  // namespace Play
