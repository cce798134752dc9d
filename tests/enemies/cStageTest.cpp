// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {
// Writes small stage files into a temporary tree, loads them through cStage into the shared
// cEnemyMan, then checks the enemies placed, the text printed and the background drawn. Each check
// goes through load(), which captures and filters the output, and placed(), which reads the living
// slots back. Both managers are singletons whose state outlives a load, so a test that tries
// several files must reset them between cases.
struct Placed {
  int slot, x, y, type, powerup;
};

class StageTest : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(1000);
    // Stage 5 has no bitmap here, and the failure tests below depend on that.
    for (int b : {0, 3, 8})
      tree.bitmap("gfx/bgs/stage" + std::to_string(b) + ".bmp", 8, 8, 0, 0, 255);
    tree.use_as_datadir();
    // placed() dereferences every slot, so the slots must exist before a test reads them;
    // getenemy() gives null after destroy().
    cEnemyMan::getInstance()->create();
  }
  void TearDown() override {
    cStage::delInstance();
    cEnemyMan::delInstance();
  }

  // Loads `content` as a stage file; `out` gets what the loader printed.
  bool load(const std::string &content, std::string *out = nullptr) {
    // Each call overwrites the same file, so expected messages can be built from path().
    tree.write("lvl/stage1.lvl", content);
    testing::internal::CaptureStdout();
    const bool ok = cStage::getInstance()->load(path().c_str(), cEnemyMan::getInstance());
    // Text may still sit in the stdio buffer; flushing sends it into the capture before it is read
    // back.
    fflush(stdout);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out != nullptr) *out = stagelines(printed);
    return ok;
  }
  // The loader's own lines, without those of the sprite loader.
  static std::string stagelines(const std::string &printed) {
    std::string kept;
    size_t start = 0;
    while (start < printed.size()) {
      size_t end = printed.find('\n', start);
      // The line keeps its break, and a last line without one runs to the end of the text. For
      // "ab\ncd" the ends are 3 and 5, so start advances on every pass.
      end = end == std::string::npos ? printed.size() : end + 1;
      const std::string line = printed.substr(start, end - start);
      // Searching backwards from position 0 can match only at the start of the line. "failed to
      // load sprite" therefore stays in, as MissingFilesFail expects.
      if (line.rfind("loaded sprite ", 0) != 0) kept += line;
      start = end;
    }
    return kept;
  }
  std::string path() const { return tree.path("lvl/stage1.lvl"); }

  static std::vector<Placed> placed() {
    std::vector<Placed> v;
    for (int i = 0; i < kEnemySlots; ++i) {
      cEnemy *e = cEnemyMan::getInstance()->getenemy(i);
      if (e->getalive())
        v.push_back({i, e->getposx(), e->getposy(), e->getsprite(), e->getpowerup()});
    }
    return v;
  }

  static void expectplaced(const std::vector<Placed> &want, const std::string &label) {
    const std::vector<Placed> got = placed();
    // A size mismatch leaves this helper before got is indexed past its end, but the calling test
    // carries on.
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].slot, want[i].slot) << label << " #" << i;
      EXPECT_EQ(got[i].x, want[i].x) << label << " #" << i;
      EXPECT_EQ(got[i].y, want[i].y) << label << " #" << i;
      EXPECT_EQ(got[i].type, want[i].type) << label << " #" << i;
      EXPECT_EQ(got[i].powerup, want[i].powerup) << label << " #" << i;
    }
  }

  TempTree tree;
};

struct FileCase {
  const char *label;
  const char *content;
  std::vector<Placed> placed;
};

TEST_F(StageTest, RecordsPlaceEnemiesInConsecutiveSlots) {
  // A record reads x, y, type, a number not compared here, power-up and alive flag. The second
  // record's flag is 0 and it uses up no slot, so the enemy at x 300 lands in slot 1.
  const std::vector<Placed> example = {{0, 100, 50, 0, 0}, {1, 300, 50, 2, 1}};
  // Numbers follow C prefixes: 010 is 8, 0X10 is 16 and -0x10 is -16. A record cut short by the
  // end of the file is dropped without failing the load.
  const FileCase cases[] = {
      {"records", "3\n100 50 0 0 0 1\n200 50 1 0 0 0\n300 50 2 0 1 1\n", example},
      {"no final line break", "3\n100 50 0 0 0 1\n200 50 1 0 0 0\n300 50 2 0 1 1", example},
      {"one line, tabs", "3 100\t50 0 0 0 1 200 50 1 0 0 0\t300 50 2 0 1 1  \n\n", example},
      {"truncated last record", "3\n100 50 0 0 0 1\n300 50 2 0 1 1\n400 50 1 0\n", example},
      {"octal and hex",
       "0x3 010 0X10 0 7 0 1 -0x10 -010 1 0 04 1\n",
       {{0, 8, 16, 0, 0}, {1, -16, -8, 1, 4}}},
      {"background only", "3\n", {}},
      {"alive flag other than 1", "3 10 10 0 0 0 2 20 20 0 0 0 -1\n", {}},
  };
  for (const FileCase &c : cases) {
    // create() keeps slots that are already allocated, so destroy() has to come first to clear the
    // previous case's enemies.
    cEnemyMan::getInstance()->destroy();
    cEnemyMan::getInstance()->create();
    cStage::delInstance();
    EXPECT_TRUE(load(c.content)) << c.label;
    expectplaced(c.placed, c.label);
  }
  // This sees the state left by the last case, whose flags 2 and -1 placed nobody.
  EXPECT_TRUE(cEnemyMan::getInstance()->checkenemies());  // background only: wave already clear
}

