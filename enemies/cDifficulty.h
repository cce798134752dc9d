// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "enemies/DifficultyTable.h"

// The difficulty of the game being played. The game's set-up takes it from
// the recorded set-up (the player's DIFFICULTY, or a replay's own), so that a
// replay plays on the difficulty it was recorded on; enemies and ships read
// their factors here. NORMAL until a game says otherwise.
class cDifficulty {
 public:
  static void set(Difficulty difficulty);
  // A number as saved games store it; one that names no difficulty is NORMAL.
  static void setnumber(int difficulty);
  static Difficulty current();
  static const sDifficulty &row() { return kDifficulties[current()]; }
  // An enemy shot's speed on this difficulty, from its projectile type's.
  static int shotspeed(int speed);
};
