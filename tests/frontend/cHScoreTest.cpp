#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/cHScore.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "tests/frontend/FrontendProbe.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {
struct Row {
  const char *name;
  long score;
  int ratio;
  int waves;
};

std::string line(const Row &r) {
  return std::string(r.name) + " " + std::to_string(r.score) + " " + std::to_string(r.ratio) + " " +
         std::to_string(r.waves) + "\n";
}

// Table 0 holds `rows` (padded with BOB rows of falling scores), tables 1
// and 2 hold plain rows.
std::string file(const std::vector<Row> &rows = {}) {
  std::string s;
  for (int i = 0; i < 30; i++) {
    if (i < static_cast<int>(rows.size())) {
      s += line(rows[i]);
    } else {
      s += line({"BOB", 100L * (30 - i), i, i + 1});
    }
  }
  return s;
}

const std::vector<Row> kTable0 = {
    {"R0", 1000, 10, 1}, {"R1", 900, 11, 2},  {"R2", 900, 12, 3}, {"R3", 800, 13, 4},
    {"R4", 700, 14, 5},  {"R5", 600, 15, 6},  {"R6", 500, 16, 7}, {"R7", 400, 17, 8},
    {"R8", 300, 18, 9},  {"R9", 200, 19, 10},
};

class HScore : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(0);
    tree.use_as_datadir();
    ASSERT_TRUE(Probe::startMedia(tree));
    Probe::clearSamples();
    Probe::clearTexts();
  }
  void TearDown() override {
    cHScore::delInstance();
    cKeyboard::delInstance();
    cSound::delInstance();
    cFont::delInstance();
  }

  cHScore *loaded(const std::string &content) {
    tree.write("hscore.dat", content);
    cHScore::delInstance();
    cHScore *hs = cHScore::getInstance();
    CaptureStdout();
    EXPECT_TRUE(hs->load());
    EXPECT_EQ(GetCapturedStdout(), "hishcores loaded\n");
    return hs;
  }

  // One frame of name entry with `key` going down.
  void press(int key) {
    Input::keyDown(key);
    cKeyboard::getInstance()->update();
    cHScore::getInstance()->update();
  }

  TempTree tree;
};

TEST_F(HScore, NamesWithBlanksOrEmptySurviveLoadAndSave) {
  const std::string original = file({{"NEW ENTRY", 5000, 87, 3},
                                     {"", 400, 10, 2},
                                     {"A B", 300, 20, 1},
                                     {" LEAD", 250, 1, 2},
                                     {"TRAIL ", 200, 3, 4},
                                     {"ABCDEFGHIJ", 150, 5, 6},
                                     {" ", 100, 7, 8}});
  cHScore *hs = loaded(original);
  EXPECT_EQ(hs->getname(0, 0), "NEW ENTRY");
  EXPECT_EQ(hs->getentry(0, 0).score, 5000);
  EXPECT_EQ(hs->getentry(0, 0).hitratio, 87);
  EXPECT_EQ(hs->getentry(0, 0).waves, 3);
  EXPECT_EQ(hs->getname(0, 1), "");
  EXPECT_EQ(hs->getentry(0, 1).score, 400);
  EXPECT_EQ(hs->getname(0, 2), "A B");
  EXPECT_EQ(hs->getname(0, 3), " LEAD");
  EXPECT_EQ(hs->getname(0, 4), "TRAIL ");
  EXPECT_EQ(hs->getname(0, 5), "ABCDEFGHIJ");
  EXPECT_EQ(hs->getname(0, 6), " ");
  EXPECT_EQ(hs->getentry(0, 7).score, 2300);  // the rows after them did not shift
  EXPECT_EQ(hs->getentry(2, 9).waves, 30);

  ASSERT_TRUE(hs->save());
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), original);
}