TEST_F(StageTest, EmptyFileUsesBackgroundZeroAndDrawsIt) {
  // Larger than the 8 x 8 bitmap from SetUp, so green at (15, 15) and black at (16, 16) prove this
  // one is drawn at its own size.
  tree.bitmap("gfx/bgs/stage0.bmp", 16, 16, 0, 255, 0);
  EXPECT_TRUE(load(""));
  EXPECT_TRUE(placed().empty());
  video.clear();
  cStage::getInstance()->render(video.screen());
  EXPECT_EQ(video.pixel(0, 0), video.mapped(0, 255, 0));
  EXPECT_EQ(video.pixel(15, 15), video.mapped(0, 255, 0));
  EXPECT_EQ(video.pixel(16, 16), video.mapped(0, 0, 0));
}

TEST_F(StageTest, MissingFilesFail) {
  std::string out;
  EXPECT_FALSE(load("5\n100 50 0 0 0 1\n", &out));
  const std::string bg = tree.path("gfx/bgs/stage5.bmp");
  EXPECT_EQ(out,
            "failed to load sprite " + bg + "\nfailed to load background graphics " + bg + "\n");
  // The record itself is valid, but a missing background fails the load before any enemy is
  // placed.
  EXPECT_TRUE(placed().empty());
  video.clear(9, 9, 9);
  cStage::getInstance()->render(video.screen());  // no background: draws nothing
  EXPECT_EQ(video.pixel(0, 0), video.mapped(9, 9, 9));

  cStage::delInstance();
  testing::internal::CaptureStdout();
  const std::string missing = tree.path("lvl/stage99.lvl");
  // Calls the loader directly because load() would write its own file first.
  EXPECT_FALSE(cStage::getInstance()->load(missing.c_str(), cEnemyMan::getInstance()));
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed to open stage file:" + missing + "\n");
}

TEST_F(StageTest, AFailedReloadDropsTheEarlierBackground) {
  tree.bitmap("gfx/bgs/stage0.bmp", 16, 16, 0, 255, 0);
  ASSERT_TRUE(load(""));
  std::string out;
  // The same cStage instance is loaded again without delInstance(), so the green background would
  // still show if the failed load kept it.
  EXPECT_FALSE(load("5\n", &out));
  video.clear(9, 9, 9);
  cStage::getInstance()->render(video.screen());
  EXPECT_EQ(video.pixel(0, 0), video.mapped(9, 9, 9));
}

TEST_F(StageTest, NoMoreThanThirtyEnemiesWithOneMessage) {
  std::string content = "3\n";
  // Of 40 records 39 are alive. Records 0 to 29 fill the slots, so the last x is 29 x 10 = 290,
  // and the nine living ones left over share a single message.
  for (int i = 0; i < 40; ++i)
    content += std::to_string(i * 10) + " 20 1 0 0 " + (i == 35 ? "0" : "1") + "\n";
  std::string out;
  EXPECT_TRUE(load(content, &out));
  const std::vector<Placed> got = placed();
  ASSERT_EQ(got.size(), 30u);
  EXPECT_EQ(got.back().x, 290);
  EXPECT_EQ(out, "stage file " + path() + " places more than 30 enemies, the rest are ignored\n");
}

TEST_F(StageTest, BadTypesNeverIndexATable) {
  std::string out;
  EXPECT_TRUE(
      load("3\n"
           "10 20 7 0 0 1\n"
           "30 20 -1 0 0 1\n"
           "50 20 6 0 5 1\n"
           "70 20 5 0 -2 1\n"
           "90 20 4 0 4 1\n",
           &out));
  // Types 7 and -1 are skipped without using a slot, so type 6 gets slot 0. Power-ups 5 and -2
  // become 0 with no message, while 4 is kept.
  expectplaced({{0, 50, 20, 6, 0}, {1, 70, 20, 5, 0}, {2, 90, 20, 4, 4}}, "types");
  EXPECT_EQ(out, "stage file " + path() + ": enemy type 7 at line 2 is not 0..6, record skipped\n" +
                     "stage file " + path() +
                     ": enemy type -1 at line 3 is not 0..6, record skipped\n");
}

TEST_F(StageTest, NonNumberEndsReadingAndSaysWhere) {
  struct Case {
    const char *content;
    std::vector<Placed> placed;
    const char *message;
  };
  // Records before the bad token stay and everything after it is lost, even the valid third record
  // of the first case. "08" fails because a leading 0 means octal, "12ab" is rejected whole, and
  // 99999999999 does not fit a 32-bit int.
  const Case cases[] = {
      {"3\n100 50 0 0 0 1\n200 50 x 0 0 1\n300 50 2 0 0 1\n",
       {{0, 100, 50, 0, 0}},
       "\"x\" at line 3"},
      {"3\n100 50 0 0 0 1 12ab 50 1 0 0 1\n", {{0, 100, 50, 0, 0}}, "\"12ab\" at line 2"},
      {"3\n08 50 0 0 0 1\n", {}, "\"08\" at line 2"},
      {"3 99999999999 50 0 0 0 1\n", {}, "\"99999999999\" at line 1"},
      {"three 100 50 0 0 0 1\n", {}, "\"three\" at line 1"},
  };
  for (const Case &c : cases) {
    cEnemyMan::getInstance()->destroy();
    cEnemyMan::getInstance()->create();
    cStage::delInstance();
    std::string out;
    tree.bitmap("gfx/bgs/stage0.bmp", 8, 8);
    // Stopping at a bad token still counts as a successful load; only the message tells of it.
    EXPECT_TRUE(load(c.content, &out)) << c.content;
    expectplaced(c.placed, c.content);
    EXPECT_EQ(out,
              "stage file " + path() + ": " + c.message + " is not a number, reading stopped\n");
  }
}
}  // namespace
