// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "frontend/cHScore.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cSignals.h"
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

// Writes a row just as the game saves it, so a whole file can be compared byte for byte. The name
// is not quoted, even when it is empty or has blanks.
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
      // Padding depends on the row's place among all thirty: table 1 starts at 100 * (30 - 10) =
      // 2000 with ratio 10 and 11 waves, table 2 at 1000 with ratio 20. Later checks rely on these
      // numbers.
      s += line({"BOB", 100L * (30 - i), i, i + 1});
    }
  }
  return s;
}

// The two 900s show where a new equal score goes, and 200 is the score to reach. The tests' rows
// follow from the gaps: 850 enters at row 3, 650 at row 5 and 950 at row 1.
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

  // Writes the installed file and loads it into a new object. When a test has written the player's
  // own file, that one is read and `content` has no effect. Pointers from an earlier call are dead
  // afterwards, as the old object is deleted.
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
  // Row 7 is padding, 100 * (30 - 7). It stays below a row with score 100, because loading keeps
  // the file's order and does not sort.
  EXPECT_EQ(hs->getentry(0, 7).score, 2300);  // the rows after them did not shift
  EXPECT_EQ(hs->getentry(2, 9).waves, 30);

  ASSERT_TRUE(hs->save());
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), original);
}

TEST_F(HScore, OneWordFilesReadAsTheirPatternReadsThem) {
  // Only lines with content count as rows, so the long word on the fourth line is row 1. Its name
  // is cut to ten characters and the numbers behind it are still read. ZED has no numbers and gets
  // zeros.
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
  // Three tables of ten rows, all alike. Loading without a file counts as success and saves at
  // once, which is why the save's message is part of the output above.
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
    // The dot at the end of the prefix leaves out hscore.dat itself, and the lock file is no
    // temporary. Each match adds 1.
    found += name.rfind("hscore.dat.", 0) == 0 && name != "hscore.dat.lock";
  }
  return found;
}

TEST_F(HScore, SaveReplacesASymlinkAndLeavesItsTargetAlone) {
  tree.write("shared/real.dat", "precious\n");
  // Writing the file and removing it again leaves the player's folder behind, which the link below
  // needs.
  tree.write(TempTree::kPlayerScores, "");
  tree.remove(TempTree::kPlayerScores);
  fs::create_symlink(tree.path("shared/real.dat"), tree.path(TempTree::kPlayerScores));
  cHScore *hs = loaded(file());  // the link reads as its target: one unnamed row
  hs->checkfornewentry(99999, 50, 4, 0);

  CaptureStdout();
  EXPECT_TRUE(hs->save());
  EXPECT_EQ(GetCapturedStdout(), "highscores saved\n");
  EXPECT_EQ(tree.read("shared/real.dat"), "precious\n");
  // The save puts a new file in the place of the link. Writing through the link would have
  // overwritten the shared file.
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
         // Lowers only the soft limit, which a process may raise again up to the hard one; undo
         // depends on that. The captured output goes to a file under the same limit, and its 28
         // characters fit into 64 bytes.
         small.rlim_cur = 64;
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] { setrlimit(RLIMIT_FSIZE, &saved); }, "failed to create hscore.dat\n"},
      {"no player folder",
       [&] {
         // Both have to go, because the data folder falls back to one under HOME when
         // XDG_DATA_HOME is not set.
         unsetenv("XDG_DATA_HOME");
         unsetenv("HOME");
       },
       [&] { setenv("XDG_DATA_HOME", tree.path("player/data").c_str(), 1); },
       "no folder for the player's hscore.dat: the high scores stay in memory\n"},
  };
  const char *home = getenv("HOME");
  // Copied into a string, since the pointer from getenv may not outlive the unsetenv in the last
  // case.
  const std::string keephome = home != nullptr ? home : "/nonexistent";
  // By default SIGXFSZ kills the process when a write passes the size limit. Ignored, it lets the
  // write fail with EFBIG, which the save can report.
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
    // Undone before any check, so that a failing check cannot leave the limit, the file mode or
    // the environment changed for the next case.
    c.undo();
    setenv("HOME", keephome.c_str(), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, c.message);
    EXPECT_EQ(tree.read(TempTree::kPlayerScores), original);
    // The result that could not be saved is still in memory, so a later save can try again.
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
  // File times follow the system's clock, so the age is counted from time() and not from
  // FakeClock. 61 seconds is just past the minute. The file ending in notmine is as old, so only
  // its name keeps it, while BBBBBB is spared by its fresh time.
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
  theirs.insert(theirs.begin() + 3, {"a", 850, 1, 2});
  theirs.insert(theirs.begin() + 1, {"OTHER", 950, 5, 5});
  theirs.resize(10);
  EXPECT_EQ(tree.read(TempTree::kPlayerScores),
            file({theirs[0], theirs[2], theirs[3], theirs[4], theirs[5], theirs[6], theirs[7],
                  theirs[8], theirs[9], kTable0[8]}));
  tree.write(TempTree::kPlayerScores, file(theirs));
  press(kKeyB);
  press(kKeyReturn);
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  theirs[4].name = "ab";
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), file(theirs));
  EXPECT_EQ(hs->getname(0, 4), "ab");
  EXPECT_EQ(hs->getname(0, 1), "OTHER");
}

