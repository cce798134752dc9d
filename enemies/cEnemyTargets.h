// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a diving enemy needs of the ships: how many there are to pick from and
// where the one it picked is. The ships belong to players/, which sits above
// enemies/, so the ship manager attaches itself here while it lives. Without
// it there are no ships, as with a ship manager that has none.
class cEnemyTargets {
 public:
  // The ships of the running game.
  static cEnemyTargets &current() { return attached != nullptr ? *attached : none(); }
  static void attach(cEnemyTargets *ships) { attached = ships; }
  // Only the attached ships detach, so no pointer outlives its manager.
  static void detach(const cEnemyTargets *ships) {
    if (attached == ships) attached = nullptr;
  }

  virtual int getnum() const = 0;
  // Ship `player`'s left edge; 0 for a number that names no ship.
  virtual int getposx(int player) = 0;

 protected:
  cEnemyTargets() = default;
  ~cEnemyTargets() = default;
  cEnemyTargets(const cEnemyTargets &) = default;
  cEnemyTargets &operator=(const cEnemyTargets &) = default;

 private:
  class cNoShips;
  static cEnemyTargets &none();
  static inline cEnemyTargets *attached = nullptr;
};

class cEnemyTargets::cNoShips final : public cEnemyTargets {
 public:
  int getnum() const override { return 0; }
  int getposx(int) override { return 0; }
};

inline cEnemyTargets &cEnemyTargets::none() {
  static cNoShips ships;
  return ships;
}
