// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {
// Checks the effect manager by what it leaves on an SDL screen and in its lists: loading,
// explosions, flashes and particle systems. A test usually writes its graphics with load(), then
// calls add(), render() and update() on the singleton while moving FakeClock by hand, and reads
// pixels back through `video`. The manager and cUtil are shared by the whole process, so
// TearDown() deletes them to keep one test's effects and frame times out of the next.
class EffectsTest : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(5000);
    cUtil::getInstance()->updatetime();
    // The second call sees the same clock reading as the first, which makes the current frame zero
    // ms long whatever the time was before.
    cUtil::getInstance()->updatetime();
    tree.bitmap("gfx/hit/1.bmp", 2, 2, 0, 255, 0);
    tree.use_as_datadir();
  }
  void TearDown() override {
    cEffectMan::delInstance();
    cUtil::delInstance();
  }
  // An explosion of `frames` red 32 x 32 frames, then the manager's load.
  bool load(int frames) {
    // The list file names one bitmap per line, in playing order: load(3) lists 0.bmp, 1.bmp and
    // 2.bmp. The current manager is kept, so a test that loads again deletes it first.
    std::string anim;
    for (int i = 0; i < frames; ++i) {
      const std::string bmp = "gfx/exp/" + std::to_string(i) + ".bmp";
      tree.bitmap(bmp, 32, 32, 255, 0, 0);
      anim += tree.path(bmp) + "\n";
    }
    tree.write("gfx/exp/exp.txt", anim);
    return cEffectMan::getInstance()->load();
  }
  bool drawnwhite() {
    // Clearing first means that white can only come from this render. Two points far apart tell a
    // flash over the whole screen from a single effect.
    video.clear();
    cEffectMan::getInstance()->render(video.screen());
    return video.pixel(600, 400) == video.mapped(255, 255, 255) &&
           video.pixel(0, 0) == video.mapped(255, 255, 255);
  }
  static cEffectMan *effects() { return cEffectMan::getInstance(); }
  TempTree tree;
};

// Three stages, with a new manager for each: no explosion list, then explosion frames without the
// particle bitmap, then both. Only the last may load and report success.
TEST_F(EffectsTest, LoadNeedsExplosionFramesAndParticleBitmap) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(effects()->load());
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("effekte konnten nicht eingeladen werden!\n"), std::string::npos) << out;

  tree.remove("gfx/hit/1.bmp");
  cEffectMan::delInstance();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(load(1));
  fflush(stdout);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("failed to load sprite " + tree.path("gfx/hit/1.bmp")), std::string::npos);
  EXPECT_EQ(out.find("effect graphics succesfully loaded"), std::string::npos);

  tree.bitmap("gfx/hit/1.bmp", 2, 2, 0, 255, 0);
  cEffectMan::delInstance();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(load(1));
  fflush(stdout);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("effect graphics succesfully loaded\n"), std::string::npos);
}

TEST_F(EffectsTest, OneFrameExplosionIsDrawnOnceAndGoesAtTheNextUpdate) {
  ASSERT_TRUE(load(1));
  effects()->add(EffectType::kExplosion, 100, 100);
  ASSERT_EQ(effects()->geteffects().size(), 1u);
  video.clear();
  effects()->render(video.screen());
  EXPECT_EQ(video.pixel(110, 110), video.mapped(255, 0, 0));
  FakeClock::advance(16);
  effects()->update();
  EXPECT_TRUE(effects()->geteffects().empty());
  video.clear();
  effects()->render(video.screen());
  EXPECT_EQ(video.pixel(110, 110), video.mapped(0, 0, 0));
}

TEST_F(EffectsTest, ExplosionShowsItsLastFrameForOneDrawing) {
  ASSERT_TRUE(load(3));
  effects()->add(EffectType::kExplosion, 0, 0);
  // Never rewound: the first update moves on at once, then one frame per 100 ms.
  const Uint32 start = FakeClock::now();
  Uint32 gone = 0;
  // Stops after 300 ms, so an explosion that never ends leaves `gone` at 0 and fails instead of
  // hanging.
  for (int i = 1; i <= 30 && gone == 0; ++i) {
    FakeClock::set(start + 10 * i);
    effects()->update();
    if (effects()->geteffects().empty()) gone = 10 * i;
  }
  // 10 ms for the step to the second frame, 100 more to the third, and another 10 until the update
  // that removes it.
  EXPECT_EQ(gone, 120u);
}

TEST_F(EffectsTest, FlashRequestsInOneFrameGiveOneWhiteFrame) {
  ASSERT_TRUE(load(1));
  EXPECT_FALSE(drawnwhite());
  for (int i = 0; i < 3; ++i) effects()->add(EffectType::kFlash, 10 * i, 20 * i);
  EXPECT_TRUE(drawnwhite());
  effects()->update();
  EXPECT_FALSE(drawnwhite());
  EXPECT_FALSE(effects()->getflash());
}

