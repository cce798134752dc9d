// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <random>

// Random input for the real main loop: after every flip it pushes a few key
// and mouse events, keys and points chosen at random (half of the clicks
// land on the menus' hotspots, so games do get started). Seeded. It opens by
// walking straight into a two-player game, so that everything a game loads
// has been loaded once early on. Once told to stop it taps Escape, which
// leads out of every screen and finally ends the program.
class Monkey {
 public:
  explicit Monkey(unsigned seed) : rng(seed), openingmode(1 + static_cast<int>(seed % 3)) {}
  void frame();
  void stop() { stopping = true; }
  long events() const { return pushed; }

 private:
  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  void key(bool down);
  void click();
  void opening();
  void press(int x, int y, bool down);

  std::mt19937 rng;
  bool stopping = false;
  bool buttondown = false;
  long pushed = 0;
  long frames = 0;
  int openingmode;
};
