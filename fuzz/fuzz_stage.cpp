// Stage file reader: fuzzed numbers placed through a real enemy manager.
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "fuzz/FuzzTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("lvl/stage1.lvl", data, size);
  const std::string file = fuzztree::path("lvl/stage1.lvl");

  cEnemyMan *enemies = cEnemyMan::getInstance();
  enemies->create();
  cStage::getInstance()->load(file.c_str(), enemies);
  cStage::getInstance()->render(fuzztree::screen());

  // Placed enemies fill slots from 0 with no gap, each of a known type and
  // power-up; nothing lands outside the 30 slots.
  bool gap = false;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *enemy = enemies->getenemy(i);
    FUZZ_CHECK(enemy != nullptr);
    if (!enemy->getalive()) {
      gap = true;
      continue;
    }
    FUZZ_CHECK(!gap);
    FUZZ_CHECK(EnemyVars::validtype(enemy->getsprite()));
    FUZZ_CHECK(enemy->getpowerup() >= kPowerupNone && enemy->getpowerup() <= kPowerupLife);
  }
  FUZZ_CHECK(enemies->getenemy(kEnemySlots) == nullptr);

  cStage::delInstance();
  cEnemyMan::delInstance();
  return 0;
}