// A flash is requested and drawn, then a second one `gap` ms after it was
// shown; config.cfg holds `config` (no file when empty).
TEST_F(EffectsTest, FlashSettingLimitsFlashesToThreeASecond) {
  struct Case {
    const char *config;
    bool first;      // the first request is shown
    bool second[4];  // the second, after 0, 332, 333 and 1000 ms
  };
  // 332 and 333 lie on either side of the limit: a third of a second is 1000 / 3 = 333 ms in whole
  // numbers.
  const Uint32 gaps[4] = {0, 332, 333, 1000};
  // 0 turns flashes off and 2 lifts the limit. A missing file, 3 and a word that is no number all
  // act like 1.
  const Case cases[] = {
      {"", true, {false, false, true, true}},
      {"FLASH=0\n", false, {false, false, false, false}},
      {"FLASH=1\n", true, {false, false, true, true}},
      {"FLASH=2\n", true, {true, true, true, true}},
      {"FLASH=3\n", true, {false, false, true, true}},
      {"FLASH=off\n", true, {false, false, true, true}},
  };
  for (const Case &c : cases) {
    for (int g = 0; g < 4; ++g) {
      SCOPED_TRACE(std::string(c.config) + " after " + std::to_string(gaps[g]) + " ms");
      // A new manager for each gap, so that neither the last flash nor the last setting carries
      // over. The config file is put in place before load() creates it.
      cEffectMan::delInstance();
      if (*c.config != '\0') {
        tree.write("config.cfg", std::string("SCREEN=0\n") + c.config);
      } else {
        tree.remove("config.cfg");
      }
      testing::internal::CaptureStdout();
      // The result is kept and asserted after the capture ends, so that a failure message is not
      // swallowed with the loader's output.
      const bool loaded = load(1);
      testing::internal::GetCapturedStdout();
      ASSERT_TRUE(loaded);
      effects()->add(EffectType::kFlash, 0, 0);
      EXPECT_EQ(drawnwhite(), c.first);
      effects()->update();
      FakeClock::advance(gaps[g]);
      effects()->add(EffectType::kFlash, 0, 0);
      EXPECT_EQ(drawnwhite(), c.second[g]);
      effects()->update();
    }
  }
}

TEST_F(EffectsTest, UnknownTypesCreateNothing) {
  for (int type : {4, -1, 99}) effects()->add(type, 50, 50);
  EXPECT_TRUE(effects()->geteffects().empty());
  EXPECT_TRUE(effects()->getparticlesystems().empty());
  EXPECT_FALSE(effects()->getflash());
}

TEST_F(EffectsTest, ParticlesAreDrawnWithTheParticleBitmap) {
  ASSERT_TRUE(load(1));
  effects()->add(EffectType::kBurst, 250, 150);
  // Only the clock moves, not cUtil's frame, so the new particles are drawn where they start: 250
  // - 10 to 250 + 9 across.
  FakeClock::advance(16);
  effects()->update();
  const auto &particles = effects()->getparticlesystems().front().getparticles();
  ASSERT_EQ(particles.size(), 64u);
  video.clear();
  effects()->render(video.screen());
  for (const cParticle &p : particles) {
    ASSERT_GE(p.getposx(), 240);
    ASSERT_LE(p.getposx(), 259);
    EXPECT_EQ(video.pixel(p.getposx() + 1, p.getposy() + 1), video.mapped(0, 255, 0));
  }
}

// Sparks die long before the bursts around them; the burst after them in the
// list still moves in the update that removes them.
TEST_F(EffectsTest, FinishedSystemInTheMiddleLeavesTheNextOneUpdated) {
  ASSERT_TRUE(load(1));
  effects()->add(EffectType::kBurst, 100, 100);
  effects()->add(EffectType::kSparks, 300, 300);
  effects()->add(EffectType::kBurst, 500, 100);
  // The last system is the same burst before and after the sparks go, so its positions can be
  // compared across the removal. A loop that stepped past the element after an erased one would
  // leave them unchanged.
  auto positions = [] {
    std::string s;
    for (const cParticle &p : cEffectMan::getInstance()->getparticlesystems().back().getparticles())
      s += std::to_string(p.getposx()) + "," + std::to_string(p.getposy()) + " ";
    return s;
  };
  int frames = 0;
  while (effects()->getparticlesystems().size() == 3 && ++frames < 1000) {
    const std::string before = positions();
    FakeClock::advance(16);
    cUtil::getInstance()->updatetime();
    effects()->update();
    if (effects()->getparticlesystems().size() == 2) {
      EXPECT_NE(positions(), before);
    }
  }
  ASSERT_EQ(effects()->getparticlesystems().size(), 2u);
  // All of the burst's particles, 64 + 64 + 64 + 8, are still alive: sparks last 500 ms, bursts
  // 1200.
  EXPECT_EQ(effects()->getparticlesystems().back().getparticles().size(), 200u);
}
}  // namespace
