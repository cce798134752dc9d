// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where an enemy's shots go: the projectiles in flight belong to players/
// (their table, their hit rules), which sits above enemies/, so the projectile
// manager attaches itself here while it lives. Without it a shot goes nowhere.
class cEnemyGuns {
 public:
  static cEnemyGuns &current() { return attached != nullptr ? *attached : none(); }
  static void attach(cEnemyGuns *guns) { attached = guns; }
  // Only the attached guns detach, so no pointer outlives its manager.
  static void detach(const cEnemyGuns *guns) {
    if (attached == guns) attached = nullptr;
  }

  // An enemy of type `type` fires at (posx, posy) with sideways speed `dirx`
  // (pixels per second, the difficulty's already): the projectile type of the
  // same number, at its speed on this difficulty, with its energy.
  virtual void fire(int type, int posx, int posy, int dirx) = 0;

 protected:
  cEnemyGuns() = default;
  ~cEnemyGuns() = default;
  cEnemyGuns(const cEnemyGuns &) = default;
  cEnemyGuns &operator=(const cEnemyGuns &) = default;

 private:
  class cNoGuns;
  static cEnemyGuns &none();
  static inline cEnemyGuns *attached = nullptr;
};

class cEnemyGuns::cNoGuns final : public cEnemyGuns {
 public:
  void fire(int, int, int, int) override {}
};

inline cEnemyGuns &cEnemyGuns::none() {
  static cNoGuns guns;
  return guns;
}
