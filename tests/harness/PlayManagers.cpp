#include "tests/harness/PlayManagers.h"

#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"

void dropPlayManagers() {
  cPlayerMan::delInstance();
  cWeaponMan::delInstance();
  cEnemyMan::delInstance();
  cStage::delInstance();
  cEffectMan::delInstance();
  cPowerupMan::delInstance();
}
