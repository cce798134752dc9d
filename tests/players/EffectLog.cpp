#include "tests/players/EffectLog.h"

#include "effects/cEffects.h"

namespace {
std::vector<EffectLog::Effect> g_added;
}  // namespace

// cEffectMan::add(int, int, int) by its symbol: the object comes first, as
// the platform's calling convention passes it.
extern "C" {
void __real__ZN10cEffectMan3addEiii(cEffectMan *self, int type, int posx, int posy);

void __wrap__ZN10cEffectMan3addEiii(cEffectMan *self, int type, int posx, int posy) {
  g_added.push_back({type, posx, posy});
  __real__ZN10cEffectMan3addEiii(self, type, posx, posy);
}
}

namespace EffectLog {
const std::vector<Effect> &added() { return g_added; }
void clear() { g_added.clear(); }
}  // namespace EffectLog
