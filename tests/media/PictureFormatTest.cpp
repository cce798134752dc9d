// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// On a 32-bit display the window takes the display's format while the game
// draws into its own 5-6-5 frame: every picture the game loads or builds must
// be in the frame's format, or each blit of it goes through SDL's converting
// blit. A HUD frame (the plate, the gauge, the score label, lives and the
// special icons of a frame set) is drawn from 24-bit bitmaps, and every
// surface blitted is listed at the library boundary (SDL_UpperBlit wrapped).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/cSprite.h"
#include "platform/cVideo.h"
#include "players/cDisplay.h"
#include "tests/harness/TempTree.h"

namespace {
struct Blit {
  int bpp;
  Uint32 rmask, gmask, bmask, amask;
  bool keyed;
};
std::vector<Blit> g_blits;
bool g_recording = false;

bool colourkeyed(SDL_Surface *s) {
#if SDL_MAJOR_VERSION == 1
  return (s->flags & SDL_SRCCOLORKEY) != 0;
#else
  Uint32 key = 0;
  return SDL_GetColorKey(s, &key) == 0;
#endif
}
}  // namespace

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (g_recording && src != nullptr) {
    const SDL_PixelFormat *f = src->format;
    g_blits.push_back(
        Blit{f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask, colourkeyed(src)});
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}
}

namespace {
class PictureFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
#if SDL_MAJOR_VERSION == 1
    // The display itself is 32-bit: SDL_DisplayFormat would give 32-bit pictures.
    window = SDL_SetVideoMode(cVideo::kWidth, cVideo::kHeight, 32, SDL_SWSURFACE);
#else
    window = owned = SDL_CreateRGBSurface(0, cVideo::kWidth, cVideo::kHeight, 32, 0xFF0000,
                                          0x00FF00, 0x0000FF, 0);
#endif
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(window->format->BitsPerPixel, 32);
    ASSERT_TRUE(cVideo::getInstance()->attach(window, 1, 0, 0));
    tree.use_as_datadir();
  }
  void TearDown() override {
    g_recording = false;
    cVideo::delInstance();
    if (owned != nullptr) SDL_FreeSurface(owned);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Surface *window = nullptr;
  SDL_Surface *owned = nullptr;
  TempTree tree;
};

TEST_F(PictureFormat, EveryPictureOfAHudFrameIsInTheFramesFormat) {
  for (int i = 0; i < 5; ++i) tree.bitmap("gfx/display/m" + std::to_string(i) + ".bmp", 80, 12);
  tree.bitmap("gfx/display/score1.bmp", 30, 20, 0, 200, 0);
  tree.bitmap("gfx/display/l0.bmp", 20, 20, 200, 0, 0);
  tree.bitmap("gfx/display/s1.bmp", 18, 18, 0, 0, 200);
  tree.bitmap("gfx/display/s2.bmp", 18, 18, 0, 100, 200);
  tree.write("gfx/display/special.txt",
             tree.path("gfx/display/s1.bmp") + "\n" + tree.path("gfx/display/s2.bmp") + "\n");
  cDisplay hud;
  ASSERT_TRUE(hud.load(0, 0));
  hud.setleben(3);
  hud.setpowerup(2);
  hud.setdelay(2);
  cSprite picture;  // a picture of its own, drawn opaque
  ASSERT_TRUE(picture.loadBMP(tree.path("gfx/display/score1.bmp")));

  SDL_Surface *frame = cVideo::getInstance()->frame();
  ASSERT_NE(frame, window);
  g_blits.clear();
  g_recording = true;
  hud.render(frame, 0);
  picture.render(frame, 300, 200);
  g_recording = false;

  // The plate, the gauge, the label, three lives and two specials (the
  // font is not open, so no text).
  EXPECT_GE(g_blits.size(), 8u);
  const SDL_PixelFormat *f = frame->format;
  int foreign = 0;
  for (const Blit &b : g_blits) {
    const bool framefmt = b.bpp == f->BitsPerPixel && b.rmask == f->Rmask && b.gmask == f->Gmask &&
                          b.bmask == f->Bmask && b.amask == f->Amask;
    if (!framefmt) {
      ++foreign;
      ADD_FAILURE() << "a " << b.bpp << "-bit picture" << (b.keyed ? " (colour-keyed)" : "")
                    << " drawn into the 16-bit frame";
    }
  }
  EXPECT_EQ(foreign, 0);
}
}  // namespace
