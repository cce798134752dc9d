// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/cUtil.h"
#include "frontend/cCredits.h"
#include "media/cFont.h"
#include "media/cSound.h"
#include "tests/frontend/FrontendProbe.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {
// Tests how the credits file is cut into lines, scrolled and drawn, using a fake clock and the
// probe's recorded texts. Each test writes its own credits file into a temporary data folder and
// loads it through the cCredits singleton. Time moves only through frame(), which advances the
// clock, lets cUtil read it and then updates the roll. The singletons are deleted after each test,
// so the next one starts with fresh objects.
class Credits : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    tree.use_as_datadir();
    ASSERT_TRUE(Probe::startMedia(tree));
    FakeClock::set(1000);
    // Takes 1000 ms as the starting time, so the first frame measures only its own milliseconds.
    cUtil::getInstance()->updatetime();
  }
  void TearDown() override {
    cCredits::delInstance();
    cUtil::delInstance();
    cSound::delInstance();
    cFont::delInstance();
  }

  cCredits *loaded(const std::string &content) {
    tree.write("credits", content);
    cCredits *credits = cCredits::getInstance();
    // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(credits->load());
    return credits;
  }

  // One credits frame of `ms` milliseconds.
  void frame(Uint32 ms) {
    FakeClock::advance(ms);
    cUtil::getInstance()->updatetime();
    cCredits::getInstance()->update();
  }

  TempTree tree;
};

// Seven file lines give eight pieces, because the 300 letters are split: 255 are read first, then
// 45 with the two line-end characters. Each loses two characters, leaving 253 and 45, so two
// letters vanish in the middle.
TEST_F(Credits, FileLinesBecomePiecesWithoutTheirLastTwoCharacters) {
  const std::string longline(300, 'w');
  cCredits *credits = loaded("Hello\r\n" + std::string("\r\n") + "X\r\n" + longline + "\r\n" +
                             "lf only\n" + "\n" + "last");
  const std::string expected[] = {
      "Hello",
      "",
      "X",
      std::string(253, 'w'),  // 255 characters read, two cut
      std::string(45, 'w'),   // the rest: 45 characters and the line end
      "lf onl",               // a lone line feed costs a visible character
      "\n",                   // a piece of one character is kept whole
      "la",                   // no line end at all: two characters lost
  };
  ASSERT_EQ(credits->getnumlines(), 8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(credits->getline(i), expected[i]) << i;
}

TEST_F(Credits, MissingOrEmptyFileFailsLoading) {
  CaptureStdout();
  EXPECT_FALSE(cCredits::getInstance()->load());
  EXPECT_EQ(GetCapturedStdout(), "hey....where's the credit file?\n");
  tree.write("credits", "");
  CaptureStdout();
  EXPECT_FALSE(cCredits::getInstance()->load());
  EXPECT_EQ(GetCapturedStdout(), "hmpf....no content in the credits file??\n");
  EXPECT_EQ(cCredits::getInstance()->getnumlines(), 0);
}

TEST_F(Credits, ScrollsWholePixelsPerFrame) {
  struct Case {
    Uint32 ms;
    int moved;
  };
  // The distances fit 55 pixels a second, rounded down: 18 ms gives 0.99 and moves nothing, 19 ms
  // gives 1.045 and moves one.
  const Case cases[] = {{0, 0}, {18, 0}, {19, 1}, {36, 1}, {37, 2}, {54, 2}, {55, 3}, {1000, 55}};
  cCredits *credits = loaded("a line\r\n");
  EXPECT_EQ(credits->getposy(), 480);
  for (const Case &c : cases) {
    // Each case starts from the same place, and no fraction is expected to carry over: 0.99 kept
    // from the 18 ms frame would make the 19 ms frame move two pixels.
    credits->setposy(480);
    frame(c.ms);
    EXPECT_EQ(credits->getposy(), 480 - c.moved) << c.ms << " ms";
  }
}

TEST_F(Credits, RollStartsAgainBelowTheScreenOnceItHasPassed) {
  std::string ten;
  for (int i = 0; i < 10; i++) ten += "line\r\n";
  cCredits *credits = loaded(ten);
  // One pixel short of the limit of -630. A 19 ms frame moves one pixel, so the first lands on the
  // limit and stays, and the second passes it and wraps to 480.
  credits->setposy(-629);
  frame(19);
  EXPECT_EQ(credits->getposy(), -630);  // not yet: the limit is -(15 * 10 + 480)
  frame(19);
  EXPECT_EQ(credits->getposy(), 480);
}

TEST_F(Credits, DrawsCentredLinesLiterallyInPaleBlue) {
  const std::string twenty(20, 'c'), wide(107, 'v');
  cCredits *credits =
      loaded(twenty + "\r\n" + "\r\n" + "X\r\n" + "100% %s %n done\r\n" + wide + "\r\n");
  credits->setposy(100);
  Probe::clearTexts();
  credits->render(video.screen());
  // An extra print after the roll shows whether render put the font colour back to white.
  cFont::getInstance()->print(video.screen(), 0, 0, "after");

  const auto &t = Probe::texts();
  ASSERT_EQ(t.size(), 4u);  // the empty and the one-character line are not drawn
  // The expected x is 320 less 3 pixels a character: 20 characters give 260, and 107 give -1, just
  // off the left edge. Lines are 15 pixels apart, and undrawn ones keep their place, so the fourth
  // line is at 100 + 3 * 15 = 145.
  EXPECT_EQ(std::make_tuple(t[0].text, t[0].x, t[0].y), std::make_tuple(twenty, 260, 100));
  EXPECT_EQ(std::make_tuple(t[1].text, t[1].x, t[1].y),
            std::make_tuple(std::string("100% %s %n done"), 320 - 3 * 15, 145));
  EXPECT_EQ(std::make_tuple(t[2].text, t[2].x, t[2].y), std::make_tuple(wide, -1, 160));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(std::make_tuple(t[i].r, t[i].g, t[i].b), std::make_tuple(205, 220, 245));
  }
  EXPECT_EQ(std::make_tuple(t[3].r, t[3].g, t[3].b), std::make_tuple(255, 255, 255));
}
}  // namespace
