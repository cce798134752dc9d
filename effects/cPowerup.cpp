// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/cPowerup.h"

#include <cstdio>
#include <iterator>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cPowerupShips.h"
#include "media/cSound.h"
#include "platform/cDataDir.h"

namespace {
constexpr long kFrameDelayMs = 100;
constexpr float kFallSpeed = 100.0f;  // pixels per second
constexpr int kScreenBottom = 480;    // a power-up below this row has left the screen
constexpr int kPlayerInset = 5;       // pixels off every side of the ship's rectangle
constexpr int kPickupScore = 1000;
constexpr int kPointsBonus = 10000;  // on top of the pick-up score, for type 3

// Load order of the frame sets and the element each lands in (type - 1).
struct sPowerupFrames {
  PowerupType type;
  const char *anim;
};
// The order here is free, because each entry carries its type and load() derives the element from
// it: kLife is listed second but lands in element 3.
constexpr sPowerupFrames kFrameFiles[] = {
    {PowerupType::kGun, "gfx/powerups/gun/gun.txt"},
    {PowerupType::kLife, "gfx/powerups/life/life.txt"},
    {PowerupType::kPoints, "gfx/powerups/punkte/punkte.txt"},
    {PowerupType::kSpecial, "gfx/powerups/special/special.txt"},
};
static_assert(sizeof(kFrameFiles) / sizeof(kFrameFiles[0]) == kPowerupKinds,
              "one frame set per power-up type");

// Guards frameindex(): kNone would give -1 and kCount 4, both outside the four-element gfx_sprite
// array.
bool droppable(PowerupType type) {
  return type != PowerupType::kNone && type != PowerupType::kCount;
}
int frameindex(PowerupType type) { return number(type) - 1; }
}  // namespace

cPowerup::cPowerup() : type_powerup(PowerupType::kNone), posx(0), posy(0) {}

// Takes only the frame count from `anim`, which must not be null. The pictures stay in the
// manager's set, so render() and getcolrect() have to be handed the set of the same type.
void cPowerup::setsprite(cSpriteAnim *anim) {
  gfx_anim.setMaxNum(anim->getMaxNum());
  gfx_anim.setDelay(kFrameDelayMs);
  gfx_anim.setLooped(true);
}

void cPowerup::update() {
  posy += static_cast<int>(cUtil::getInstance()->sync(kFallSpeed));
  gfx_anim.update();
}

void cPowerup::render(SDL_Surface *screen, cSpriteAnim *anim) {
  anim->render(screen, &gfx_anim, posx, posy);
}

// The offsets move all four edges inwards, so the box shrinks by twice the offset: at posx 100
// with a 32-pixel frame, offx 5 gives edges 105 and 127.
SDL_Rect cPowerup::getcolrect(cSpriteAnim *anim, int offx, int offy) {
  return cUtil::edgerect(posx + offx, posy + offy, posx + anim->getwidth(&gfx_anim) - offx,
                         posy + anim->getheight(&gfx_anim) - offy);
}

VTX_SINGLETON_DEFINE(cPowerupMan)

cPowerupMan::cPowerupMan() {}

cPowerupMan::~cPowerupMan() {}

// Stops at the first set that fails to load; sets loaded before it stay in place.
bool cPowerupMan::load() {
  for (const sPowerupFrames &frames : kFrameFiles) {
    cSpriteAnim &anim = gfx_sprite[frameindex(frames.type)];
    if (!anim.load(cDataDir::path(frames.anim))) return false;
    anim.setColorKey(0, 0, 0);
  }
  printf("powerup graphics succesfully loaded\n");
  return true;
}

void cPowerupMan::add(int type, int x, int y) {
  if (validkind<PowerupType>(type)) add(kindof<PowerupType>(type), x, y);
}

void cPowerupMan::add(PowerupType type, int x, int y) {
  // Has to come before getgfx(), which returns null for these types while setsprite() dereferences
  // its argument.
  if (!droppable(type)) return;
  cPowerup powerup;
  powerup.setposx(x);
  powerup.setposy(y);
  powerup.setsprite(getgfx(type));
  powerup.settype(type);
  lPowerups.push_back(powerup);
}

// Power-ups keep falling while the game is over; they just cannot be taken.
void cPowerupMan::update() {
  const bool gameover = cSystem::getInstance()->getgameover();
  cPowerupShips &players = cPowerupShips::current();

  for (auto it = lPowerups.begin(); it != lPowerups.end();) {
    it->update();
    // Tested after the move and before any pick-up: row 480 still counts as on screen, while at
    // 481 the power-up is gone and no ship can take it.
    if (it->getposy() > kScreenBottom) {
      it = lPowerups.erase(it);
      continue;
    }
    bool taken = false;
    if (!gameover) {
      const SDL_Rect box = it->getcolrect(getgfx(it->gettype()), 0, 0);
      // Stops at the first ship that touches the box, so when two overlap it the lower index gets
      // the power-up and it is applied once.
      for (int i = 0; i < players.getnum() && !taken; ++i) {
        if (!cUtil::collision(box, players.getcolrect(i, kPlayerInset, kPlayerInset))) continue;
        // Runs before the erase below, since the type is still read from the list element.
        collect(i, it->gettype());
        taken = true;
      }
    }
    // erase() invalidates the iterator and returns the following one, so the loop steps forward
    // itself only when the element is kept.
    it = taken ? lPowerups.erase(it) : std::next(it);
  }
}

void cPowerupMan::collect(int player, PowerupType type) {
  cPowerupShips &players = cPowerupShips::current();
  players.addscore(player, kPickupScore);
  cSound::getInstance()->playwav(Sample::kPowerup);
  switch (type) {
    case PowerupType::kGun:
      players.addpwgun(player);
      break;
    case PowerupType::kSpecial:
      players.addpwspecial(player);
      break;
    // Comes on top of the score added above: 1000 + 10000 = 11000 points in all.
    case PowerupType::kPoints:
      players.addscore(player, kPointsBonus);
      break;
    case PowerupType::kLife:
      players.addpwlife(player);
      break;
    // add() keeps both values out of the list, so update() does not pass them here.
    case PowerupType::kNone:
    case PowerupType::kCount:
      break;
  }
}

void cPowerupMan::render(SDL_Surface *screen) {
  for (cPowerup &powerup : lPowerups) powerup.render(screen, getgfx(powerup.gettype()));
}

cSpriteAnim *cPowerupMan::getgfx(PowerupType type) {
  return droppable(type) ? &gfx_sprite[frameindex(type)] : nullptr;
}

cSpriteAnim *cPowerupMan::getgfx(int type) {
  return validkind<PowerupType>(type) ? getgfx(kindof<PowerupType>(type)) : nullptr;
}
