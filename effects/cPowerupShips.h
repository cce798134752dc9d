// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Draw.h"

// What a falling power-up needs of the ships: how many there are, where each
// is, and what taking one gives. The ships belong to players/, which sits
// above effects/, so the ship manager attaches itself here while it lives.
// Without it there are no ships, as with a ship manager that has none.
class cPowerupShips {
 public:
  // The ships of the running game.
  static cPowerupShips &current() { return attached != nullptr ? *attached : none(); }
  static void attach(cPowerupShips *ships) { attached = ships; }
  // Only the attached ships detach, so no pointer outlives its manager.
  static void detach(const cPowerupShips *ships) {
    if (attached == ships) attached = nullptr;
  }

  virtual int getnum() const = 0;
  // Ship `player`'s collision rectangle, inset on every side (edge form).
  virtual SDL_Rect getcolrect(int player, int offx, int offy) = 0;
  virtual void addscore(int player, int score) = 0;
  virtual void addpwgun(int player) = 0;
  virtual void addpwspecial(int player) = 0;
  virtual void addpwlife(int player) = 0;

 protected:
  cPowerupShips() = default;
  ~cPowerupShips() = default;
  cPowerupShips(const cPowerupShips &) = default;
  cPowerupShips &operator=(const cPowerupShips &) = default;

 private:
  class cNoShips;
  static cPowerupShips &none();
  static inline cPowerupShips *attached = nullptr;
};

class cPowerupShips::cNoShips final : public cPowerupShips {
 public:
  int getnum() const override { return 0; }
  SDL_Rect getcolrect(int, int, int) override { return SDL_Rect{0, 0, 0, 0}; }
  void addscore(int, int) override {}
  void addpwgun(int) override {}
  void addpwspecial(int) override {}
  void addpwlife(int) override {}
};

inline cPowerupShips &cPowerupShips::none() {
  static cNoShips ships;
  return ships;
}
