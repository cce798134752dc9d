// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cParticleSys.h"
#include "media/cSprite.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {
// Tests what a particle system emits, where its particles start and move, when they die, and that
// drawing them gives the same pixels as separate blits. Two times matter: FakeClock::advance()
// alone moves the time that emission and lifetimes go by, while frame() also ends a cUtil frame,
// whose length moves the particles. Tests use advance() to see particles where they start and
// frame() to see them travel. The first two go through the effect manager; the others set up a
// system of their own with single().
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
    FakeClock::advance(ms);
    // Has to follow the advance, since the frame's length is the clock time passed since the last
    // call.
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
  // The bursts end at 3 x 64 + 8 = 200 particles and the sparks at 3 x 16 + 2 = 50: the fourth
  // update emits only what is left.
  const Case cases[] = {{2, {64, 64, 64, 8}, 1200}, {3, {16, 16, 16, 2}, 500}};
  for (const Case &c : cases) {
    cEffectMan::delInstance();
    cEffectMan *effects = cEffectMan::getInstance();
    effects->add(c.type, 300, 200);
    size_t total = 0;
    for (size_t i = 0; i < c.emitted.size(); ++i) {
      frame(16);
      effects->update();
      const size_t now = lastsystem().getparticles().size();
      // The growth of the list equals the emission only because no particle dies this early: four
      // frames are 64 ms, the shortest lifetime 500.
      EXPECT_EQ(now - total, c.emitted[i]) << "type " << c.type << " update " << i + 1;
      // Emission stops in the very update that hands out the last particles, not in the one after.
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
    // The exact ends of the position range are expected below, so the random numbers have to be
    // the same in each run.
    srand(9);
    for (int i = 0; i < 4; ++i) {
      FakeClock::advance(16);  // no frame boundary: emitted where they start
      cEffectMan::getInstance()->update();
    }
    // Start values beyond any expected offset, so that the first particle replaces them all.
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
    // Equality, not just a bound: the particles must reach both ends of the range as well as stay
    // inside it.
    EXPECT_EQ(lo_x, c.minpos) << "type " << c.type;
    EXPECT_EQ(hi_x, c.maxpos) << "type " << c.type;
    EXPECT_EQ(lo_y, c.minpos) << "type " << c.type;
    EXPECT_EQ(hi_y, c.maxpos) << "type " << c.type;
  }
}

// Mind the order: the rate per second comes before the maximum number of particles. `var` serves
// as both the speed and the start variance on both axes, and a test that needs other values sets
// them afterwards.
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
  // A rate of 1000 a second over the 100 ms frame gives 100 particles, just the maximum.
  cParticleSys s = single(5000, 1000, 100, 1000);
  s.setstartvar(1, 1);  // every particle starts at trunc(300 - 0.5), trunc(200 - 0.5)
  srand(4);
  frame(100);
  s.update();
  ASSERT_EQ(s.getparticles().size(), 100u);
  int moved = 0;
  for (const cParticle &p : s.getparticles()) {
    // The sum is truncated, not the distance: a speed of 37 gives 299 + 3.7 = 302, one of -37
    // gives 299 - 3.7 = 295.
    EXPECT_EQ(p.getposx(), static_cast<int>(299 + p.getdirx() * 0.1)) << p.getdirx();
    EXPECT_EQ(p.getposy(), static_cast<int>(199 + p.getdiry() * 0.1)) << p.getdiry();
    moved += p.getposx() != 299;
  }
  // Not all 100, since a speed from 0 up to 10 covers less than a pixel in 0.1 s and leaves the
  // particle at 299. The count shows that the checks above did not pass on particles standing
  // still.
  EXPECT_GT(moved, 90);
}

TEST_F(ParticleTest, ParticleLivesExactlyItsLifetime) {
  // With a maximum of one particle nothing follows it, so the system's end can be seen in the same
  // update as the particle's.
  cParticleSys s = single(500, 1000, 1, 1);
  FakeClock::advance(16);
  s.update();
  ASSERT_EQ(s.getparticles().size(), 1u);
  const Uint32 born = FakeClock::now();
  EXPECT_EQ(s.getparticles().front().getstarttime(), static_cast<int>(born));
  // The lifetime is inclusive: alive at 500 ms, gone at 501.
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
  // Whole-number division throughout: 16 ms gives 1000 / 16 = 62 and 100 / 62 = 1. From 1001 ms on
  // 1000 / elapsed would be 0 and could not divide, so the other formula applies: 100 x 1500 /
  // 1000 = 150.
  for (const Case &c : cases) {
    cParticleSys s = single(100000, 100, 10000, 10);
    // The system exists before the clock moves, because elapsed time counts from its creation
    // until the first update.
    FakeClock::advance(c.elapsed);
    s.update();
    EXPECT_EQ(s.getparticles().size(), c.emitted) << c.elapsed << " ms";
    EXPECT_TRUE(s.emitting());
    EXPECT_TRUE(s.active());
  }
}

