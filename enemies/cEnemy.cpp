// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/cEnemy.h"

#include <cstdlib>

#include "core/cUtil.h"
#include "enemies/cDifficulty.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cEnemyTargets.h"
#include "platform/cClock.h"
#include "platform/cRandom.h"

namespace {
constexpr long kFrameDelayMs = 50;
constexpr float kSwaySpeed = 100.0f;    // pixels per second
constexpr int kSwayLimit = 50;          // pixels either side of home
constexpr float kDiveSpeed = 200.0f;    // pixels per second, downward
constexpr float kReturnSpeed = 150.0f;  // pixels per second, upward
constexpr float kSteerSpeed = 100.0f;   // pixels per second, sideways
constexpr int kDiveTurnY = 359;         // the dive turns once below this row

// Pixels to move this frame at `rate` pixels per second, fraction dropped.
int step(float rate) { return static_cast<int>(cUtil::getInstance()->sync(rate)); }

// One frame's sideways steering of `x` toward `target`; a tie steers left.
void steer(int &x, int target) { x += target > x ? step(kSteerSpeed) : -step(kSteerSpeed); }
}  // namespace

cEnemy::cEnemy()
    : movex(0),
      posx(0),
      posy(0),
      attack_posx(0),
      attack_posy(0),
      typ_sprite(-1),
      typ_powerup(-1),
      energy(0),
      delay_shot(0),
      delay_start(0),
      balive(false),
      bshot(false),
      bmleft(false),
      battack(false),
      battack_moveback(false),
      playertarget(0) {
  anim_sprite.rewind();
  anim_sprite.setMaxNum(0);
}

// One frame of each movement kind, in EnemyMovement order.
struct sMovements {
  static void swayanddive(cEnemy &e) {
    e.sway();
    if (!e.battack) {
      e.startattack();
    } else if (!e.battack_moveback) {
      e.dive();
    } else {
      e.moveback();
    }
  }

  using Move = void (*)(cEnemy &);
  static constexpr EnumArray<EnemyMovement, Move> kRows{{
      swayanddive,
  }};
};

void cEnemy::setdelayshot(long wert) {
  delay_shot = wert;
  delay_start = static_cast<long>(cClock::now());
}

void cEnemy::setanim(cSpriteAnim *anim) {
  anim_sprite.rewind();
  anim_sprite.setLooped(true);
  anim_sprite.setDelay(kFrameDelayMs);
  anim_sprite.setMaxNum(anim->getMaxNum());
}

int cEnemy::getwidth(cSpriteAnim *anim) { return anim->getwidth(&anim_sprite); }
int cEnemy::getheight(cSpriteAnim *anim) { return anim->getheight(&anim_sprite); }

SDL_Rect cEnemy::getcolrect(cSpriteAnim *anim, int offx, int offy) {
  const int x = getposx();
  const int y = getposy();
  return cUtil::edgerect(x + offx, y + offy, x + getwidth(anim) - offx, y + getheight(anim) - offy);
}

void cEnemy::update() {
  anim_sprite.update();

  const long now = static_cast<long>(cClock::now());
  if (now - delay_start >= delay_shot) {
    delay_start = now;
    bshot = true;
  }

  // A slot without a valid type (never filled) moves as the first type does.
  const EnemyType type =
      EnemyVars::validtype(typ_sprite) ? kindof<EnemyType>(typ_sprite) : EnemyType::kMite;
  sMovements::kRows[kEnemyTable[type].movement](*this);
}

void cEnemy::render(SDL_Surface *screen, cSpriteAnim *anim) {
  anim->render(screen, &anim_sprite, getposx(), getposy());
}

// The offset turns only after passing the limit, so it reaches 51 / -51.
void cEnemy::sway() {
  if (!bmleft) {
    movex += step(kSwaySpeed);
    if (movex > kSwayLimit) bmleft = true;
  } else {
    movex += step(-kSwaySpeed);
    if (movex < -kSwayLimit) bmleft = false;
  }
}

void cEnemy::startattack() {
  if (cRandom::draw() % cDifficulty::row().diveChance != 0) return;
  cEnemyMan *man = cEnemyMan::getInstance();
  if (man->getenemyattack()) return;

  attack_posx = posx + movex;
  attack_posy = posy;
  battack = true;
  // No ships at all would make the draw a division by zero; aim at player 0.
  const int players = cEnemyTargets::current().getnum();
  playertarget = cRandom::draw() % (players > 0 ? players : 1);
  if (playertarget > 1) playertarget = 1;
  man->setenemyattack(true);
}

void cEnemy::dive() {
  attack_posy += step(kDiveSpeed);
  if (attack_posy > kDiveTurnY) battack_moveback = true;

  steer(attack_posx, cEnemyTargets::current().getposx(playertarget));
}

// Steers toward the home x without the sway offset; lands back on the hover
// position at once.
void cEnemy::moveback() {
  attack_posy -= step(kReturnSpeed);
  steer(attack_posx, posx);
  if (attack_posy <= posy) {
    battack = false;
    battack_moveback = false;
    cEnemyMan::getInstance()->setenemyattack(false);
  }
}