TEST_F(HScore, OneWordFilesReadAsTheirPatternReadsThem) {
  std::string content =
      "ACE 0x10 010 7\r\n"  // base detection, CR LF line end
      "\n"
      "   \n"                     // blank lines carry no row
      "ABCDEFGHIJKLMNOP 5 6 7\n"  // a word longer than the field
      "ZED\n"                     // a name alone
      "CAT 9 8 7\n";
  cHScore *hs = loaded(content);
  EXPECT_EQ(hs->getname(0, 0), "ACE");
  EXPECT_EQ(hs->getentry(0, 0).score, 16);
  EXPECT_EQ(hs->getentry(0, 0).hitratio, 8);
  EXPECT_EQ(hs->getentry(0, 0).waves, 7);
  EXPECT_EQ(hs->getname(0, 1), "ABCDEFGHIJ");
  EXPECT_EQ(hs->getentry(0, 1).score, 5);
  EXPECT_EQ(hs->getentry(0, 1).waves, 7);
  EXPECT_EQ(hs->getname(0, 2), "ZED");
  EXPECT_EQ(hs->getentry(0, 2).score, 0);
  EXPECT_EQ(hs->getname(0, 3), "CAT");
  EXPECT_EQ(hs->getentry(0, 3).score, 9);
  // Rows the short file does not reach keep their constructed values.
  for (int row : {4, 9}) {
    EXPECT_EQ(hs->getname(0, row), "");
    EXPECT_EQ(hs->getentry(0, row).score, 0);
  }
  EXPECT_EQ(hs->getname(2, 9), "");
  EXPECT_EQ(hs->getentry(2, 9).hitratio, 0);
}

TEST_F(HScore, MissingFileCreatesAndWritesDummyTables) {
  CaptureStdout();
  EXPECT_TRUE(cHScore::getInstance()->load());
  EXPECT_EQ(GetCapturedStdout(),
            "failed to open hscore.dat\n"
            "creating dummy highscore tables...\n"
            "dummy tables generated,saving to hscore.dat\n"
            "highscores saved\n");
  std::string expected;
  for (int i = 0; i < 30; i++) expected += "QuiLaX@ 666 100 0\n";
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), expected);
  EXPECT_FALSE(tree.exists("hscore.dat"));  // the installed folder is never written
}

// Temporary files of hscore.dat in the player's folder.
int temporaries(const TempTree &tree) {
  int found = 0;
  for (const auto &entry :
       fs::directory_iterator(fs::path(tree.path(TempTree::kPlayerScores)).parent_path())) {
    const std::string name = entry.path().filename().string();
    found += name.rfind("hscore.dat.", 0) == 0 && name != "hscore.dat.lock";
  }
  return found;
}

TEST_F(HScore, SaveReplacesASymlinkAndLeavesItsTargetAlone) {
  tree.write("shared/real.dat", "precious\n");
  tree.write(TempTree::kPlayerScores, "");
  tree.remove(TempTree::kPlayerScores);
  fs::create_symlink(tree.path("shared/real.dat"), tree.path(TempTree::kPlayerScores));
  cHScore *hs = loaded(file());  // the link reads as its target: one unnamed row
  hs->checkfornewentry(99999, 50, 4, 0);

  CaptureStdout();
  EXPECT_TRUE(hs->save());
  EXPECT_EQ(GetCapturedStdout(), "highscores saved\n");
  EXPECT_EQ(tree.read("shared/real.dat"), "precious\n");
  EXPECT_FALSE(fs::is_symlink(tree.path(TempTree::kPlayerScores)));
  EXPECT_EQ(tree.read(TempTree::kPlayerScores).substr(0, 20), "NEW ENTRY 99999 50 4");
  EXPECT_EQ(temporaries(tree), 0);
}

TEST_F(HScore, SavesThatCannotWriteKeepTheFileAndTheTables) {
  struct Case {
    const char *what;
    std::function<void()> arrange, undo;
    std::string message;
  };
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  const std::string player = tree.path(TempTree::kPlayerScores);
  const Case cases[] = {
      {"write-protected file", [&] { chmod(player.c_str(), 0444); },
       [&] { chmod(player.c_str(), 0644); }, "failed to create hscore.dat\n"},
      // A size limit below one table fails the write as a full disk would (EFBIG).
      {"file size limit",
       [&] {
         struct rlimit small = saved;
         small.rlim_cur = 64;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] { setrlimit(RLIMIT_FSIZE, &saved); }, "failed to create hscore.dat\n"},
      {"no player folder",
       [&] {
         unsetenv("XDG_DATA_HOME");
         unsetenv("HOME");
       },
       [&] { setenv("XDG_DATA_HOME", tree.path("player/data").c_str(), 1); },
       "no folder for the player's hscore.dat: the high scores stay in memory\n"},
  };
  const char *home = getenv("HOME");
  const std::string keephome = home != nullptr ? home : "/nonexistent";
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = file();
    tree.write(TempTree::kPlayerScores, original);
    cHScore *hs = loaded(original);
    hs->checkfornewentry(99999, 50, 4, 0);
    c.arrange();
    CaptureStdout();
    const bool ok = hs->save();
    const std::string out = GetCapturedStdout();
    c.undo();
    setenv("HOME", keephome.c_str(), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, c.message);
    EXPECT_EQ(tree.read(TempTree::kPlayerScores), original);
    EXPECT_EQ(hs->getname(0, 0), "NEW ENTRY");
    EXPECT_EQ(hs->getentry(0, 0).score, 99999);
    EXPECT_EQ(temporaries(tree), 0);
  }
  signal(SIGXFSZ, oldHandler);
}

