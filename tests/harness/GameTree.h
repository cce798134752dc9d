// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "tests/harness/TempTree.h"

// A data tree on which whole games run: the start-up tree (see StartupTree.h)
// plus everything a game loads — ships, HUD, projectiles, enemies, power-ups,
// effects and the 25 stage files with their backgrounds. Pictures are small
// and share a few bitmaps; no music file exists, so every track fails to load
// with its message and the game plays on without music.
//
// Stage n uses background n, a (10 + n) x 10 bitmap, and places two enemies
// of type (n - 1) % 7 at (380, 40) and (500, 90) without power-ups.
void writeGameTree(const TempTree &tree, const std::string &config = "SCREEN=0\n");

// Replaces stage file `wave`: background number `background`, then `records`
// (six integers per enemy: x y type ignored power-up alive).
void writeStage(const TempTree &tree, int wave, int background, const std::string &records);
