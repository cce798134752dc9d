// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's samples. A sample's number is fixed by its file: sample n is
// sfx/<n + 1>.wav, which the sound generator writes in this order. Standard
// headers only: the generators in tools/ compile the tables that name samples.
#include "platform/EnumArray.h"

enum class Sample : int {
  kKill = 0,       // ship hit without shield, enemy destroyed
  kHit = 1,        // ship hit while shielded, enemy hit
  kClick = 2,      // menu entry clicked
  kName = 3,       // high score name entered
  kPowerup = 4,    // power-up collected
  kEnemyShot = 5,  // enemy fires
  kUnused = 6,     // loaded, never played
  kShot = 7,       // fire, weapon levels 7-9 and 13-15
  kShield = 8,     // a ship's shield comes up
  kRageShot = 9,   // fire, weapon levels 10-12
  kCount
};

// Each sample's file in the data tree, by its number.
constexpr EnumArray<Sample, const char *> kSampleFiles{{
    "sfx/1.wav",
    "sfx/2.wav",
    "sfx/3.wav",
    "sfx/4.wav",
    "sfx/5.wav",
    "sfx/6.wav",
    "sfx/7.wav",
    "sfx/8.wav",
    "sfx/9.wav",
    "sfx/10.wav",
}};

namespace sampletable {
// "sfx/<n + 1>.wav" for every sample n: the names and the numbers agree.
constexpr bool filesbynumber() {
  for (Sample s : allkinds<Sample>()) {
    const char *name = kSampleFiles[s];
    const char prefix[] = "sfx/";
    for (int i = 0; prefix[i] != '\0'; ++i, ++name) {
      if (*name != prefix[i]) return false;
    }
    int n = 0;
    while (*name >= '0' && *name <= '9') n = n * 10 + (*name++ - '0');
    const char suffix[] = ".wav";
    for (int i = 0; suffix[i] != '\0'; ++i, ++name) {
      if (*name != suffix[i]) return false;
    }
    if (*name != '\0' || n != number(s) + 1) return false;
  }
  return true;
}
static_assert(filesbynumber(), "sample n is sfx/<n + 1>.wav");
}  // namespace sampletable
