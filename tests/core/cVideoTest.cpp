// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The window seam: the choice of scale, the mapping of mouse positions, the
// tiles present() sends, and its converted picture against SDL's own
// conversion. Targets are plain surfaces on the dummy driver, of the formats a
// 24-bit X display gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cSettings.h"
#include "media/cKeyboard.h"
#include "platform/cEvents.h"
#include "platform/cVideo.h"
#include "tests/harness/Input.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {

constexpr int kW = cVideo::kWidth, kH = cVideo::kHeight;

TEST(VideoScale, WindowScaleFitsNinetyPercentOfTheDesktop) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {
      {1920, 1200, 2}, {3840, 2160, 4}, {1024, 768, 1}, {1920, 1080, 2},
      {2560, 1440, 2}, {1280, 1024, 1},  // 1280 wide is the whole desktop, not 90% of it
      {1423, 1067, 2},                   // just enough: 1280 <= 1280.7, 960 <= 960.3
      {1422, 1067, 1}, {7680, 4320, 4}, {0, 0, 1},      {640, 480, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(cVideo::windowscale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(VideoScale, FullScreenScaleIsTheLargestThatFits) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {{1920, 1200, 2}, {1920, 1080, 2}, {3840, 2160, 4}, {1280, 1024, 2},
                        {800, 600, 1},   {1280, 959, 1},  {320, 200, 1}};
  for (const Case &c : cases) EXPECT_EQ(cVideo::fullscale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// SCALE as start-up and the options read it: 1 to 4 as given, FIT in any case,
// anything else (0, missing, out of range, other words) 0, "choose from the desktop".
TEST(VideoScale, ScaleSettingAcceptsOneToFourOrFitElseChoosesItself) {
  constexpr int kFit = cVideo::kFitScale;
  struct Case {
    const char *value;
    int scale;
  };
  const Case cases[] = {{"1\n", 1},      {"4\n", 4},    {"3", 3},          {"0\n", 0},
                        {"5\n", 0},      {"-2\n", 0},   {"big\n", 0},      {nullptr, 0},
                        {"FIT\n", kFit}, {"fit", kFit}, {"Fit\r\n", kFit}, {"FITS\n", 0},
                        {"FI\n", 0}};
  TempTree tree;  // no config.cfg: only the run's value counts
  tree.use_as_datadir();
  for (const Case &c : cases) {
    cSettings::clearoverrides();
    if (c.value != nullptr) cSettings::override("SCALE", c.value);
    EXPECT_EQ(cSettings::number(Setting::kScale), c.scale) << (c.value ? c.value : "(missing)");
  }
  cSettings::clearoverrides();
}

TEST(VideoScale, OptionsOfferOnlyWindowsThatFitAndFitWhereWholeScalesLeaveAThirdEmpty) {
  constexpr int kFit = cVideo::kFitScale;
  struct Case {
    int w, h;
    bool fitdrawn;
    std::vector<int> offered;
  };
  const Case cases[] = {
      {1920, 1200, true, {0, 1, 2}},  // 1920x1440 would lose its bottom rows
      {3840, 2160, true, {0, 1, 2, 3, 4}}, {1920, 1080, true, {0, 1, 2}},
      {2560, 1440, true, {0, 1, 2}},  // 960 of 1440: exactly a third empty
      {1280, 800, true, {0, 1, kFit}},     {1366, 768, true, {0, 1, kFit}},
      {1280, 800, false, {0, 1}},  // a build that cannot draw it
      {1600, 900, true, {0, 1, kFit}},     {1024, 768, true, {0, 1, kFit}},
      {1280, 1024, true, {0, 1, kFit}},  // scale 2 is wider than the desktop
      {0, 0, true, {0, 1, 2, 3, 4}},     // an unknown desktop limits nothing
  };
  for (const Case &c : cases)
    EXPECT_EQ(cVideo::scalechoices(c.w, c.h, c.fitdrawn), c.offered) << c.w << "x" << c.h;
}

TEST(VideoScale, FitKeepsTheAspectCentredAndStepsDownFromTheNextWholeScale) {
  struct Case {
    int w, h;
    cVideo::sFit fit;
  };
  const Case cases[] = {
      {1280, 800, {107, 0, 1066, 800, 2}},  // a handheld: 1.67 times, from 2
      {1366, 768, {171, 0, 1024, 768, 2}},  // 1.6 times
      {1280, 960, {0, 0, 1280, 960, 0}},    // whole: sharp in one step
      {640, 480, {0, 0, 640, 480, 0}},      {3840, 2160, {480, 0, 2880, 2160, 5}},  // 4.5 times
      {1000, 1000, {0, 125, 1000, 750, 2}},  // taller than wide: bars above and below
      {600, 400, {33, 0, 533, 400, 1}},      // smaller than the picture: one smooth step
  };
  for (const Case &c : cases) {
    const cVideo::sFit f = cVideo::fitrect(c.w, c.h);
    EXPECT_EQ(std::vector<int>({f.x, f.y, f.w, f.h, f.upscale}),
              std::vector<int>({c.fit.x, c.fit.y, c.fit.w, c.fit.h, c.fit.upscale}))
        << c.w << "x" << c.h;
  }
}

// A surface the way a 24-bit X display's window is laid out; "bgr" and 15
// stand for the less common displays: blue in the high bits, and 5-5-5.
constexpr int kBgr32 = -32, k555 = 15;
SDL_Surface *target(int w, int h, int bpp) {
  switch (bpp) {
    case 24:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    case kBgr32:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF, 0xFF00, 0xFF0000, 0);
    case k555:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0x7C00, 0x03E0, 0x001F, 0);
    default:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  }
}

Uint32 pixelat(const SDL_Surface *s, int x, int y);

// What a game pixel becomes in `window`: SDL 1.2's own conversion (`sdl`,
// the frame blitted by SDL), which widens each channel by a plain shift. SDL 2
// widens by scaling instead; the seam keeps SDL 1.2's rule on both.
Uint32 reference(const SDL_Surface *sdl, const SDL_Surface *frame, const SDL_Surface *window, int x,
                 int y) {
#if SDL_MAJOR_VERSION >= 2
  (void)sdl;
  const Uint32 v = pixelat(frame, x, y);
  return SDL_MapRGB(window->format, static_cast<Uint8>((v >> 11) << 3),
                    static_cast<Uint8>(((v >> 5) & 0x3F) << 2),
                    static_cast<Uint8>((v & 0x1F) << 3));
#else
  (void)frame;
  (void)window;
  return pixelat(sdl, x, y);
#endif
}

Uint32 pixelat(const SDL_Surface *s, int x, int y) {
  const Uint8 *p =
      static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  std::memcpy(&v, p, s->format->BytesPerPixel);
  return v;
}

void setgame(SDL_Surface *game, int x, int y, Uint16 value) {
  std::memcpy(static_cast<Uint8 *>(game->pixels) + y * game->pitch + x * 2, &value, 2);
}

class VideoTest : public SdlVideoTest {
 protected:
  void TearDown() override {
    cKeyboard::delInstance();
    cVideo::delInstance();
    for (SDL_Surface *s : surfaces) SDL_FreeSurface(s);
  }
  SDL_Surface *keep(SDL_Surface *s) {
    surfaces.push_back(s);
    return s;
  }
  // The seam presenting into a fresh target, the picture at (x, y).
  cVideo *attached(int w, int h, int bpp, int scale, int x = 0, int y = 0) {
    cVideo *v = cVideo::getInstance();
    EXPECT_TRUE(v->attach(keep(target(w, h, bpp)), scale, x, y));
    return v;
  }
  std::vector<SDL_Surface *> surfaces;
};

std::string rects(const std::vector<SDL_Rect> &r) {
  std::string s;
  for (const SDL_Rect &q : r)
    s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + " " + std::to_string(q.w) + "x" +
         std::to_string(q.h) + ")";
  return s;
}

TEST_F(VideoTest, OnlyChangedTilesAreSentMergedIntoRuns) {
  struct Case {
    const char *what;
    int scale, x, y;
    std::vector<std::pair<int, int>> changed;  // game pixels
    std::string sent;
  };
  const Case cases[] = {
      {"unchanged", 1, 0, 0, {}, ""},
      {"one pixel", 1, 0, 0, {{100, 50}}, "(96,48 32x16)"},
      {"the last pixel", 1, 0, 0, {{639, 479}}, "(608,464 32x16)"},
      {"two tiles side by side", 1, 0, 0, {{31, 0}, {32, 0}}, "(0,0 64x16)"},
      {"two tiles apart", 1, 0, 0, {{0, 0}, {100, 0}}, "(0,0 32x16)(96,0 32x16)"},
      {"one pixel, scaled and centred", 2, 320, 120, {{100, 50}}, "(512,216 64x32)"},
  };
  for (const Case &c : cases) {
    cVideo *v = attached(kW * 3, kH * 3, 32, c.scale, c.x, c.y);
    v->present();  // the first frame goes whole
    ASSERT_EQ(v->lastupdate().size(), 1u);
    EXPECT_EQ(v->lastupdate()[0].w, kW * 3);
    for (const auto &[x, y] : c.changed) setgame(v->frame(), x, y, 0xFFFF);
    v->present();
    EXPECT_EQ(rects(v->lastupdate()), c.sent) << c.what;
    v->present();
    EXPECT_TRUE(v->lastupdate().empty()) << c.what << ": sent again";
    cVideo::delInstance();
  }
}

TEST_F(VideoTest, RedrawSendsTheWholeWindowOnce) {
  cVideo *v = attached(kW, kH, 32, 1);
  v->present();
  v->redraw();
  v->present();
  EXPECT_EQ(rects(v->lastupdate()), "(0,0 640x480)");
  v->present();
  EXPECT_TRUE(v->lastupdate().empty());
}

std::vector<size_t> g_hooksaw;  // runs already sent, as each present hook call saw them

TEST_F(VideoTest, PresentHookRunsOnceAFrameAfterTheFrameIsSent) {
  cVideo *v = attached(kW, kH, 32, 1);
  g_hooksaw.clear();
  cVideo::setpresenthook([] { g_hooksaw.push_back(cVideo::getInstance()->lastupdate().size()); });
  v->present();  // the whole window
  v->present();  // nothing changed
  setgame(v->frame(), 0, 0, 0xFFFF);
  v->present();  // one tile
  cVideo::setpresenthook(nullptr);
  v->present();
  EXPECT_EQ(g_hooksaw, (std::vector<size_t>{1, 0, 1}));
}

// Every 5-6-5 value once (307200 pixels hold all 65536 of them), converted by
// SDL_BlitSurface and by the seam at scales 1 to 3, into 32-, 24- and 16-bit
// windows of several layouts; the border around the scaled picture is black.
TEST_F(VideoTest, ConvertedPictureEqualsSdlsOwnConversion) {
  struct Case {
    int bpp, scale, x, y;
  };
  for (const Case &c : {Case{32, 1, 0, 0}, Case{24, 1, 0, 0}, Case{32, 2, 6, 4}, Case{24, 3, 2, 1},
                        Case{kBgr32, 1, 0, 0}, Case{k555, 1, 0, 0}}) {
    const int tw = kW * c.scale + 2 * c.x, th = kH * c.scale + 2 * c.y;
    SDL_Surface *window = keep(target(tw, th, c.bpp));
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 255, 255));
    cVideo *v = cVideo::getInstance();
    ASSERT_TRUE(v->attach(window, c.scale, c.x, c.y));
    for (int i = 0; i < kW * kH; ++i)
      setgame(v->frame(), i % kW, i / kW, static_cast<Uint16>(i * 7));  // 7 is odd: all values
    v->present();
    SDL_Surface *sdl = keep(target(kW, kH, c.bpp));
    ASSERT_EQ(SDL_BlitSurface(v->frame(), nullptr, sdl, nullptr), 0);
    int wrong = 0;
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        const int gx = (x - c.x) / c.scale, gy = (y - c.y) / c.scale;
        const bool inside = x >= c.x && y >= c.y && gx < kW && gy < kH;
        // The colour bits; SDL 2 fills the bits of no channel with ones.
        const Uint32 rgb = window->format->Rmask | window->format->Gmask | window->format->Bmask;
        const Uint32 want = inside ? reference(sdl, v->frame(), window, gx, gy) & rgb : 0;
        if ((pixelat(window, x, y) & rgb) != want && wrong++ < 5)
          ADD_FAILURE() << c.bpp << " bpp, scale " << c.scale << ": (" << x << "," << y << ") "
                        << std::hex << pixelat(window, x, y) << " want " << want;
      }
    EXPECT_EQ(wrong, 0) << c.bpp << " bpp, scale " << c.scale;
    cVideo::delInstance();
  }
}

