// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/players/EffectLog.h"

#include "effects/cEffects.h"

namespace {
// Global because the observer is a plain function with no context argument; the reference from
// added() sees later effects and is emptied by listen().
std::vector<EffectLog::Effect> g_added;

void record(EffectType type, int posx, int posy) { g_added.push_back({type, posx, posy}); }
}  // namespace

namespace EffectLog {
const std::vector<Effect> &added() { return g_added; }
void listen() {
  g_added.clear();
  cEffectMan::setaddobserver(&record);
}
}  // namespace EffectLog
