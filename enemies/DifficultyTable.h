// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How hard a game is: one row per difficulty with everything it changes. The
// enemies' aggression and the ship's cushion are the only things that vary;
// stages, weapons and scores are the same on every difficulty. NORMAL is the
// game as it always played. Standard headers only, like the other tables.
#include "platform/EnumArray.h"

// By the number config.cfg's DIFFICULTY and saved replays use.
enum class Difficulty : int { kEasy = 0, kNormal, kHard, kCount };

struct sDifficulty {
  const char *name;      // as the options screen and the high score table show it
  int fireChance;        // an armed enemy fires one frame in this many
  int diveChance;        // a hovering enemy starts a dive one frame in this many
  int shotSpeedPercent;  // enemy shots' speed, percent of their projectile type's
  int startLives;        // a fresh ship's lives
  int shieldMs;          // ms shielded at a wave's start and after the hit's blink
};

namespace difficultytable {
// clang-format off
constexpr EnumArray<Difficulty, sDifficulty> kDifficulties{{
    {"EASY", 900, 700, 65, 5, 4000},
    {"NORMAL", 250, 250, 100, 3, 2500},
    {"HARD", 125, 150, 125, 3, 2500},
}};
// clang-format on
}  // namespace difficultytable
using difficultytable::kDifficulties;
