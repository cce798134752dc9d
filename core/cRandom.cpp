/*
 * Counts the numbers taken from rand() since the last seed, so that restore() can seed again and
 * discard as many, taking time in proportion to the count.
 */
#include "core/cRandom.h"

#include <cstdlib>

namespace {
unsigned g_seed = 1;  // the C library's sequence before any srand()
Uint64 g_drawn = 0;
}  // namespace

void cRandom::seed(unsigned value) {
  g_seed = value;
  g_drawn = 0;
  std::srand(value);
}

int cRandom::draw() {
  ++g_drawn;
  return std::rand();
}

unsigned cRandom::lastseed() { return g_seed; }

Uint64 cRandom::drawn() { return g_drawn; }

void cRandom::restore(unsigned value, Uint64 count) {
  seed(value);
  for (Uint64 i = 0; i < count; ++i) draw();
}
