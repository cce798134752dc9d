// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "media/cSpriteAnim.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {

// Checks the timing of cAnim on a fake clock, then the loading and drawing of the frame sets that
// cAnim picks from. The clock has to be set before playback() is called, because its rewind()
// starts the wait for the next frame at the current time. The set tests write list files and
// bitmaps into a temporary tree, load them through cSpriteAnim, and compare the printed lines, the
// sizes and the pixels. A cAnim holds only the frame number, which the set looks up when it is
// measured or drawn.
cAnim playback(int frames, long delay, bool looped) {
  cAnim anim;
  anim.setMaxNum(frames);
  anim.setDelay(delay);
  anim.setLooped(looped);
  anim.rewind();
  return anim;
}

TEST(AnimTiming, LoopingThreeFramesEveryTenMilliseconds) {
  FakeClock::set(0);
  cAnim anim = playback(3, 100, true);
  struct Expect {
    Uint32 at;
    int frame;
  };
  // The times come in pairs around each change: at 90 ms frame 0 still shows, at 100 ms frame 1
  // does. At 300 ms the third change wraps back to 0.
  const Expect expected[] = {{90, 0}, {100, 1}, {190, 1}, {200, 2}, {290, 2}, {300, 0}, {400, 1}};
  size_t next = 0;
  for (Uint32 t = 10; t <= 400; t += 10) {
    FakeClock::set(t);
    anim.update();
    if (next < std::size(expected) && expected[next].at == t) {
      EXPECT_EQ(anim.getAct(), expected[next].frame) << "at " << t << " ms";
      ++next;
    }
  }
  // An entry whose time is no multiple of 10 would never be met and would block those after it, so
  // this makes sure that every entry was checked.
  EXPECT_EQ(next, std::size(expected));
}

TEST(AnimTiming, WithoutLoopStaysOnTheLastFrame) {
  FakeClock::set(0);
  cAnim anim = playback(3, 100, false);
  for (Uint32 t = 10; t <= 1000; t += 10) {
    FakeClock::set(t);
    anim.update();
    // Frame 2 is due after two delays of 100 ms. From there on every update has to leave it alone.
    if (t >= 200) {
      ASSERT_EQ(anim.getAct(), 2) << "at " << t << " ms";
    }
  }
}

TEST(AnimTiming, AtMostOneFramePerUpdate) {
  FakeClock::set(0);
  cAnim anim = playback(3, 100, true);
  // Each step of 250 ms spans two whole delays, yet the frame moves by one. Counting the time
  // missed would give 2 after the first update, not 1.
  const int expected[] = {1, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    FakeClock::advance(250);
    anim.update();
    EXPECT_EQ(anim.getAct(), expected[i]) << "update " << i;
  }
}

TEST(AnimTiming, RewindRestartsTheWait) {
  FakeClock::set(0);
  cAnim anim = playback(4, 100, false);
  FakeClock::set(150);
  anim.update();
  ASSERT_EQ(anim.getAct(), 1);
  FakeClock::set(220);
  anim.rewind();
  EXPECT_EQ(anim.getAct(), 0);
  FakeClock::set(300);
  // 150 ms have passed since the last frame change but only 80 since the rewind, so the frame
  // stays.
  anim.update();
  EXPECT_EQ(anim.getAct(), 0);
  FakeClock::set(320);
  // 320 - 220 is exactly the delay of 100 ms, which is already enough to move on.
  anim.update();
  EXPECT_EQ(anim.getAct(), 1);
}

class SpriteAnimTest : public SdlVideoTest {
 protected:
  std::string loadout(cSpriteAnim &set, const std::string &file, bool &ok) {
    return stdoutOf([&] { ok = set.load(tree.path(file)); });
  }
  TempTree tree;
};

TEST_F(SpriteAnimTest, WordsAcrossLinesAreFramesInOrder) {
  tree.bitmap("a.bmp", 10, 11);
  tree.bitmap("b.bmp", 20, 21);
  tree.bitmap("c.bmp", 30, 31);
  const std::string a = tree.path("a.bmp"), b = tree.path("b.bmp"), c = tree.path("c.bmp");
  // Blanks, tabs and empty lines all just separate words, so this is a list of three frames.
  tree.write("ani.txt", "\n  " + a + "\t" + b + "\n\n\n   " + c + "  \n\n");
  cSpriteAnim set;
  bool ok = false;
  const std::string p = tree.path("ani.txt");
  // The count is printed before the first sprite, so the whole list is read before any picture is
  // loaded.
  EXPECT_EQ(loadout(set, "ani.txt", ok),
            "loading anim file:" + p + "\nanim file contains 3 animations :" + p +
                "\nloaded sprite " + a + "\nloaded sprite " + b + "\nloaded sprite " + c +
                "\nloaded succesfully anim file :" + p + "\n");
  ASSERT_TRUE(ok);
  EXPECT_EQ(set.getMaxNum(), 3);
  cAnim anim;
  for (int i = 0; i < 3; ++i) {
    anim.setAct(i);
    // Each bitmap has its own size and is one pixel higher than wide, so a wrong order or swapped
    // sides would show: frame 1 has to be 20 by 21.
    EXPECT_EQ(set.getwidth(&anim), 10 * (i + 1));
    EXPECT_EQ(set.getheight(&anim), 10 * (i + 1) + 1);
  }
  EXPECT_EQ(set.getwidth(nullptr), -1);
  EXPECT_EQ(set.getheight(nullptr), -1);
}

