// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL 2 window on SDL's offscreen driver, which keeps windows' sizes and
// places without a display: where the window goes back after full screen,
// and how SCALE=FIT lays the picture out in a resized window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/cVideo.h"

#if SDL_MAJOR_VERSION >= 2
namespace {

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    cVideo::prepare();
  }
  void TearDown() override {
    cVideo::delInstance();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static SDL_Window *window() { return SDL_GetWindowFromID(1); }
  static void place(int x, int y) { SDL_SetWindowPosition(window(), x, y); }
  static std::vector<int> where() {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window(), &x, &y);
    SDL_GetWindowSize(window(), &w, &h);
    return {x, y, w, h};
  }
};

TEST_F(Window, LeavingFullScreenPutsTheWindowBackAtItsSizeAndCentre) {
  cVideo *video = cVideo::getInstance();
  ASSERT_TRUE(video->open(false, 1));
  place(700, 500);
  ASSERT_TRUE(video->togglefullscreen());
  EXPECT_NE(where(), std::vector<int>({700, 500, 640, 480}));
  ASSERT_TRUE(video->togglefullscreen());
  EXPECT_EQ(where(), std::vector<int>({700, 500, 640, 480}));
  // A new scale keeps the window's centre (1020, 740) where the player left it.
  ASSERT_TRUE(video->setscale(2));
  EXPECT_EQ(where(), std::vector<int>({380, 260, 1280, 960}));
}

TEST_F(Window, FitFillsAResizedWindowInTheAspectAndTheMouseFollowsIt) {
  cVideo *video = cVideo::getInstance();
  ASSERT_TRUE(video->open(false, cVideo::kFitScale));
  EXPECT_TRUE(SDL_GetWindowFlags(window()) & SDL_WINDOW_RESIZABLE);
  SDL_SetWindowSize(window(), 1280, 800);
  video->redraw();
  video->present();
  EXPECT_EQ(video->getpicturewidth(), 1066);
  EXPECT_EQ(video->getpictureheight(), 800);
  struct Case {
    int wx, wy, gx, gy;
  };
  const Case cases[] = {{640, 400, 320, 240},
                        {107, 0, 0, 0},
                        {0, 799, 0, 479},
                        {1172, 799, 639, 479},
                        {1279, 0, 639, 0}};
  for (const Case &c : cases) {
    int gx = -1, gy = -1;
    video->togame(c.wx, c.wy, &gx, &gy);
    EXPECT_EQ(std::vector<int>({gx, gy}), std::vector<int>({c.gx, c.gy})) << c.wx << "," << c.wy;
  }
}

}  // namespace
#endif