TEST_F(HScore, SaveRemovesTemporariesOfKilledSavesOnceAMinuteOld) {
  tree.write(TempTree::kPlayerScores, file());
  const std::string folder = fs::path(tree.path(TempTree::kPlayerScores)).parent_path().string();
  tree.write("player/data/vantorix/hscore.dat.AAAAAA", "");
  tree.write("player/data/vantorix/hscore.dat.BBBBBB", "");
  tree.write("player/data/vantorix/hscore.dat.notmine", "");  // not the pattern
  const struct timeval old[2] = {{time(nullptr) - 61, 0}, {time(nullptr) - 61, 0}};
  ASSERT_EQ(utimes((folder + "/hscore.dat.AAAAAA").c_str(), old), 0);
  ASSERT_EQ(utimes((folder + "/hscore.dat.notmine").c_str(), old), 0);
  cHScore *hs = loaded(file());
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  EXPECT_FALSE(fs::exists(folder + "/hscore.dat.AAAAAA"));
  EXPECT_TRUE(fs::exists(folder + "/hscore.dat.BBBBBB"));  // perhaps a save running now
  EXPECT_TRUE(fs::exists(folder + "/hscore.dat.notmine"));
}

// A name saved half typed (the screen left with escape) and saved again once
// finished is one row, also when another game saved in between.
TEST_F(HScore, NameSavedAgainReplacesItsEarlierRowAmongOthersResults) {
  tree.write(TempTree::kPlayerScores, file(kTable0));
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(850, 1, 2, 0);
  hs->setmode(1);
  press(kKeyA);
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  // Another game enters 950 meanwhile.
  std::vector<Row> theirs = kTable0;
  theirs.insert(theirs.begin() + 3, {"aEW ENTRY", 850, 1, 2});
  theirs.insert(theirs.begin() + 1, {"OTHER", 950, 5, 5});
  theirs.resize(10);
  EXPECT_EQ(tree.read(TempTree::kPlayerScores),
            file({theirs[0], theirs[2], theirs[3], theirs[4], theirs[5], theirs[6], theirs[7],
                  theirs[8], theirs[9], kTable0[8]}));
  tree.write(TempTree::kPlayerScores, file(theirs));
  press(kKeyB);
  press(kKeyReturn);
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  theirs[4].name = "abW ENTRY";
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), file(theirs));
  EXPECT_EQ(hs->getname(0, 4), "abW ENTRY");
  EXPECT_EQ(hs->getname(0, 1), "OTHER");
}

// Two games saving at the same moment, round after round: every result of
// both stays in the table.
TEST_F(HScore, SavesOfTwoGamesAtOnceKeepBothResults) {
  constexpr int kRounds = 40;
  tree.write(TempTree::kPlayerScores, file());
  fflush(stdout);
  auto play = [&](int game) {
    for (int round = 0; round < kRounds; round++) {
      cHScore::delInstance();
      cHScore *hs = cHScore::getInstance();
      hs->load();
      // Scores rise round by round, so each enters above every earlier one.
      hs->checkfornewentry(100000 + 10 * round + game, game, round, 1);
      if (!hs->save()) return false;
    }
    return true;
  };
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, STDOUT_FILENO);
    _exit(play(1) ? 0 : 1);
  }
  bool ok;
  const std::string out = stdoutOf([&] { ok = play(2); });
  int status = -1;
  waitpid(child, &status, 0);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  cHScore *hs = loaded(tree.read(TempTree::kPlayerScores));
  // The table holds the last five rounds of both games, highest first.
  for (int row = 0; row < cHScore::kNumRows; row++) {
    const int round = kRounds - 1 - row / 2;
    const int game = 2 - row % 2;
    EXPECT_EQ(hs->getentry(1, row).score, 100000 + 10 * round + game) << "row " << row;
  }
}