TEST_F(ParticleTest, VariancesBelowOneCountAsOne) {
  for (int var : {0, -5}) {
    cParticleSys s = single(1000, 1000, 50, var);
    FakeClock::advance(16);
    s.update();
    // 1000 / 16 = 62, and 1000 / 62 = 16.
    ASSERT_EQ(s.getparticles().size(), 16u);
    for (const cParticle &p : s.getparticles()) {
      // The same start as with a variance of 1: 300 - 0.5 and 200 - 0.5, truncated.
      EXPECT_EQ(p.getposx(), 299);
      EXPECT_EQ(p.getposy(), 199);
      EXPECT_GE(p.getdirx(), -1.5f);
      EXPECT_LE(p.getdirx(), 0.5f);
    }
  }
}

TEST_F(ParticleTest, EmptySystemEndsInItsFirstUpdateThatWouldEmit) {
  cParticleSys s = single(1000, 1000, 0, 5);
  s.update();  // no time has passed: nothing to emit yet
  EXPECT_TRUE(s.active());
  FakeClock::advance(16);
  // 16 ms at this rate would emit 16 particles, but the maximum of 0 leaves none to give. With
  // nothing alive either, the system ends at once.
  s.update();
  EXPECT_FALSE(s.emitting());
  EXPECT_FALSE(s.active());
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A w x h 24-bit bitmap whose pixel (x, y) is colour(x, y), saved where cSprite can load it.
template <typename Colour>
void patternbitmap(const std::string &path, int w, int h, Colour colour) {
  SurfacePtr img(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF, 0xFF00, 0xFF0000, 0),
                 SDL_FreeSurface);
  ASSERT_NE(img, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = colour(x, y);
      // Rows are `pitch` bytes apart, which can be more than 3 * w because of padding.
      Uint8 *at = static_cast<Uint8 *>(img->pixels) + y * img->pitch + x * 3;
      at[0] = c.r;
      at[1] = c.g;
      at[2] = c.b;
    }
  ASSERT_EQ(SDL_SaveBMP(img.get(), path.c_str()), 0);
}

// Every pixel a different mix, so that a pixel left alone, one drawn over and
// one blended all tell apart.
void noise(SDL_Surface *s) {
  // A fixed seed and wrapping unsigned arithmetic give the same pattern in each run.
  Uint32 v = 12345;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      v = v * 1103515245u + 12345u;
      Uint8 *at = static_cast<Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      std::memcpy(at, &v, s->format->BytesPerPixel);
    }
}

// Copies row by row, as the two surfaces may have different pitches. The clip rectangle comes
// along so that blits onto the copy are cut off at the same edges.
SurfacePtr copyof(SDL_Surface *s) {
  const SDL_PixelFormat *f = s->format;
  SurfacePtr c(SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                    f->Bmask, f->Amask),
               SDL_FreeSurface);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(static_cast<Uint8 *>(c->pixels) + y * c->pitch,
                static_cast<Uint8 *>(s->pixels) + y * s->pitch,
                static_cast<size_t>(s->w) * f->BytesPerPixel);
  SDL_SetClipRect(c.get(), &s->clip_rect);
  return c;
}

// Counts pixels with any differing byte. Both surfaces need the same size and format; the padding
// at the row ends is left out.
int differing(SDL_Surface *a, SDL_Surface *b) {
  int n = 0;
  const size_t bytes = a->format->BytesPerPixel;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      n += std::memcmp(static_cast<Uint8 *>(a->pixels) + y * a->pitch + x * bytes,
                       static_cast<Uint8 *>(b->pixels) + y * b->pitch + x * bytes, bytes) != 0;
  return n;
}

