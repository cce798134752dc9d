/*
 * Checks the arithmetic of particle systems: how many particles an update emits, where and how
 * fast they start, how far they move, and when they and their system end. Emission and lifetimes
 * follow FakeClock directly, while movement uses the frame length that cUtil measures in
 * updatetime(), so a test can let time pass with or without movement. The first two tests go
 * through the effect manager with types 2 and 3; the others build a bare system with single() and
 * call its update() themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cParticleSys.h"
#include "tests/harness/FakeClock.h"

namespace {
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeClock::set(5000);
    cUtil::getInstance()->updatetime();
    cUtil::getInstance()->updatetime();  // zero-length frame: particles stand still
  }
  void TearDown() override {
    cEffectMan::delInstance();
    cUtil::delInstance();
  }
  // A frame boundary `ms` later: particles move by that frame's length.
  static void frame(Uint32 ms) {
    // The clock has to move first, since updatetime() measures the frame up to the current clock
    // value.
    FakeClock::advance(ms);
    cUtil::getInstance()->updatetime();
  }
  static const cParticleSys &lastsystem() {
    return cEffectMan::getInstance()->getparticlesystems().back();
  }
};

TEST_F(ParticleTest, BurstsAndSparksEmitPerSixteenMsFrame) {
  struct Case {
    int type;
    std::vector<size_t> emitted;
    Uint32 lifetime;
  };
  // Type 2 emits 64 per update until its total of 200 is reached, so the fourth update brings only
  // the last 8; type 3 emits 16 three times and then 2, for a total of 50.
  const Case cases[] = {{2, {64, 64, 64, 8}, 1200}, {3, {16, 16, 16, 2}, 500}};
  for (const Case &c : cases) {
    cEffectMan::delInstance();
    cEffectMan *effects = cEffectMan::getInstance();
    effects->add(c.type, 300, 200);
    size_t total = 0;
    for (size_t i = 0; i < c.emitted.size(); ++i) {
      frame(16);
      effects->update();
      // Nothing has died after at most 64 ms, so the growth of the list is the number emitted.
      const size_t now = lastsystem().getparticles().size();
      EXPECT_EQ(now - total, c.emitted[i]) << "type " << c.type << " update " << i + 1;
      // Emission ends in the same update that brings the last particles, not one update later.
      EXPECT_EQ(lastsystem().emitting(), i + 1 < c.emitted.size());
      total = now;
    }
    // The last particles came with the fourth update; the system goes with them.
    const Uint32 last_emitted = FakeClock::now();
    while (!effects->getparticlesystems().empty() && FakeClock::now() < last_emitted + 5000) {
      frame(16);
      effects->update();
    }
    // Removed by the first 16 ms update more than a lifetime after the last emission.
    EXPECT_EQ(FakeClock::now() - last_emitted, (c.lifetime / 16 + 1) * 16) << "type " << c.type;
  }
}

TEST_F(ParticleTest, StartPositionsAndSpeedsSpreadOverTheVariances) {
  struct Case {
    int type;
    int minpos, maxpos;  // around 300 / 200: the same spread on both axes
    float minspeed, maxspeed;
  };
  const Case cases[] = {{2, -10, 9, -151.0f, 150.0f}, {3, -3, 1, -101.0f, 100.0f}};
  for (const Case &c : cases) {
    cEffectMan::delInstance();
    cEffectMan::getInstance()->add(c.type, 300, 200);
    // Seeded after add(), because a new particle system re-seeds rand() with the time and would
    // undo an earlier srand().
    srand(9);
    for (int i = 0; i < 4; ++i) {
      FakeClock::advance(16);  // no frame boundary: emitted where they start
      cEffectMan::getInstance()->update();
    }
    int lo_x = 1000, hi_x = -1000, lo_y = 1000, hi_y = -1000;
    for (const cParticle &p : lastsystem().getparticles()) {
      lo_x = std::min(lo_x, p.getposx() - 300);
      hi_x = std::max(hi_x, p.getposx() - 300);
      lo_y = std::min(lo_y, p.getposy() - 200);
      hi_y = std::max(hi_y, p.getposy() - 200);
      EXPECT_GE(p.getdirx(), c.minspeed);
      EXPECT_LE(p.getdirx(), c.maxspeed);
      EXPECT_GE(p.getdiry(), c.minspeed);
      EXPECT_LE(p.getdiry(), c.maxspeed);
    }
    // Both ends of the spread must be hit, not merely respected; the fixed seed makes that
    // repeatable. Speeds are checked only against their bounds.
    EXPECT_EQ(lo_x, c.minpos) << "type " << c.type;
    EXPECT_EQ(hi_x, c.maxpos) << "type " << c.type;
    EXPECT_EQ(lo_y, c.minpos) << "type " << c.type;
    EXPECT_EQ(hi_y, c.maxpos) << "type " << c.type;
  }
}

// Builds a system outside the manager, with one variance for start and speed on both axes. Elapsed
// time counts from here, so advance the clock after this call to make particles due. All four
// parameters are ints, and swapped arguments would still compile.
cParticleSys single(int lifetime, int rate, int maxparticles, int var) {
  cParticleSys s;
  s.setlifetime(lifetime);
  s.setmaxparticles(maxparticles);
  s.setparticlerate(rate);
  s.setspeedvar(var, var);
  s.setstartvar(var, var);
  s.setstartpos(300, 200);
  return s;
}

TEST_F(ParticleTest, ParticlesMoveInTheirFirstUpdateTruncatedTowardZero) {
  cParticleSys s = single(5000, 1000, 100, 1000);
  s.setstartvar(1, 1);  // every particle starts at trunc(300 - 0.5), trunc(200 - 0.5)
  srand(4);
  frame(100);
  // 1000 / (1000 / 100) = 100 particles come in this one update, and the same update moves them by
  // a tenth of their speed.
  s.update();
  ASSERT_EQ(s.getparticles().size(), 100u);
  int moved = 0;
  for (const cParticle &p : s.getparticles()) {
    EXPECT_EQ(p.getposx(), static_cast<int>(299 + p.getdirx() * 0.1)) << p.getdirx();
    EXPECT_EQ(p.getposy(), static_cast<int>(199 + p.getdiry() * 0.1)) << p.getdiry();
    moved += p.getposx() != 299;
  }
  // Speeds from 0 to just under 10 move less than a pixel and leave x at 299, so a few particles
  // may seem to stand still.
  EXPECT_GT(moved, 90);
}

TEST_F(ParticleTest, ParticleLivesExactlyItsLifetime) {
  // After 16 ms 16 particles would be due, but the maximum of 1 leaves one to watch and ends the
  // emission, so the system ends with it.
  cParticleSys s = single(500, 1000, 1, 1);
  FakeClock::advance(16);
  s.update();
  ASSERT_EQ(s.getparticles().size(), 1u);
  const Uint32 born = FakeClock::now();
  EXPECT_EQ(s.getparticles().front().getstarttime(), static_cast<int>(born));
  FakeClock::set(born + 500);
  s.update();
  EXPECT_EQ(s.getparticles().size(), 1u);
  EXPECT_TRUE(s.active());
  FakeClock::set(born + 501);
  s.update();
  EXPECT_TRUE(s.getparticles().empty());
  EXPECT_FALSE(s.active());
}

TEST_F(ParticleTest, EmissionCountForAnyElapsedTime) {
  struct Case {
    Uint32 elapsed;
    size_t emitted;
  };
  // 100 per second: rate / (1000 / elapsed) up to a second, rate x elapsed / 1000 beyond.
  const Case cases[] = {{0, 0},      {1, 0},      {16, 1},     {500, 50},
                        {1000, 100}, {1001, 100}, {1500, 150}, {5000, 500}};
  // In whole numbers, 16 ms gives 1000 / 16 = 62 and 100 / 62 = 1, while 1 ms gives 100 / 1000 =
  // 0. Beyond a second 1000 / elapsed would be 0 and could not divide, hence the other form: 100 x
  // 1500 / 1000 = 150. No elapsed time must emit nothing.
  for (const Case &c : cases) {
    // The long lifetime and the maximum of 10000 keep both limits out of the count.
    cParticleSys s = single(100000, 100, 10000, 10);
    FakeClock::advance(c.elapsed);
    s.update();
    EXPECT_EQ(s.getparticles().size(), c.emitted) << c.elapsed << " ms";
    EXPECT_TRUE(s.emitting());
    EXPECT_TRUE(s.active());
  }
}

TEST_F(ParticleTest, VariancesBelowOneCountAsOne) {
  for (int var : {0, -5}) {
    // Both values act as a variance of 1, whose half moves the start to 299.5 and 199.5, truncated
    // to 299 and 199.
    cParticleSys s = single(1000, 1000, 50, var);
    FakeClock::advance(16);
    s.update();
    ASSERT_EQ(s.getparticles().size(), 16u);
    for (const cParticle &p : s.getparticles()) {
      EXPECT_EQ(p.getposx(), 299);
      EXPECT_EQ(p.getposy(), 199);
      EXPECT_GE(p.getdirx(), -1.5f);
      EXPECT_LE(p.getdirx(), 0.5f);
    }
  }
}

TEST_F(ParticleTest, EmptySystemEndsInItsFirstUpdateThatWouldEmit) {
  // With a maximum of 0 there is nothing to emit, but the system notices this only in an update
  // where particles are due.
  cParticleSys s = single(1000, 1000, 0, 5);
  s.update();  // no time has passed: nothing to emit yet
  EXPECT_TRUE(s.active());
  FakeClock::advance(16);
  s.update();
  EXPECT_FALSE(s.emitting());
  EXPECT_FALSE(s.active());
}
}  // namespace