TEST_F(VideoTest, MousePositionsMapBackToTheGamesPixels) {
  struct Case {
    const char *what;
    int w, h, scale, x, y;
  };
  const Case cases[] = {
      {"scale 1", kW, kH, 1, 0, 0},
      {"scale 2", kW * 2, kH * 2, 2, 0, 0},
      {"scale 3", kW * 3, kH * 3, 3, 0, 0},
      {"scale 4", kW * 4, kH * 4, 4, 0, 0},
      {"full screen 1920x1200", 1920, 1200, 2, 320, 120},
      {"full screen 1366x768", 1366, 768, 1, 363, 144},
  };
  const int points[][2] = {{0, 0}, {320, 160}, {639, 479}, {57, 400}};
  for (const Case &c : cases) {
    cVideo *v = attached(c.w, c.h, 32, c.scale, c.x, c.y);
    for (const auto &p : points) {
      // Every window pixel of a game pixel gives that game pixel.
      for (int dx : {0, c.scale - 1}) {
        int wx = 0, wy = 0;
        v->towindow(p[0], p[1], &wx, &wy);
        Input::mouseMove(wx + dx, wy + dx);
        cKeyboard::getInstance()->update();
        EXPECT_EQ(cKeyboard::getInstance()->getmousex(), p[0]) << c.what;
        EXPECT_EQ(cKeyboard::getInstance()->getmousey(), p[1]) << c.what;
      }
    }
    // On the black border the pointer stays at the picture's nearest edge.
    const int border[][4] = {{0, 0, 0, 0}, {c.w - 1, c.h - 1, kW - 1, kH - 1}, {c.w / 2, 0, -1, 0}};
    for (const auto &b : border) {
      int gx = 0, gy = 0;
      v->togame(b[0], b[1], &gx, &gy);
      if (b[2] >= 0) {
        EXPECT_EQ(gx, b[2]) << c.what;
      }
      EXPECT_EQ(gy, b[3]) << c.what;
    }
    cVideo::delInstance();
  }
}

