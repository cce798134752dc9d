// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// The C library's one random sequence, which the whole game draws from,
// counted: the seed it was last given and the numbers drawn since tell where
// the sequence stands, so that a replay can take it up at the same place.
class cRandom {
 public:
  // srand(seed).
  static void seed(unsigned value);
  // rand().
  static int draw();
  static unsigned lastseed();
  // Numbers drawn since the last seed.
  static std::uint64_t drawn();
  // The sequence where seed `value` and `count` draws leave it.
  static void restore(unsigned value, std::uint64_t count);
};
