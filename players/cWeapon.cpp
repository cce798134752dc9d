// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cWeapon.h"

#include <cstdlib>

#include "core/cUtil.h"
#include "platform/cRandom.h"
#include "players/cPlayerMan.h"

namespace {
// Drift of a steering projectile toward its target ship, pixels per second.
constexpr float kSteerSpeed = 150.0f;

// A frame step, truncated toward zero like every motion of the game.
int step(float rate) { return static_cast<int>(cUtil::getInstance()->sync(rate)); }
}  // namespace

cWeapon::cWeapon()
    : posx(0), posy(0), dirx(0), diry(0), typ_sprite(0), owner(0), energy(0), playertarget(0) {
  anim_sprite.rewind();
  anim_sprite.setMaxNum(0);
  // Projectiles are created only while ships exist; without any, target 0
  // rather than divide by zero.
  int players = cPlayerMan::getInstance()->getnum();
  if (players > 0) playertarget = cRandom::draw() % players;
}

void cWeapon::update() {
  posx += step(static_cast<float>(dirx));
  posy += step(static_cast<float>(diry));
  anim_sprite.update();
  if (!WeaponVars::validtype(typ_sprite) ||
      !WeaponVars::row(kindof<ProjectileType>(typ_sprite)).steers)
    return;
  int px = cPlayerMan::getInstance()->getposx(playertarget);
  if (px > posx) {
    posx += step(kSteerSpeed);
  } else {
    posx -= step(kSteerSpeed);
  }
}

void cWeapon::render(SDL_Surface *screen, cSpriteAnim *anim) {
  anim->render(screen, &anim_sprite, posx, posy);
}

SDL_Rect cWeapon::getcolrect(cSpriteAnim *anim, int offx, int offy) {
  int w = anim->getwidth(&anim_sprite);
  int h = anim->getheight(&anim_sprite);
  return cUtil::edgerect(posx + offx, posy + offy, posx + w - offx, posy + h - offy);
}