// Two games saving at the same moment, round after round: every result of
// both stays in the table.
TEST_F(HScore, SavesOfTwoGamesAtOnceKeepBothResults) {
  constexpr int kRounds = 40;
  tree.write(TempTree::kPlayerScores, file());
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  fflush(stdout);
  // Each round starts from a new object, as a newly started game would. The other process may save
  // between this load and this save, so a save that wrote only what it had loaded would lose that
  // result. Failure is returned, not asserted, because the child can report only through its exit
  // status.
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
    // _exit skips the exit handlers and buffers inherited from the test program, so the child
    // cannot run the parent's shutdown or print its results.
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
    // Row 0 is round 39 of game 2 with 100392, row 1 the same round of game 1 with 100391, and row
    // 9 is round 35 of game 1 with 100351.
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
      // The lowest row drops out first, which leaves nine. For a score of 200 the new row then
      // goes in at position 9, the end; the scores look unchanged there, so only the name, ratio
      // and waves checked below show that the old row was replaced.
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

// Keys of a name-entry script: a-z, 0-9, '-', '.' and the space are those
// keys, A-Z a letter with Shift held; '<' Backspace, '>' Delete, '{' Left,
// '}' Right, '^' Home, '$' End, '!' Shift+1, '_' Shift+minus, '*' Caps Lock on
// for the next key, '#' the keypad's key of the next character, '+' the next
// key in the same frame as the one before, '%' Escape, '?' the left Shift key
// alone.
struct ScriptKey {
  int key;
  int mod;
  bool sameframe;
};
std::vector<ScriptKey> script(const std::string &text) {
  std::vector<ScriptKey> keys;
  bool caps = false, keypad = false, same = false;
  for (char c : text) {
    int key = kKeyUnknown;
    int mod = kModNone;
    switch (c) {
      case '*':
        caps = true;
        continue;
      case '#':
        keypad = true;
        continue;
      case '+':
        same = true;
        continue;
      case '<':
        key = kKeyBackspace;
        break;
      case '>':
        key = kKeyDelete;
        break;
      case '{':
        key = kKeyLeft;
        break;
      case '}':
        key = kKeyRight;
        break;
      case '^':
        key = kKeyHome;
        break;
      case '$':
        key = kKeyEnd;
        break;
      case '!':
        key = kKey1;
        mod = kModLShift;
        break;
      case '_':
        key = kKeyMinus;
        mod = kModLShift;
        break;
      case '%':
        key = kKeyEscape;
        break;
      case '?':
        key = kKeyLShift;
        break;
      default:
        if (c >= 'A' && c <= 'Z') {
          key = static_cast<int>(kKeyA + (c - 'A'));
          mod = kModLShift;
        } else if (keypad && c >= '0' && c <= '9') {
          key = static_cast<int>(kKeyKp0 + (c - '0'));
        } else if (keypad) {
          key = c == '-' ? kKeyKpMinus : kKeyKpPeriod;
        } else {
          key = static_cast<unsigned char>(c);  // SDL's codes of these keys are their characters
        }
    }
    if (caps) mod |= kModCaps;
    keys.push_back({key, static_cast<int>(mod), same});
    caps = keypad = same = false;
  }
  return keys;
}

// What is typed, then Return, is the row, the line the file gets and the name
// a later run reads back; the shown placeholder is kept until a character
// replaces it whole.
TEST_F(HScore, NameEntrySavesWhatWasTyped) {
  struct Case {
    const char *what;
    const char *keys;
    const char *saved;
    int namepos;  // before Return
  };
  const Case cases[] = {
      {"Return at once keeps the placeholder", "", "NEW ENTRY", 0},
      {"the first letter replaces the placeholder whole", "bob", "bob", 3},
      {"Shift gives capitals", "BoB", "BoB", 3},
      {"Caps Lock gives capitals, with Shift small letters", "*a*Bc", "Abc", 3},
      {"digits, minus, dot and blanks", "r2-d2. x", "r2-d2. x", 8},
      {"the keypad's digits, minus and dot", "a#1#-#9#.", "a1-9.", 5},
      {"two presses in one frame both count", "ab+c", "abc", 3},
      {"Shift turns digits and minus into signs a name does not take", "a!_b", "ab", 2},
      {"keys that type nothing, Escape among them", "?%", "NEW ENTRY", 0},
      {"backspace takes the character before the cursor, the rest moves left", "abc{<x", "axc", 2},
      {"backspace and delete at the name's ends do nothing", "ab$>^<c", "cab", 1},
      {"delete takes the character under the cursor", "abc^>", "bc", 0},
      {"home and end, left and right stop at the name's ends", "bc^{{a$}}d", "abcd", 4},
      {"editing keys leave the placeholder alone", "<>{}^$", "NEW ENTRY", 0},
      {"a name erased whole shows the placeholder again", "ab<<c", "c", 1},
      {"erased whole and confirmed keeps the placeholder", "ab<<", "NEW ENTRY", 0},
      {"blanks alone keep the placeholder", "   ", "NEW ENTRY", 3},
      {"ten characters at most, the eleventh is refused", "abcdefghijk", "abcdefghij", 10},
      {"a character inserted into a full name is refused", "abcdefghij^x", "abcdefghij", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cKeyboard::delInstance();  // no Shift held from the case before
    tree.write(TempTree::kPlayerScores, file(kTable0));
    cHScore *hs = loaded(file(kTable0));
    hs->checkfornewentry(650, 1, 1, 0);
    const std::vector<ScriptKey> keys = script(c.keys);
    for (size_t i = 0; i < keys.size(); i++) {
      Input::keyDown(keys[i].key, keys[i].mod);
      if (i + 1 < keys.size() && keys[i + 1].sameframe) continue;
      cKeyboard::getInstance()->update();
      hs->update();
    }
    EXPECT_EQ(hs->getnamepos(), c.namepos);
    EXPECT_TRUE(hs->entername());
    EXPECT_TRUE(Probe::samples().empty());
    press(kKeyReturn);
    EXPECT_FALSE(hs->entername());
    EXPECT_EQ(Probe::samples(), std::vector<Sample>{Sample::kName});
    Probe::clearSamples();
    EXPECT_EQ(hs->getname(0, 5), c.saved);
    stdoutOf([&] { EXPECT_TRUE(hs->save()); });
    std::vector<Row> rows = kTable0;
    rows.insert(rows.begin() + 5, {c.saved, 650, 1, 1});
    rows.resize(10);
    EXPECT_EQ(tree.read(TempTree::kPlayerScores), file(rows));
    EXPECT_EQ(loaded(tree.read(TempTree::kPlayerScores))->getname(0, 5), c.saved);
  }
}

TEST_F(HScore, ReturnEndsTheEntryWithSampleThree) {
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(650, 1, 1, 0);
  press(kKeyZ);
  press(kKeyReturn);
  EXPECT_FALSE(hs->entername());
  EXPECT_EQ(hs->getname(0, 5), "z");
  EXPECT_EQ(hs->getnamepos(), 0);
  EXPECT_EQ(hs->getscorepos(), 0);
  EXPECT_EQ(Probe::samples(), std::vector<Sample>{Sample::kName});

  hs->checkfornewentry(650, 1, 1, 0);
  press(kKeyReturn);  // at once: the name stays as offered, below the equal older score
  EXPECT_EQ(hs->getname(0, 5), "z");
  EXPECT_EQ(hs->getname(0, 6), "NEW ENTRY");
}

TEST_F(HScore, EntryIsEditedInItsOwnTableAndTheNewestWins) {
  cHScore *hs = loaded(file(kTable0));
  hs->checkfornewentry(650, 1, 1, 0);  // row 5
  hs->checkfornewentry(950, 1, 1, 0);  // row 1; the older entry moves to row 6
  hs->setmode(3);                      // a click shows the story table meanwhile
  press(kKeyQ);
  EXPECT_EQ(hs->getname(0, 1), "q");
  EXPECT_EQ(hs->getname(0, 6), "NEW ENTRY");
  for (int row = 0; row < 10; row++) EXPECT_EQ(hs->getname(2, row), "BOB");
  EXPECT_EQ(hs->getshowmode(), 0) << "typing shows the name's own table again";
  // The older entry is final as it stood: a new result's name starts afresh.
  press(kKeyReturn);
  hs->checkfornewentry(640, 1, 1, 0);
  EXPECT_EQ(hs->getnamepos(), 0);
  press(kKeyR);
  EXPECT_EQ(hs->getname(0, 7), "r");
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
      {1, "GAME MODE: SUICIDE", "ACE", "5000", "87% HIT RATIO"},
      {2, "GAME MODE: ENDLESS", "BOB", "2000", "11 WAVES"},
      {3, "GAME MODE: STORY", "BOB", "1000", "20% HIT RATIO"},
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
              std::make_tuple(240, 78, 255, 0, 0));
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

  // One wave is counted in the singular.
  for (const auto &[waves, third] :
       {std::pair<int, std::string>{0, "0 WAVES"}, {1, "1 WAVE"}, {2, "2 WAVES"}}) {
    hs->checkfornewentry(1000000 + waves, 1, waves, 1);  // row 0 of the endless table
    hs->finishentry();
    hs->setmode(2);
    Probe::clearTexts();
    hs->render(video.screen());
    ASSERT_EQ(Probe::texts().size(), 31u);
    EXPECT_EQ(Probe::texts()[3].text, third);
  }
  hs->setmode(3);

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
  // On the placeholder's first letter at first; letters and blanks move the
  // cursor right, Backspace and Left move it left; it stops after the tenth character.
  const Step steps[] = {{kKeyUnknown, 0}, {kKeyA, 1}, {kKeySpace, 2}, {kKeyBackspace, 1},
                        {kKeyB, 2},       {kKeyC, 3}, {kKeyLeft, 2},  {kKeyEnd, 3}};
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
  EXPECT_EQ(Probe::findText("_")->x, nameX + Probe::kCharWidth * 10) << "after the tenth character";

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
  r.setup.mode = number(GameMode::kSuicide);
  r.lengths.push_back(mark);
  return r;
}

std::vector<std::string> replayfiles(const TempTree &tree) {
  std::vector<std::string> names;
  const fs::path folder = tree.path("player/data/vantorix/replays");
  // A folder that was never made counts as no files; directory_iterator would throw on it.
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
  EXPECT_EQ(replayfiles(tree)[0], "t1-850-1-2-61.vtxr");  // "a"

  hs = loaded(file(kTable0));  // a later run: the player's file has the row
  ASSERT_TRUE(hs->haswatch(0, 3));
  cReplay back;
  ASSERT_TRUE(hs->replayof(0, 3, back));
  ASSERT_EQ(back.lengths.size(), 1u);
  EXPECT_EQ(back.lengths[0], 7u);
  EXPECT_EQ(back.row.name, "a");

  // Damaged on disk: one line, and the table as it was.
  const std::string path = hs->replaypath(0, 3);
  std::string bytes = tree.read("player/data/vantorix/replays/" + replayfiles(tree)[0]);
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 1);
  tree.write("player/data/vantorix/replays/" + replayfiles(tree)[0], bytes);
  CaptureStdout();
  EXPECT_FALSE(hs->replayof(0, 3, back));
  EXPECT_EQ(GetCapturedStdout(), "cannot play " + path + ": the replay is damaged\n");
  EXPECT_EQ(hs->getname(0, 3), "a");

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
  // 10 is below the lowest score of 200, so no row is made. The recording handed over next has
  // nothing to belong to and must not be attached to an existing row.
  hs->checkfornewentry(10, 1, 1, 0);
  hs->keepreplay(tape(1));
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  EXPECT_TRUE(replayfiles(tree).empty());
  // The folder is made only when there is a replay to write, so an ordinary save must not create
  // it empty.
  EXPECT_FALSE(fs::exists(tree.path("player/data/vantorix/replays")));
  for (int row = 0; row < cHScore::kNumRows; row++) EXPECT_FALSE(hs->haswatch(0, row));
}

