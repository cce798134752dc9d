// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "media/cFont.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/StartupTree.h"
#include "tests/harness/TempTree.h"

namespace {

// Checks the shared font object by drawing on a 640x480 test screen and counting the pixels that
// come out in an expected colour, and by capturing the lines that init and load print. The
// FontTest fixture opens the font at size 14 on a black screen before each of its tests and
// deletes the instance afterwards, so a colour set in one test is not meant to reach the next. The
// FontStart tests do the start-up themselves, because its messages and failures are what they
// check.
const char *const kFontFile = kTestFont;

class FontTest : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    // SDL_ttf has to be initialised before a font can be opened. If either assertion fails, gtest
    // skips the test body.
    ASSERT_TRUE(cFont::initttf());
    ASSERT_TRUE(font()->load(kFontFile, 14));
    video.clear();
  }
  void TearDown() override { cFont::delInstance(); }
  static cFont *font() { return cFont::getInstance(); }

  // Pixels of colour `c` inside and outside the rectangle [x0, x1) x [y0, y1).
  std::pair<int, int> count(SDL_Color c, int x0, int y0, int x1, int y1) const {
    int in = 0, out = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // Only exact matches count: a pixel in a mixed shade of the colour lands in neither
        // number.
        if (!(video.pixel(x, y) == c)) continue;
        // The right and bottom edges are exclusive, so text 20 wide printed at x = 100 owns
        // columns 100 to 119.
        const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        (inside ? in : out)++;
      }
    }
    return {in, out};
  }
};

TEST(FontStart, MessagesOfInitAndLoad) {
  SdlVideo video;
  ASSERT_TRUE(video.ok());
  EXPECT_EQ(stdoutOf([] { EXPECT_TRUE(cFont::initttf()); }), "initialized TTF\n");
  bool ok = true;
  EXPECT_EQ(stdoutOf([&] { ok = cFont::getInstance()->load("/nonexistent/arial.ttf", 14); }),
            "failed to load font /nonexistent/arial.ttf with size 14\n");
  EXPECT_FALSE(ok);
  // The load that failed just before must leave the instance able to open a good file.
  EXPECT_EQ(stdoutOf([&] { ok = cFont::getInstance()->load(kFontFile, 14); }),
            std::string("loaded succesfully font ") + kFontFile + " with size 14\n");
  EXPECT_TRUE(ok);
  cFont::delInstance();
}

// A font that opens but cannot draw, or is no regular file, fails its load
// with the font message instead of leaving every text blank.
TEST(FontStart, UnusableFontFilesFailTheLoad) {
  SdlVideo sdl;
  ASSERT_TRUE(sdl.ok());
  ASSERT_TRUE(stdoutOf([] { cFont::initttf(); }) != "");
  std::ifstream in(kFontFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the cuts below real ones: substr(0, 200) of a shorter file would hand back the whole
  // font.
  ASSERT_GT(bytes.size(), 1000u);
  struct Case {
    const char *what;
    std::function<void(const TempTree &)> make;
  };
  // The FIFO has no writer, so a load that opened it in the ordinary blocking way would hang the
  // test instead of failing.
  const Case cases[] = {
      {"cut in half",
       [&](const TempTree &t) { t.write("arial.ttf", bytes.substr(0, bytes.size() / 2)); }},
      {"cut to its header", [&](const TempTree &t) { t.write("arial.ttf", bytes.substr(0, 200)); }},
      {"FIFO", [](const TempTree &t) { mkfifo(t.path("arial.ttf").c_str(), 0644); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case, since all three put their file at the same name.
    TempTree tree;
    c.make(tree);
    const std::string path = tree.path("arial.ttf");
    bool ok = true;
    EXPECT_EQ(stdoutOf([&] { ok = cFont::getInstance()->load(path, 14); }),
              "failed to load font " + path + " with size 14\n");
    EXPECT_FALSE(ok);
  }
  cFont::delInstance();
}

TEST_F(FontTest, PrintsTheFormattedTextInTheColour) {
  font()->setcolor(0, 255, 0);
  int w = 0, h = 0;
  // A second handle at the fixture's size measures the box "90" should fill; no green pixel may
  // fall outside it.
  TTF_Font *probe = TTF_OpenFont(kFontFile, 14);
  ASSERT_NE(probe, nullptr);
  TTF_SizeText(probe, "90", &w, &h);
  TTF_CloseFont(probe);
  font()->print(video.screen(), 100, 50, "%i", 90);
  const auto [in, out] = count(video.mapped(0, 255, 0), 100, 50, 100 + w, 50 + h);
  EXPECT_GT(in, 10);
  EXPECT_EQ(out, 0);
  // The same text unformatted covers exactly the same pixels.
  video.clear();
  font()->print(video.screen(), 100, 50, "90");
  EXPECT_EQ(count(video.mapped(0, 255, 0), 100, 50, 100 + w, 50 + h).first, in);
}

TEST_F(FontTest, ColourKeepsTheLowEightBitsAndIsShared) {
  font()->setcolor(300, 0, 0);
  font()->print(video.screen(), 10, 10, "HHH");
  // 300 is 256 + 44, so the red that reaches the screen is 44.
  EXPECT_GT(count(video.mapped(44, 0, 0), 10, 10, 60, 40).first, 10);
  // A caller that sets no colour prints in the one left behind.
  font()->print(video.screen(), 10, 200, "HHH");
  EXPECT_GT(count(video.mapped(44, 0, 0), 10, 200, 60, 230).first, 10);
}

TEST_F(FontTest, EmptyTextDrawsAndReportsNothing) {
  EXPECT_EQ(stdoutOf([&] { font()->print(video.screen(), 10, 10, "%s", ""); }), "");
  // Every one of the 307200 pixels is still black, so nothing was drawn.
  EXPECT_EQ(count(video.mapped(0, 0, 0), 0, 0, 640, 480).first, 640 * 480);
}

TEST_F(FontTest, ShadedTextSitsOnTheShaderBox) {
  font()->setcolor(255, 255, 255);
  font()->setshader(0, 0, 255);
  font()->print_shaded(video.screen(), 200, 200, "%s", "box");
  EXPECT_EQ(video.pixel(200, 200), video.mapped(0, 0, 255));
  EXPECT_GT(count(video.mapped(255, 255, 255), 200, 200, 260, 230).first, 10);
}

TEST_F(FontTest, TextLongerThanTheBufferIsCutNotOverrun) {
  // Longer than the 1024-character buffer; the text starts on screen and runs
  // off its right edge.
  const std::string longtext(5000, 'W');
  font()->setcolor(255, 255, 0);
  // Formats to 10000 characters here and to 5000 in the shaded call.
  font()->print(video.screen(), 0, 0, "%s%s", longtext.c_str(), longtext.c_str());
  font()->print_shaded(video.screen(), 0, 100, "%s", longtext.c_str());
  EXPECT_GT(count(video.mapped(255, 255, 0), 0, 0, 640, 30).first, 100);
  // Both buffers still hold a working text afterwards.
  video.clear();
  font()->print(video.screen(), 0, 300, "ok");
  EXPECT_GT(count(video.mapped(255, 255, 0), 0, 300, 40, 330).first, 5);
}

}  // namespace