// A picture in the game's format with a distinct value in every pixel.
SDL_Surface *picture(int w, int h) {
  SDL_Surface *p = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) setgame(p, x, y, static_cast<Uint16>(y * w + x + 1));
  return p;
}

// An opaque picture drawn by the seam's own copy leaves the game's surface as
// SDL_BlitSurface leaves a plain 16-bit surface, at every kind of clipping;
// other pictures and targets are left to SDL.
TEST_F(VideoTest, OpaquePicturesDrawAsSdlBlitsThem) {
  cVideo *v = attached(kW, kH, 32, 1);
  SDL_Surface *sdl =
      keep(SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 16, 0xF800, 0x07E0, 0x001F, 0));
  struct Case {
    const char *what;
    int w, h, x, y;
    SDL_Rect clip;  // of both targets; w 0: the whole surface
  };
  const Case cases[] = {
      {"the whole screen", kW, kH, 0, 0, {}},
      {"inside", 40, 30, 100, 200, {}},
      {"over the left and top edges", 40, 30, -10, -29, {}},
      {"over the right and bottom edges", 40, 30, kW - 3, kH - 1, {}},
      {"wholly outside", 40, 30, kW, 10, {}},
      {"within a clip rectangle", 200, 100, 50, 60, {70, 80, 30, 20}},
  };
  for (const Case &c : cases) {
    SDL_Surface *pic = keep(picture(c.w, c.h));
    for (SDL_Surface *s : {v->frame(), sdl}) {
      SDL_SetClipRect(s, nullptr);
      SDL_FillRect(s, nullptr, 0x1234);
      if (c.clip.w != 0) SDL_SetClipRect(s, &c.clip);
    }
    EXPECT_TRUE(cVideo::drawopaque(pic, v->frame(), c.x, c.y)) << c.what;
    SDL_Rect at{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
    SDL_BlitSurface(pic, nullptr, sdl, &at);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += pixelat(v->frame(), x, y) != pixelat(sdl, x, y);
    EXPECT_EQ(wrong, 0) << c.what;
  }
  SDL_SetClipRect(v->frame(), nullptr);

  SDL_Surface *keyed = keep(picture(8, 8));
#if SDL_MAJOR_VERSION >= 2
  SDL_SetColorKey(keyed, SDL_TRUE, 1);
#else
  SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, 1);
