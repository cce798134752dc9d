// Pictures read ahead on a thread: each handed over once, to the sprite that
// loads its path, with the sprite's message and picture as a plain load gives.
#include <gtest/gtest.h>

#include <string>

#include "media/cBitmapPreload.h"
#include "media/cSprite.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {

class BitmapPreload : public SdlVideoTest {
 protected:
  void TearDown() override { cBitmapPreload::finish(); }
  TempTree tree;
};

TEST_F(BitmapPreload, EachPathIsHandedOverOnceOrNotAtAll) {
  tree.bitmap("a.bmp", 30, 20);
  tree.bitmap("b.bmp", 7, 9);
  tree.write("text.bmp", "no bitmap");
  cBitmapPreload::start(
      {tree.path("a.bmp"), tree.path("missing.bmp"), tree.path("text.bmp"), tree.path("b.bmp")});
  struct Case {
    const char *file;
    int w;  // 0: nothing handed over
  };
  const Case cases[] = {
      {"a.bmp", 30},      {"a.bmp", 0},                       // taken already
      {"missing.bmp", 0}, {"text.bmp", 0}, {"other.bmp", 0},  // not asked for
      {"b.bmp", 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    SDL_Surface *picture = cBitmapPreload::take(tree.path(c.file));
    EXPECT_EQ(picture != nullptr ? picture->w : 0, c.w);
    if (picture != nullptr) SDL_FreeSurface(picture);
  }
  // A new start lets go of what the last one read, taken or not.
  cBitmapPreload::start({tree.path("a.bmp")});
  cBitmapPreload::finish();
  EXPECT_EQ(cBitmapPreload::take(tree.path("a.bmp")), nullptr);
}

TEST_F(BitmapPreload, SpritesLoadTheReadPictureWithTheirMessages) {
  tree.bitmap("red.bmp", 10, 10, 255, 0, 0);
  cBitmapPreload::start({tree.path("red.bmp"), tree.path("missing.bmp")});
  cSprite first, second, missing;
  const std::string out = stdoutOf([&] {
    EXPECT_TRUE(first.loadBMP(tree.path("red.bmp")));
    EXPECT_TRUE(second.loadBMP(tree.path("red.bmp")));  // from the file: the first took it
    EXPECT_FALSE(missing.loadBMP(tree.path("missing.bmp")));
  });
  EXPECT_EQ(out, "loaded sprite " + tree.path("red.bmp") + "\nloaded sprite " +
                     tree.path("red.bmp") + "\nfailed to load sprite " + tree.path("missing.bmp") +
                     "\n");
  for (cSprite *sprite : {&first, &second}) {
    video.clear();
    sprite->render(video.screen(), 0, 0);
    EXPECT_EQ(video.pixel(9, 9), video.mapped(255, 0, 0));
    EXPECT_EQ(video.pixel(10, 10), video.mapped(0, 0, 0));
  }
}

}  // namespace
