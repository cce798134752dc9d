#pragma once
#include <vector>

// The effects the game asked for, in order. The test binary wraps
// cEffectMan::add at link time and passes every call on.
namespace EffectLog {
struct Effect {
  int type, x, y;
  bool operator==(const Effect &o) const { return type == o.type && x == o.x && y == o.y; }
};
const std::vector<Effect> &added();
void clear();
}  // namespace EffectLog
