// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/cDifficulty.h"

namespace {
// Holds the current difficulty in one function-local static that the setters and readers share.
Difficulty &game() {
  static Difficulty difficulty = Difficulty::kNormal;
  return difficulty;
}
}  // namespace

void cDifficulty::set(Difficulty difficulty) { game() = difficulty; }

void cDifficulty::setnumber(int difficulty) {
  set(validkind<Difficulty>(difficulty) ? kindof<Difficulty>(difficulty) : Difficulty::kNormal);
}

Difficulty cDifficulty::current() { return game(); }

// Multiplies before dividing and truncates toward zero: -100 at 65 percent gives -65.
int cDifficulty::shotspeed(int speed) { return speed * row().shotSpeedPercent / 100; }