TEST_F(HScore, NewEntryTakesItsPlaceBelowEqualScores) {
  struct Case {
    long score;
    bool enters;
    int row;
  };
  const Case cases[] = {
      {199, false, -1},                   // below the lowest row
      {200, true, 9},                     // equal to the lowest: replaces it, stays below
      {900, true, 3},                     // below both older 900s
      {901, true, 1},   {5000, true, 0},  // top row
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.score);
    cHScore *hs = loaded(file(kTable0));
    hs->checkfornewentry(c.score, 42, 7, 0);
    EXPECT_EQ(hs->entername(), c.enters);
    std::vector<long> expected;
    for (const Row &r : kTable0) expected.push_back(r.score);
    if (c.enters) {
      expected.pop_back();
      expected.insert(expected.begin() + c.row, c.score);
      EXPECT_EQ(hs->getscorepos(), c.row);
      EXPECT_EQ(hs->getname(0, c.row), "NEW ENTRY");
      EXPECT_EQ(hs->getentry(0, c.row).hitratio, 42);
      EXPECT_EQ(hs->getentry(0, c.row).waves, 7);
    }
    for (int row = 0; row < 10; row++) EXPECT_EQ(hs->getentry(0, row).score, expected[row]) << row;
    EXPECT_EQ(hs->getentry(1, 0).score, 2000);  // other tables untouched
  }
}

