// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cRandom.h"

#include <cstdlib>

namespace {
unsigned g_seed = 1;  // the C library's sequence before any srand()
std::uint64_t g_drawn = 0;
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

std::uint64_t cRandom::drawn() { return g_drawn; }

void cRandom::restore(unsigned value, std::uint64_t count) {
  seed(value);
  for (std::uint64_t i = 0; i < count; ++i) draw();
}
