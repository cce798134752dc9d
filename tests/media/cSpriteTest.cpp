// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "media/cSprite.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"
#include "tests/media/Bitmap16.h"

namespace {

// Loads bitmaps from a temporary tree into cSprite and checks the sizes, the printed lines and the
// pixels that reach the screen. Most drawing tests clear the screen first and then read single
// pixels at the edges of the picture, so that a shift by one would show. Expected colours pass
// through the screen's format too, since a 16-bit screen can't hold every 24-bit colour.
class SpriteTest : public SdlVideoTest {
 protected:
  TempTree tree;
};

TEST_F(SpriteTest, MissingFileFailsWithItsPath) {
  cSprite sprite;
  const std::string path = tree.path("nothere.bmp");
  bool ok = true;
  EXPECT_EQ(stdoutOf([&] { ok = sprite.loadBMP(path); }), "failed to load sprite " + path + "\n");
  EXPECT_FALSE(ok);
  // A failed load leaves the sprite without a picture, which counts as width 0.
  EXPECT_EQ(sprite.getwidth(), 0);
  // Drawing an empty sprite is harmless.
  sprite.render(video.screen(), 0, 0);
}

TEST_F(SpriteTest, NotABitmapFails) {
  tree.write("text.bmp", "just some text, no bitmap");
  cSprite sprite;
  EXPECT_FALSE(sprite.loadBMP(tree.path("text.bmp")));
}

TEST_F(SpriteTest, LoadsConvertedToTheScreenFormat) {
  tree.bitmap("a.bmp", 30, 20);
  cSprite sprite;
  bool ok = false;
  EXPECT_EQ(stdoutOf([&] { ok = sprite.loadBMP(tree.path("a.bmp")); }),
            "loaded sprite " + tree.path("a.bmp") + "\n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(sprite.getwidth(), 30);
  EXPECT_EQ(sprite.getheight(), 20);
  // Loading again replaces the picture.
  tree.bitmap("b.bmp", 7, 9);
  ASSERT_TRUE(sprite.loadBMP(tree.path("b.bmp")));
  EXPECT_EQ(sprite.getwidth(), 7);
  EXPECT_EQ(sprite.getheight(), 9);
}

// A bitmap in the screen's own format is mapped or taken as loaded; any other
// is converted, and either way the screen shows the file's colour.
TEST_F(SpriteTest, EveryStoredFormatShowsItsColour) {
  tree.bitmap("rgb24.bmp", 8, 6, 200, 100, 50);
  tree.write("rgb565.bmp", bitmap16({8, 6, {0x1234}}));
  tree.write("rgb565up.bmp", bitmap16({8, 6, {0x1234}, 0xF800, 0x07E0, 0x001F, false}));
  // With these masks 0x7C1F is full red, no green and full blue. Five bits full are 31, and 31 * 8
  // gives the 248 expected below.
  tree.write("rgb555.bmp", bitmap16({8, 6, {0x7C1F}, 0x7C00, 0x03E0, 0x001F}));
  SDL_Color in565{};
  // Read as 5-6-5 bits, 0x1234 is red 2, green 17 and blue 20. SDL widens these to 8 bits itself,
  // so the test needs no rounding of its own.
  SDL_GetRGB(0x1234, video.screen()->format, &in565.r, &in565.g, &in565.b);
  const struct {
    const char *file;
    SDL_Color shown;
  } cases[] = {
      {"rgb24.bmp", video.mapped(200, 100, 50)},
      {"rgb565.bmp", in565},
      {"rgb565up.bmp", in565},
      {"rgb555.bmp", video.mapped(248, 0, 248)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    cSprite sprite;
    ASSERT_TRUE(sprite.loadBMP(tree.path(c.file)));
    EXPECT_EQ(sprite.getwidth(), 8);
    video.clear();
    sprite.render(video.screen(), 10, 20);
    EXPECT_EQ(video.pixel(10, 20), c.shown);
    // Drawn at (10, 20), the 8 by 6 picture covers x 10 to 17 and y 20 to 25. This is its last
    // pixel, and the one to the right of it must stay black.
    EXPECT_EQ(video.pixel(17, 25), c.shown);
    EXPECT_EQ(video.pixel(18, 25), video.mapped(0, 0, 0));
  }
}

TEST_F(SpriteTest, DrawnPartlyOffScreenIsClipped) {
  tree.bitmap("a.bmp", 100, 100, 255, 0, 0);
  cSprite sprite;
  ASSERT_TRUE(sprite.loadBMP(tree.path("a.bmp")));
  video.clear();
  // The right lower quarter remains, so screen pixels 0 to 49 are red both ways and 50 is the
  // first one outside.
  sprite.render(video.screen(), -50, -50);
  const SDL_Color red = video.mapped(255, 0, 0), black = video.mapped(0, 0, 0);
  EXPECT_EQ(video.pixel(0, 0), red);
  EXPECT_EQ(video.pixel(49, 49), red);
  EXPECT_EQ(video.pixel(50, 10), black);
  EXPECT_EQ(video.pixel(10, 50), black);
  // Wholly outside draws nothing.
  video.clear();
  // x 700 is beyond the right edge, and 100 rows from y -200 end above the top.
  sprite.render(video.screen(), 700, -200);
  EXPECT_EQ(video.pixel(639, 0), black);
}

TEST_F(SpriteTest, BlackColourKeyLeavesTheScreen) {
  tree.bitmap("black.bmp", 10, 10, 0, 0, 0);
  tree.bitmap("blue.bmp", 10, 10, 0, 0, 255);
  cSprite black, blue;
  ASSERT_TRUE(black.loadBMP(tree.path("black.bmp")));
  ASSERT_TRUE(blue.loadBMP(tree.path("blue.bmp")));
  black.setColorKey(0, 0, 0);
  blue.setColorKey(0, 0, 0);
  // On a white screen a skipped black pixel can be told from a drawn one.
  video.clear(255, 255, 255);
  black.render(video.screen(), 0, 0);
  blue.render(video.screen(), 20, 0);
  EXPECT_EQ(video.pixel(5, 5), video.mapped(255, 255, 255));
  EXPECT_EQ(video.pixel(25, 5), video.mapped(0, 0, 255));
  // Without the key black is drawn.
  cSprite plain;
  ASSERT_TRUE(plain.loadBMP(tree.path("black.bmp")));
  // Drawn over the spot that stayed white before, so only the key can have made the difference.
  plain.render(video.screen(), 0, 0);
  EXPECT_EQ(video.pixel(5, 5), video.mapped(0, 0, 0));
}

TEST_F(SpriteTest, MovedSpriteKeepsThePicture) {
  tree.bitmap("a.bmp", 12, 4);
  cSprite a;
  ASSERT_TRUE(a.loadBMP(tree.path("a.bmp")));
  cSprite b = std::move(a);
  EXPECT_EQ(b.getwidth(), 12);
  // The picture has to leave the source, or two sprites would hold the same one.
  EXPECT_EQ(a.getwidth(), 0);  // NOLINT(*-use-after-move,*-cplusplus.Move): the source is empty
}

}  // namespace
