// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "effects/cEffects.h"

// The effects the game asked for, in order, as cEffectMan's add observer
// hears of them; the effects themselves are carried out as usual.
namespace EffectLog {
struct Effect {
  EffectType type;
  int x, y;
  bool operator==(const Effect &o) const { return type == o.type && x == o.x && y == o.y; }
};
const std::vector<Effect> &added();
// Empties the log and records every cEffectMan::add from here on.
void listen();
}  // namespace EffectLog