// However a system draws its particles, the screen must come out as one blit
// of the picture per particle leaves it: colour-keyed holes, clipping at the
// screen's edge and at a clip rectangle, pictures too big or translucent for
// a shortcut, a 16-bit screen and a 32-bit one.
TEST_F(ParticleTest, BurstDrawsExactlyWhatOneBlitPerParticleDraws) {
  SdlVideo video;
  ASSERT_TRUE(video.ok()) << SDL_GetError();
  TempTree tree;
  // The game's particle: four lit pixels; a ring with a keyed (black) hole and corner.
  patternbitmap(tree.path("dot.bmp"), 2, 2, [](int x, int y) {
    return SDL_Color{static_cast<Uint8>(255 - 60 * x), static_cast<Uint8>(200 - 90 * y), 40, 0};
  });
  patternbitmap(tree.path("ring.bmp"), 3, 3, [](int x, int y) {
    const bool hole = (x == 1 && y == 1) || (x == 2 && y == 0);
    return hole ? SDL_Color{0, 0, 0, 0}
                : SDL_Color{static_cast<Uint8>(80 * x), 255, static_cast<Uint8>(100 * y), 0};
  });
  patternbitmap(tree.path("big.bmp"), 12, 12, [](int x, int y) {
    return SDL_Color{static_cast<Uint8>(20 * x), static_cast<Uint8>(20 * y), 0, 0};
  });
  enum class Picture { kDot, kRing, kBig, kTranslucent };
  struct Case {
    const char *name;
    Picture picture;
    int depth;
    int centrex, centrey;  // the burst straddles this screen corner or clip corner
    bool clipped;          // a clip rectangle of (100, 100) 200 x 150
  };
  const Case cases[] = {
      {"dot at the top left, 16-bit", Picture::kDot, 16, 3, 3, false},
      {"dot at the bottom right, 32-bit", Picture::kDot, 32, 637, 477, false},
      {"ring across the clip's top left, 16-bit", Picture::kRing, 16, 100, 100, true},
      {"dot across the clip's bottom right, 32-bit", Picture::kDot, 32, 300, 250, true},
      {"ring at the bottom right, 32-bit", Picture::kRing, 32, 637, 477, false},
      {"big picture across a clip edge, 16-bit", Picture::kBig, 16, 300, 250, true},
      {"translucent plate at the top left, 16-bit", Picture::kTranslucent, 16, 3, 3, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    cSprite sprite;
    switch (c.picture) {
      case Picture::kDot:
        ASSERT_TRUE(sprite.loadBMP(tree.path("dot.bmp")));
        break;
      case Picture::kRing:
        ASSERT_TRUE(sprite.loadBMP(tree.path("ring.bmp")));
        break;
      case Picture::kBig:
        ASSERT_TRUE(sprite.loadBMP(tree.path("big.bmp")));
        break;
      case Picture::kTranslucent:
        ASSERT_TRUE(sprite.createplate(2, 2, 250, 250, 250, 128));
        break;
    }
    sprite.setColorKey(0, 0, 0);
    // Stays empty for the 16-bit cases, where the screen belongs to `video`; only the 32-bit
    // surface made here is freed by it.
    SurfacePtr own(nullptr, SDL_FreeSurface);
    SDL_Surface *screen = video.screen();
    if (c.depth == 32) {
      own.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0));
      screen = own.get();
    }
    // Covers columns 100 to 299 and rows 100 to 249, so a burst at (300, 250) sits right at its
    // outer corner.
    SDL_Rect clip{100, 100, 200, 150};
    SDL_SetClipRect(screen, c.clipped ? &clip : nullptr);
    // The noise is written straight to memory and ignores the clip rectangle, so pixels outside it
    // can show a stray write too.
    noise(screen);
    const SurfacePtr background = copyof(screen);
    // Both copies are taken before anything is drawn: one receives the separate blits, the other
    // stays as it is to show how much they changed.
    const SurfacePtr expected = copyof(screen);

    cParticleSys s = single(5000, 1000, 300, 40);
    s.setstartpos(c.centrex, c.centrey);
    frame(100);
    s.update();
    ASSERT_EQ(s.getparticles().size(), 100u);
    s.render(screen, &sprite);
    // The same order as in the system's list, which matters where particles overlap: the later one
    // covers the earlier or blends with it.
    for (const cParticle &p : s.getparticles())
      sprite.render(expected.get(), p.getposx(), p.getposy());

    EXPECT_EQ(differing(screen, expected.get()), 0);
    // Makes sure the comparison means something: a burst that drew nothing would match as well.
    EXPECT_GT(differing(expected.get(), background.get()), 20);
    SDL_SetClipRect(screen, nullptr);
  }
}
}  // namespace