#endif
  EXPECT_FALSE(cVideo::drawopaque(keyed, v->frame(), 0, 0)) << "a colour key is SDL's";
  SDL_Surface *other = keep(target(8, 8, 32));
  EXPECT_FALSE(cVideo::drawopaque(other, v->frame(), 0, 0)) << "another format is SDL's";
  EXPECT_FALSE(cVideo::drawopaque(keep(picture(8, 8)), sdl, 0, 0)) << "only the game's surface";
  cVideo::delInstance();
  EXPECT_FALSE(cVideo::drawopaque(keep(picture(8, 8)), sdl, 0, 0)) << "no seam open";
}

// Only a bitmap that converting would merely copy is kept as loaded: the
// frame's own 5-6-5 layout, with the seam open or with the window as the frame.
TEST_F(VideoTest, OnlyPicturesInTheFramesFormatSkipTheirConversion) {
  struct Case {
    const char *what;
    int bpp;
    Uint32 r, g, b;
    bool same;
  };
  const Case cases[] = {
      {"5-6-5", 16, 0xF800, 0x07E0, 0x001F, true},
      {"5-5-5", 16, 0x7C00, 0x03E0, 0x001F, false},
      {"5-6-5 with blue high", 16, 0x001F, 0x07E0, 0xF800, false},
      {"24 bits", 24, 0xFF0000, 0xFF00, 0xFF, false},
      {"32 bits", 32, 0xFF0000, 0xFF00, 0xFF, false},
      {"palette", 8, 0, 0, 0, false},
  };
  attached(kW, kH, 32, 1);
  for (bool seam : {true, false}) {
    if (!seam) cVideo::delInstance();
    for (const Case &c : cases) {
      SDL_Surface *pic = keep(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, c.bpp, c.r, c.g, c.b, 0));
      EXPECT_EQ(cVideo::inpictureformat(pic), c.same) << c.what << (seam ? ", seam" : ", window");
    }
  }
  EXPECT_FALSE(cVideo::inpictureformat(nullptr));
}