TEST_F(HScore, NameEntryEditsInPlace) {
  struct Case {
    const char *what;
    std::vector<int> keys;
    const char *name;
    int namepos;
  };
  const Case cases[] = {
      {"letters", {kKeyA, kKeyB, kKeyC}, "abc ENTRY", 3},
      {"ten letters fill the field, an eleventh replaces the tenth",
       {kKeyA, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK},
       "abcdefghik",
       9},
      {"backspace at 0 blanks and stays", {kKeyBackspace}, " EW ENTRY", 0},
      {"backspace blanks then moves left", {kKeyA, kKeyB, kKeyBackspace, kKeyX}, "ax  ENTRY", 2},
      {"space blanks and moves right", {kKeyA, kKeySpace, kKeyB}, "a b ENTRY", 3},
      {"other keys are ignored", {kKey1, kKeyLShift, kKeyPeriod}, "NEW ENTRY", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cHScore *hs = loaded(file(kTable0));
    hs->checkfornewentry(650, 1, 1, 0);
    for (int key : c.keys) press(key);
    EXPECT_EQ(hs->getname(0, 5), c.name);
    EXPECT_EQ(hs->getnamepos(), c.namepos);
    EXPECT_TRUE(hs->entername());
    EXPECT_TRUE(Probe::samples().empty());
  }
}

TEST_F(HScore, ReturnEndsTheEntryWithSampleThree) {
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(650, 1, 1, 0);
  press(kKeyZ);
  press(kKeyReturn);
  EXPECT_FALSE(hs->entername());
  EXPECT_EQ(hs->getname(0, 5), "zEW ENTRY");
  EXPECT_EQ(hs->getnamepos(), 0);
  EXPECT_EQ(hs->getscorepos(), 0);
  EXPECT_EQ(Probe::samples(), std::vector<int>{3});

  hs->checkfornewentry(650, 1, 1, 0);
  press(kKeyReturn);  // at once: the name stays as offered, below the equal older score
  EXPECT_EQ(hs->getname(0, 5), "zEW ENTRY");
  EXPECT_EQ(hs->getname(0, 6), "NEW ENTRY");
}

TEST_F(HScore, EntryIsEditedInItsOwnTableAndTheNewestWins) {
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(650, 1, 1, 0);  // row 5
  hs->checkfornewentry(950, 1, 1, 0);  // row 1; the older entry moves to row 6
  hs->setmode(3);                      // a click shows the story table meanwhile
  press(kKeyQ);
  EXPECT_EQ(hs->getname(0, 1), "qEW ENTRY");
  EXPECT_EQ(hs->getname(0, 6), "NEW ENTRY");
  for (int row = 0; row < 10; row++) EXPECT_EQ(hs->getname(2, row), "BOB");
}

TEST_F(HScore, DrawsTheShownTable) {
  cHScore *hs = loaded(file({{"ACE", 5000, 87, 3}}));
  const int rowY[10] = {100, 137, 174, 211, 248, 285, 322, 359, 396, 433};

  struct Case {
    int mode;
    const char *title;
    const char *name, *score, *third;  // row 0
  };
  const Case cases[] = {
      {1, "GAME MODE: SUICIDE", "ACE", "5000", "87 %HIT RATIO"},
      {2, "GAME MODE: ENDLESS", "BOB", "2000", "11 WAVES"},
      {3, "GAME MODE: STORY", "BOB", "1000", "20 %HIT RATIO"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    hs->setmode(c.mode);
    Probe::clearTexts();
    hs->render(video.screen());
    const auto &t = Probe::texts();
    ASSERT_EQ(t.size(), 31u);
    EXPECT_EQ(t[0].text, c.title);
    EXPECT_EQ(std::make_tuple(t[0].x, t[0].y, t[0].r, t[0].g, t[0].b),
              std::make_tuple(240, 80, 255, 0, 0));
    EXPECT_EQ(std::make_tuple(t[1].text, t[2].text, t[3].text),
              std::make_tuple(std::string(c.name), std::string(c.score), std::string(c.third)));
    for (int j = 0; j < 10; j++) {
      const Probe::Text *row = &t[1 + 3 * j];
      EXPECT_EQ(std::make_tuple(row[0].x, row[1].x, row[2].x), std::make_tuple(53, 200, 400));
      for (int k = 0; k < 3; k++) {
        EXPECT_EQ(row[k].y, rowY[j]);
        EXPECT_EQ(std::make_tuple(row[k].r, row[k].g, row[k].b),
                  std::make_tuple(255, 0, j == 5 ? 5 : 0));
      }
    }
  }

  // The new entry's row is cyan, in its own table only.
  hs->checkfornewentry(2500, 1, 1, 2);
  Probe::clearTexts();
  hs->render(video.screen());
  const Probe::Text *newrow = Probe::findText("NEW ENTRY");
  ASSERT_NE(newrow, nullptr);
  EXPECT_EQ(std::make_tuple(newrow->r, newrow->g, newrow->b), std::make_tuple(0, 255, 255));
  Probe::clearTexts();
  hs->setmode(1);
  hs->render(video.screen());
  EXPECT_EQ(std::make_tuple(Probe::texts()[1].r, Probe::texts()[1].g), std::make_tuple(255, 0));

  // Outside the three tables nothing is drawn; the colour is left white.
  Probe::clearTexts();
  hs->setmode(0);
  hs->render(video.screen());
  cFont::getInstance()->print(video.screen(), 0, 0, "after");
  ASSERT_EQ(Probe::texts().size(), 1u);
  EXPECT_EQ(std::make_tuple(Probe::texts()[0].r, Probe::texts()[0].g, Probe::texts()[0].b),
            std::make_tuple(255, 255, 255));
}
TEST_F(HScore, NameEntryShowsAPromptAndACursorAtTheLetterTyped) {
  cHScore *hs = loaded(file(kTable0));
  const std::string prompt = "TYPE YOUR NAME, RETURN TO SAVE";
  const int row5 = 285, nameX = 53;  // the sixth row's text, y; the names' left edge, x
  struct Step {
    int key;  // kKeyUnknown: none
    int namepos;
  };
  // Letters and blanks move the cursor right, backspace left, up to the tenth place.
  const Step steps[] = {{kKeyUnknown, 0},   {kKeyA, 1}, {kKeySpace, 2},
                        {kKeyBackspace, 1}, {kKeyB, 2}, {kKeyC, 3}};
  hs->checkfornewentry(650, 1, 1, 0);
  hs->setmode(1);
  for (const Step &step : steps) {
    SCOPED_TRACE(step.namepos);
    if (step.key != kKeyUnknown) press(step.key);
    Probe::clearTexts();
    hs->render(video.screen());
    const Probe::Text *shown = Probe::findText(prompt);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::make_tuple(shown->x + Probe::kCharWidth * static_cast<int>(prompt.size()),
                              shown->y, shown->r, shown->g, shown->b),
              std::make_tuple(600, 56, 0, 255, 255));
    const Probe::Text *cursor = Probe::findText("_");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(std::make_tuple(cursor->x, cursor->y, cursor->g),
              std::make_tuple(nameX + Probe::kCharWidth * step.namepos, row5 + 5, 255));
  }
  for (int i = 0; i < 12; i++) press(kKeyZ);
  Probe::clearTexts();
  hs->render(video.screen());
  ASSERT_NE(Probe::findText("_"), nullptr);
  EXPECT_EQ(Probe::findText("_")->x, nameX + Probe::kCharWidth * 9);

  // Neither is shown over another table, nor once Return ends the entry.
  for (bool entering : {true, false}) {
    hs->setmode(entering ? 2 : 1);
    if (!entering) press(kKeyReturn);
    Probe::clearTexts();
    hs->render(video.screen());
    EXPECT_EQ(Probe::findText(prompt), nullptr);
    EXPECT_EQ(Probe::findText("_"), nullptr);
    EXPECT_EQ(Probe::texts().size(), 31u);
  }
}
}  // namespace

