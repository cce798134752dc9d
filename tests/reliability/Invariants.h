// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// What must hold after every frame of the real game, whatever the input:
// empty when all is well, else the first broken rule.
namespace Invariants {
// Ship positions within their clamp, lives 0..5, specials 0..3, gun charge
// -11..84, at most 30 live enemies of types 0..6, projectiles of types 0..22
// with a known owner inside the screen band, game state 1..3, menu state 0..7.
std::string check();
// Live enemies right now (0 outside a game).
int liveenemies();
}  // namespace Invariants