void pushkey(bool down, int key, int mod) {
  sInputEvent e;
  e.type = down ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
  e.key = key;
  e.mod = mod;
  cEvents::push(e);
}

// On the dummy driver the window is the game's surface at the game's mode,
// and a switch keeps that mode with the full-screen flag changed.
TEST_F(VideoTest, F11AndAltReturnSwitchFullScreenAndNeverReachTheGame) {
  cVideo *v = cVideo::getInstance();
  ASSERT_TRUE(v->open(false, 0));
#if SDL_MAJOR_VERSION < 2
  EXPECT_EQ(v->frame(), v->window());
  EXPECT_EQ(v->frame()->flags & SDL_FULLSCREEN, 0u);
#endif
  EXPECT_EQ(v->frame()->w, kW);
  EXPECT_EQ(v->frame()->format->BitsPerPixel, 16);
  EXPECT_FALSE(v->getfullscreen());
  cKeyboard *keys = cKeyboard::getInstance();
  struct Step {
    int key;
    int mod;
    bool fullscreen;
  };
  for (const Step &s : {Step{kKeyF11, kModNone, true}, Step{kKeyReturn, kModLAlt, false},
                        Step{kKeyReturn, kModRAlt, true}, Step{kKeyF11, kModNone, false}}) {
    pushkey(true, s.key, s.mod);
    pushkey(false, s.key, s.mod);
    keys->update();
    EXPECT_EQ(v->getfullscreen(), s.fullscreen);
#if SDL_MAJOR_VERSION < 2
    EXPECT_EQ((v->frame()->flags & SDL_FULLSCREEN) != 0, s.fullscreen);
#endif
    EXPECT_FALSE(keys->getkey(s.key).has_value()) << cKeyboard::keyname(s.key);
    EXPECT_STREQ(keys->getlastkey(), "");
  }
  // Return alone is the game's.
  pushkey(true, kKeyReturn, kModNone);
  keys->update();
  EXPECT_TRUE(keys->keypressed(kKeyReturn));
  EXPECT_FALSE(v->getfullscreen());
}

}  // namespace