namespace {
// A recording told apart by the length of its one frame.
cReplay tape(Uint32 mark) {
  cReplay r;
  r.setup.mode = cSystem::kModeSuicide;
  r.lengths.push_back(mark);
  return r;
}

std::vector<std::string> replayfiles(const TempTree &tree) {
  std::vector<std::string> names;
  const fs::path folder = tree.path("player/data/vantorix/replays");
  if (!fs::exists(folder)) return names;
  for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}
}  // namespace

// A result's recording is kept beside the tables under its row, found again by
// a later run, refused when damaged, and goes when its row is pushed out.
TEST_F(HScore, ReplaysLiveAndLeaveWithTheirRows) {
  tree.write(TempTree::kPlayerScores, file(kTable0));
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(850, 1, 2, 0);
  hs->keepreplay(tape(7));
  hs->setmode(1);
  // Watchable before anything is written: the recording is still in memory.
  EXPECT_TRUE(hs->haswatch(0, 3));
  EXPECT_FALSE(hs->haswatch(0, 2));
  press(kKeyA);
  press(kKeyReturn);
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  ASSERT_EQ(replayfiles(tree).size(), 1u);
  EXPECT_EQ(replayfiles(tree)[0], "t1-850-1-2-61455720454e545259.vtxr");  // "aEW ENTRY"

  hs = loaded(file(kTable0));  // a later run: the player's file has the row
  ASSERT_TRUE(hs->haswatch(0, 3));
  cReplay back;
  ASSERT_TRUE(hs->replayof(0, 3, back));
  ASSERT_EQ(back.lengths.size(), 1u);
  EXPECT_EQ(back.lengths[0], 7u);
  EXPECT_EQ(back.row.name, "aEW ENTRY");

  // Damaged on disk: one line, and the table as it was.
  const std::string path = hs->replaypath(0, 3);
  std::string bytes = tree.read("player/data/vantorix/replays/" + replayfiles(tree)[0]);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  tree.write("player/data/vantorix/replays/" + replayfiles(tree)[0], bytes);
  CaptureStdout();
  EXPECT_FALSE(hs->replayof(0, 3, back));
  EXPECT_EQ(GetCapturedStdout(), "cannot play " + path + ": the replay is damaged\n");
  EXPECT_EQ(hs->getname(0, 3), "aEW ENTRY");

  // Ten better results push the row out; each brings its own replay.
  for (int i = 0; i < cHScore::kNumRows; i++) {
    hs->checkfornewentry(5000 + i, 50, 1, 0);
    hs->keepreplay(tape(100 + i));
    hs->finishentry();
  }
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  const std::vector<std::string> files = replayfiles(tree);
  EXPECT_EQ(files.size(), 10u);
  for (const std::string &name : files) EXPECT_EQ(name.rfind("t1-50", 0), 0u) << name;
  for (int row = 0; row < cHScore::kNumRows; row++) {
    ASSERT_TRUE(hs->replayof(0, row, back)) << row;
    EXPECT_EQ(back.lengths[0], static_cast<Uint32>(109 - row));
  }
}

// Results too low for a table keep nothing, and a game without a result
// leaves no folder behind.
TEST_F(HScore, OnlyRowsInATableKeepAReplay) {
  tree.write(TempTree::kPlayerScores, file(kTable0));
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(10, 1, 1, 0);
  hs->keepreplay(tape(1));
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  EXPECT_TRUE(replayfiles(tree).empty());
  EXPECT_FALSE(fs::exists(tree.path("player/data/vantorix/replays")));
  for (int row = 0; row < cHScore::kNumRows; row++) EXPECT_FALSE(hs->haswatch(0, row));
}