namespace {
const char kReplays[] = "player/data/vantorix/replays";

std::string notoursline(const TempTree &tree) {
  return tree.path(kReplays) +
         " is not the game's own folder: replays are kept in memory this run\n";
}

std::set<std::string> listing(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}
}  // namespace

// What is at the replays folder's name and is not the player's own folder is
// never written or tidied: this run keeps its replays in memory, after one line.
TEST_F(HScore, ReplaysFolderNotTheGamesOwnIsLeftAlone) {
  const std::set<std::string> strangers = {"photo.jpg", "thesis.odt", "t1-1-1-1-41.vtxr"};
  for (const std::string &name : strangers) tree.write("elsewhere/" + name, "theirs\n");
  const std::string folder = tree.path(kReplays), elsewhere = tree.path("elsewhere");
  struct Case {
    const char *what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a link to another folder", [&] { fs::create_symlink(elsewhere, folder); }},
      {"another user's folder",
       [&] {
         fs::create_directory(folder);
         for (const std::string &name : strangers)
           tree.write(std::string(kReplays) + "/" + name, "theirs\n");
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
       }},
      {"a file", [&] { tree.write(kReplays, "theirs\n"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "another user's folder" && geteuid() != 0) continue;  // chown
    tree.write(TempTree::kPlayerScores, file(kTable0));
    c.plant();
    cHScore::delInstance();
    cHScore *hs = cHScore::getInstance();
    const std::string out = stdoutOf([&] {
      hs->load();
      hs->checkfornewentry(850, 1, 2, 0);
      hs->keepreplay(tape(7));
      hs->finishentry();
      EXPECT_TRUE(hs->save());
      hs->checkfornewentry(860, 1, 2, 0);
      EXPECT_TRUE(hs->save());
    });
    EXPECT_EQ(out, notoursline(tree) + "hishcores loaded\nhighscores saved\nhighscores saved\n");
    if (fs::is_directory(folder)) {
      EXPECT_EQ(listing(folder), strangers);
    }
    EXPECT_EQ(listing(elsewhere), strangers);
    cReplay back;
    ASSERT_TRUE(hs->haswatch(0, 4));
    ASSERT_TRUE(hs->replayof(0, 4, back));
    EXPECT_EQ(back.lengths.at(0), 7u);
    EXPECT_FALSE(hs->haswatch(0, 3));  // the second result brought no replay
    fs::remove_all(folder);
  }
}

// The tidy-up takes only replay files of the game's own names that no row
// names, and temporaries of them once old; a few hundred at most a save.
TEST_F(HScore, TidyUpRemovesOnlyTheGamesOwnUnnamedReplays) {
  tree.write(TempTree::kPlayerScores, file(kTable0));
  const std::string folder = tree.path(kReplays);
  const std::set<std::string> kept = {"friend.vtxr",
                                      "notes.txt",
                                      "t9-1-1-1-41.vtxr",
                                      "t1-1-1-1-4.vtxr",
                                      "t1-1-1-1-41.vtxr.fresh1",
                                      "t1-1-x-1-41.vtxr"};
  const std::set<std::string> gone = {"t1-1-1-1-41.vtxr", "t3--5-0-0-.vtxr", "t2-1-1-1-4141-3.vtxr",
                                      "t1-1-1-1-41.vtxr.Old123"};
  for (const auto &names : {kept, gone}) {
    for (const std::string &name : names) tree.write(std::string(kReplays) + "/" + name, "x");
  }
  const struct timeval old[2] = {{time(nullptr) - 61, 0}, {time(nullptr) - 61, 0}};
  ASSERT_EQ(utimes((folder + "/t1-1-1-1-41.vtxr.Old123").c_str(), old), 0);
  cHScore *hs = loaded(file(kTable0));
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  EXPECT_EQ(listing(folder), kept);

  constexpr int kMany = 600;
  for (int i = 0; i < kMany; i++)
    tree.write(std::string(kReplays) + "/t2-" + std::to_string(i) + "-0-0-.vtxr", "x");
  std::vector<size_t> left;
  for (int save = 0; save < 3; save++) {
    stdoutOf([&] { EXPECT_TRUE(hs->save()); });
    left.push_back(listing(folder).size() - kept.size());
  }
  EXPECT_GE(left[0], 300u) << "one save took too many";
  EXPECT_LT(left[0], static_cast<size_t>(kMany)) << "the save took none";
  EXPECT_LT(left[1], left[0]);
  EXPECT_EQ(left[2], 0u);
}

// Identical rows each keep their own replay, found again by a later run, and
// the one pushed out takes only its own file.
TEST_F(HScore, IdenticalRowsKeepAReplayEach) {
  tree.write(TempTree::kPlayerScores, file(kTable0));
  cHScore *hs = loaded(file(kTable0));
  for (Uint32 mark : {7u, 8u}) {
    hs->checkfornewentry(850, 1, 2, 0);
    hs->keepreplay(tape(mark));
    hs->finishentry();
  }
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  const std::string base = "t1-850-1-2-4e455720454e545259";  // "NEW ENTRY"
  EXPECT_EQ(listing(tree.path(kReplays)),
            (std::set<std::string>{base + ".vtxr", base + "-2.vtxr"}));
  EXPECT_EQ(fs::status(tree.path(kReplays)).permissions(), fs::perms::owner_all);

  hs = loaded(tree.read(TempTree::kPlayerScores));  // a later run
  cReplay back;
  for (int row : {3, 4}) {
    ASSERT_TRUE(hs->replayof(0, row, back)) << row;
    EXPECT_EQ(back.lengths.at(0), static_cast<Uint32>(4 + row)) << row;
  }
  // Six better results: the lower twin goes, the older one stays.
  for (int i = 0; i < 6; i++) {
    hs->checkfornewentry(2000 + i, 1, 1, 0);
    hs->finishentry();
  }
  stdoutOf([&] { EXPECT_TRUE(hs->save()); });
  EXPECT_EQ(listing(tree.path(kReplays)), std::set<std::string>{base + ".vtxr"});
  EXPECT_EQ(hs->getentry(0, 9).score, 850);
  ASSERT_TRUE(hs->replayof(0, 9, back));
  EXPECT_EQ(back.lengths.at(0), 7u);
}

namespace {
// Another game holding the save's lock: an open file of its own, locked.
class HeldLock {
 public:
  explicit HeldLock(const std::string &path)
      : fd_(open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() { release(); }
  bool locked() const { return locked_; }
  void release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool locked_ = false;
};

Uint32 g_stepms = 0;
Uint32 g_termat = 0;  // ms waited when SIGTERM arrives; 0 for never
// Real pauses stay a few: each one moves the fake clock on by a step.
void onlockwait(Uint32 waited) {
  if (g_termat != 0 && waited >= g_termat) raise(SIGTERM);
  FakeClock::advance(g_stepms);
}
}  // namespace

// A save meeting a lock another game holds gives up after a few seconds, or
// at once on a quit request, keeps the results and saves them at the next
// chance: the next save, or the end of the program.
TEST_F(HScore, HeldLockIsWaitedForAFewSecondsAndTheResultsSavedLater) {
  struct Case {
    const char *what;
    Uint32 stepms, termat;
    Uint32 atleast, below;  // ms waited
    bool savedbyend;        // by the end of the program rather than a save
  };
  const Case cases[] = {
      {"held on", 500, 0, 3000, 3600, false},
      {"SIGTERM while waiting", 100, 300, 300, 1000, true},
  };
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  cSignals::install();
  cHScore::setlockwaithook(onlockwait);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    tree.write(TempTree::kPlayerScores, file(kTable0));
    cHScore *hs = loaded(file(kTable0));
    hs->checkfornewentry(850, 1, 2, 0);
    hs->keepreplay(tape(7));
    hs->finishentry();
    g_stepms = c.stepms;
    g_termat = c.termat;
    HeldLock other(tree.path(std::string(TempTree::kPlayerScores) + ".lock"));
    ASSERT_TRUE(other.locked());
    const Uint32 start = FakeClock::now();
    const std::string out = stdoutOf([&] { EXPECT_FALSE(hs->save()); });
    const Uint32 waited = FakeClock::now() - start;
    EXPECT_EQ(out,
              "hscore.dat is locked by another game: the results are saved at the next chance\n");
    EXPECT_GE(waited, c.atleast);
    EXPECT_LT(waited, c.below);
    EXPECT_EQ(tree.read(TempTree::kPlayerScores), file(kTable0));
    other.release();
    const std::string later = stdoutOf([&] {
      if (c.savedbyend) {
        cHScore::delInstance();
      } else {
        EXPECT_TRUE(hs->save());
      }
    });
    EXPECT_EQ(later, "highscores saved\n");
    hs = loaded(tree.read(TempTree::kPlayerScores));
    EXPECT_EQ(hs->getentry(0, 3).score, 850);
    cReplay back;
    ASSERT_TRUE(hs->replayof(0, 3, back));
    EXPECT_EQ(back.lengths.at(0), 7u);
    cSignals::clear();
  }
  cHScore::setlockwaithook(nullptr);
  sigaction(SIGTERM, &before, nullptr);
}
