// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "effects/cParticle.h"
#include "media/cSprite.h"
#include "platform/Draw.h"

// Throws a fixed number of particles out of a point at a given rate, moves
// them and expires them; inactive once all are emitted and gone.
// Constructing one re-seeds rand() with the current second.
class cParticleSys {
 public:
  cParticleSys();

  void setlifetime(int wert) { time_life = wert; }
  void setmaxparticles(int wert) { particles_max = wert; }
  void setparticlerate(int wert) { particles_rate = wert; }
  // Variances below 1 count as 1.
  void setspeedvar(int x, int y);
  void setstartvar(int x, int y);
  void setstartpos(int x, int y) {
    start_posx = x;
    start_posy = y;
  }

  void update();
  void render(SDL_Surface *screen, cSprite *sprite);
  bool active() const { return bactive; }
  bool emitting() const { return bemit; }
  const std::vector<cParticle> &getparticles() const { return lParticles; }

 private:
  int emissioncount(int elapsed) const;
  void emit(int now);

  int time_life;
  int time_act;
  int particles_max;
  int particles_act;
  int particles_rate;
  float speed_varx;
  float speed_vary;
  float start_varx;
  float start_vary;
  int start_posx;
  int start_posy;
  bool bactive;
  bool bemit;
  // In emission order. A burst's particles live as long as each other, so the
  // expired ones leave from the front; a vector walks them without a pointer
  // chase per particle, twice a frame.
  std::vector<cParticle> lParticles;
};