TEST_F(SpriteAnimTest, InstalledPathsFollowTheDataDirectory) {
  tree.bitmap("gfx/exp/1.bmp", 5, 5);
  // The list names the installed path, but the bitmap exists only in the test's tree. Loading
  // works only if the installed prefix is replaced by the data directory.
  tree.write("gfx/exp/exp.txt", std::string(VANTORIX_INSTALL_DATADIR) + "gfx/exp/1.bmp\n");
  tree.use_as_datadir();
  cSpriteAnim set;
  bool ok = false;
  const std::string out = loadout(set, "gfx/exp/exp.txt", ok);
  EXPECT_TRUE(ok) << out;
  EXPECT_NE(out.find("loaded sprite " + tree.path("gfx/exp/1.bmp") + "\n"), std::string::npos)
      << out;
}

TEST_F(SpriteAnimTest, FileWithoutWordsIsRefused) {
  for (const char *content : {"", " \n\t\n  \n"}) {
    tree.write("ani.txt", content);
    cSpriteAnim set;
    bool ok = true;
    const std::string p = tree.path("ani.txt");
    EXPECT_EQ(loadout(set, "ani.txt", ok),
              "loading anim file:" + p + "\nanim file doesn't contain any animations: " + p + "\n");
    EXPECT_FALSE(ok);
  }
}

TEST_F(SpriteAnimTest, MissingFileAndMissingFrame) {
  cSpriteAnim set;
  bool ok = true;
  EXPECT_EQ(loadout(set, "none.txt", ok),
            "failed to load anim file:" + tree.path("none.txt") + "\n");
  EXPECT_FALSE(ok);

  tree.bitmap("a.bmp", 4, 4);
  const std::string a = tree.path("a.bmp"), gone = tree.path("gone.bmp"), p = tree.path("ani.txt");
  // The missing frame is the second of three. Loading stops there, so no line follows for the
  // third, although that file exists.
  tree.write("ani.txt", a + " " + gone + " " + a + "\n");
  cSpriteAnim half;
  EXPECT_EQ(loadout(half, "ani.txt", ok), "loading anim file:" + p +
                                              "\nanim file contains 3 animations :" + p +
                                              "\nloaded sprite " + a + "\nfailed to load sprite " +
                                              gone + "\nfailed to load anim file:" + p + "\n");
  EXPECT_FALSE(ok);
}

TEST_F(SpriteAnimTest, RendersOnlyFramesInsideTheSet) {
  tree.bitmap("r.bmp", 8, 8, 255, 0, 0);
  tree.bitmap("g.bmp", 8, 8, 0, 255, 0);
  // The last word has no newline after it and still counts as a frame, as the green pixel below
  // shows.
  tree.write("ani.txt", tree.path("r.bmp") + " " + tree.path("g.bmp"));
  cSpriteAnim set;
  ASSERT_TRUE(set.load(tree.path("ani.txt")));
  cAnim anim;
  video.clear();
  anim.setAct(1);
  set.render(video.screen(), &anim, 100, 100);
  EXPECT_EQ(video.pixel(104, 104), video.mapped(0, 255, 0));
  // With two frames, 2 is the first number past the end and -1 lies just before the start. Neither
  // may draw, so the cleared black stays.
  for (int outside : {2, -1}) {
    video.clear();
    anim.setAct(outside);
    set.render(video.screen(), &anim, 100, 100);
    EXPECT_EQ(video.pixel(104, 104), video.mapped(0, 0, 0)) << outside;
  }
  // Colour key reaches every frame.
  tree.bitmap("k.bmp", 8, 8, 0, 0, 0);
  tree.write("keyed.txt", tree.path("k.bmp") + " " + tree.path("k.bmp"));
  cSpriteAnim keyed;
  ASSERT_TRUE(keyed.load(tree.path("keyed.txt")));
  keyed.setColorKey(0, 0, 0);
  // On white, a black frame that missed the key would show at once.
  video.clear(255, 255, 255);
  for (int i = 0; i < 2; ++i) {
    anim.setAct(i);
    keyed.render(video.screen(), &anim, 10, 10);
    EXPECT_EQ(video.pixel(12, 12), video.mapped(255, 255, 255)) << i;
  }
}

}  // namespace
