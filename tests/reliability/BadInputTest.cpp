// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The real game against a copy of the shipped data with one fault each: every
// bad input gets its message and the game either goes on or stops cleanly at
// start-up, never crashing, hanging or losing the high score table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "tests/reliability/DataCopy.h"
#include "tests/reliability/GameRun.h"

namespace fs = std::filesystem;

namespace {
// Reads in binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file; the tests compare with non-empty text, so a missing file
// still fails them.
std::string readfile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}
}  // namespace

namespace {
using script::click;
using script::key;

// The parent process gets the low eight bits of the exit status, which turns -1 into 255.
constexpr int kStartupFailed = 255;  // main returns -1
// Printed when the start-up fails. Together with the farewell below it tells a start-up that gave
// up from a run that reached its normal end.
const char kHint[] = "it looks like something was going wrong...";
const char kFarewell[] = "thanks for playing Vantorix";
const char kNoLeaks[] = "Congratulations! No memory leaks found!";

// Escape on the maker's title ends the program at once.
const std::string kQuitAtTitle = key(3, kKeyEscape);
// Past both title pictures to the main menu, then "EXIT GAME": the credits roll
// for a while, and escape there ends the program.
const std::string kThroughCredits =
    key(3, kKeySpace) + key(6, kKeySpace) + click(10, 320, 370) + key(80, kKeyEscape);
// To the high score list and back (escape there writes hscore.dat), then quit.
const std::string kThroughHighScores = key(3, kKeySpace) + key(6, kKeySpace) + click(10, 500, 270) +
                                       key(20, kKeyEscape) + key(25, kKeyEscape);

// A linear congruential generator in unsigned arithmetic, which wraps without harm. The same size
// and seed give the same bytes on each run, so a failure can be repeated. Seed 1 becomes
// 0x41C67EA6 in the first step, and bits 16 to 23 of that give the first byte, 0xC6.
std::string garbage(size_t n, unsigned seed) {
  std::string bytes(n, '\0');
  for (char &c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// Appends `value` with its lowest byte first, as RIFF and BMP headers store numbers: le(out, 0x55,
// 2) adds 55 00. `bytes` may be at most 4, because a shift by 32 or more is undefined for a 32-bit
// unsigned.
void le(std::string &out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A RIFF WAVE file of silence: `format` 1 is PCM, 3 IEEE float.
std::string wav(unsigned format, unsigned channels, unsigned rate, unsigned bits, unsigned frames) {
  // `align` is the size of one frame over all channels. For wav(1, 2, 22050, 16, 100) it is 2 * 16
  // / 8 = 4, which makes 400 bytes of data and a RIFF size of 436.
  const unsigned align = channels * bits / 8, data = frames * align;
  std::string out = "RIFF";
  // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the fmt chunk
  // and 8 for the header of the data chunk make the 36.
  le(out, 36 + data, 4);
  out += "WAVEfmt ";
  le(out, 16, 4);
  le(out, format, 2);
  le(out, channels, 2);
  le(out, rate, 4);
  le(out, rate * align, 4);
  le(out, align, 2);
  le(out, bits, 2);
  out += "data";
  le(out, data, 4);
  // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed with its middle at
  // 0, so silence needs a different fill byte.
  out.append(data, bits == 8 ? '\x80' : '\0');
  return out;
}

// An 8-bit palettised BMP (the game's screens are 16-bit).
std::string bmp8(int w, int h) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8, while 40 and 640 stay
  // as they are. The palette has 256 entries of four bytes, 1024 in all.
  const int row = (w + 3) / 4 * 4, palette = 256 * 4, pixels = row * h;
  std::string out = "BM";
  le(out, 54 + palette + pixels, 4);
  le(out, 0, 4);
  // Offset of the pixels: 14 bytes of file header, 40 of info header and the palette, so 1078. It
  // has to agree with what is really written ahead of them.
  le(out, 54 + palette, 4);
  le(out, 40, 4);
  le(out, w, 4);
  le(out, h, 4);
  le(out, 1, 2);
  le(out, 8, 2);
  le(out, 0, 4);
  le(out, pixels, 4);
  le(out, 2835, 4);
  le(out, 2835, 4);
  le(out, 256, 4);
  le(out, 0, 4);
  // The factor puts i into blue, green and red alike and leaves the fourth byte 0, which makes a
  // grey ramp from 0x000000 to 0xFFFFFF.
  for (int i = 0; i < 256; ++i) le(out, static_cast<unsigned>(i * 0x010101), 4);
  out.append(pixels, '\x07');
  return out;
}

// Splits at line feeds and drops them. A line feed at the end adds no empty last line, so a file
// of 30 ended rows counts as 30, and a last line without one still counts. A carriage return stays
// in its line.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// An unset variable becomes an empty string, since a std::string must not be built from a null
// pointer. SetUp then finds no font at that path and reports the missing tree.
std::string sourcedata() {
  const char *dir = std::getenv("VANTORIX_DATADIR");
  return dir != nullptr ? dir : "";
}

// `$D` in an expected line stands for the data folder of the run.
std::string expand(std::string line, const std::string &datadir) {
  // Each pass searches again from the start until no "$D" is left, so a line may name the folder
  // more than once. This relies on `datadir` holding no "$D" itself, or the loop would not end.
  for (size_t at; (at = line.find("$D")) != std::string::npos;) line.replace(at, 2, datadir);
  return line;
}

// A whole line of stdout; an expected line ending in '*' only has to start it.
bool saw(const GameRun::Result &result, const std::string &expected) {
  // Without a star the line goes to the result's own check. The star is for lines such as "Could
  // not load ogg $D/sfx/menu.ogg: *", where the reason after the colon is left open.
  if (expected.empty() || expected.back() != '*') return result.printed(expected);
  const std::string start = expected.substr(0, expected.size() - 1);
  for (const std::string &line : lines(result.out)) {
    if (line.compare(0, start.size(), start) == 0) return true;
  }
  return false;
}

// One fault and what the game must print for it. `fault` changes a private copy of the data before
// the game starts. Set `unprivileged` when the fault rests on file permissions, because root may
// read and write whatever the mode bits say.
struct Case {
  const char *what;
  std::function<void(const DataCopy &)> fault;
  std::vector<std::string> expected;  // whole lines of stdout
  bool unprivileged = false;
  std::string script = kThroughCredits;
};

// Fixture for runs of the real game on faulty data. play() applies a fault, runs the game and
// checks its output; a test then judges the exit status and, for runs that end normally, passes
// the same DataCopy to expectnoleaks(), which reads the report that run left in its home folder.
class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The font stands for the whole generated tree. A fatal failure here keeps the test body from
    // running, so a missing tree gives this one message instead of a failure in each case.
    ASSERT_TRUE(std::ifstream(sourcedata() + "/arial.ttf").good())
        << "no generated data tree at VANTORIX_DATADIR=" << sourcedata();
  }

  GameRun::Result play(const Case &c, const DataCopy &data, bool leakcheck) const {
    // The fault comes before the hand-over, so what it writes or changes is already in the copy
    // when givetonobody() is called. Both have to be done before the game starts.
    c.fault(data);
    if (c.unprivileged) data.givetonobody();
    GameRun run;
    run.datadir = data.root();
    run.workdir = data.workdir();
    run.script = c.script;
    run.unprivileged = c.unprivileged;
    // The game keeps its scores, replays and leak report below HOME. Pointing it into the copy
    // keeps runs apart from each other and from the real home folder of whoever runs the tests.
    run.env.push_back("HOME=" + data.home());
    // A failed start-up leaves the system alive by design; only full runs must end clean.
    if (!leakcheck) run.env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    GameRun::Result result = run.run();
    // These checks are EXPECT, not ASSERT: a fatal assertion needs a function that returns void,
    // and this one returns the result. The caller gets it even after a timeout or a missing line.
    EXPECT_FALSE(result.timedout);
    for (const std::string &line : c.expected) {
      EXPECT_TRUE(saw(result, expand(line, data.root())))
          << "missing line: " << expand(line, data.root()) << "\n--- stdout:\n"
          << result.out << "--- stderr:\n"
          << result.err;
    }
    return result;
  }

  // Blocks in the tracker's leak report of a run that ended normally; -1 in
  // builds without the tracker, where the sanitizer's leak check fails the run
  // itself. Libraries the game loads may hold a few blocks of their own to the
  // end, so a faulty run is compared with a run on the intact data.
  static int leakedblocks(const DataCopy &data) {
    // The path follows from the HOME that play() sets, so this must be given the copy of the run
    // in question, after that run has ended.
    std::ifstream report(data.home() + "/.local/state/vantorix/memleaks.log");
    if (!report) return -1;
    std::string line;
    while (std::getline(report, line)) {
      if (line.find(kNoLeaks) != std::string::npos) return 0;
      int count = 0;
      if (std::sscanf(line.c_str(), "%d memory leak", &count) == 1) return count;
    }
    return -2;  // a report without its count line
  }

  // Runs the game once on intact data and keeps the count for later calls. GoogleTest builds a new
  // fixture for each test, so the count serves the cases of one test and is taken again in the
  // next that asks for it.
  int baselineleaks() {
    if (baseline_ == kUnknown) {
      DataCopy data(sourcedata());
      // The fault does nothing and no line is expected. The longer script through the main menu
      // and the credits is used, so that the reference is a full run with a normal end.
      const Case intact{"intact data", [](auto &) {}, {}, false, kThroughCredits};
      const GameRun::Result result = play(intact, data, true);
      EXPECT_EQ(result.status, 0) << result.out << result.err;
      baseline_ = leakedblocks(data);
    }
    return baseline_;
  }

  void expectnoleaks(const DataCopy &data) {
    const int leaked = leakedblocks(data);
    // Left before baselineleaks() is called, so a build without the tracker does not pay for an
    // extra run of the game.
    if (leaked == -1) return;
    // Equal, not merely no higher: fewer blocks than the intact run fail as well. The report is
    // read through the data root, and home lies beside that, hence the "../home".
    EXPECT_EQ(leaked, baselineleaks()) << data.read("../home/.local/state/vantorix/memleaks.log");
  }

 private:
  // Must stay clear of what leakedblocks() can return, which is -2, -1, 0 or a count; otherwise a
  // real result would be taken for "not yet measured".
  static constexpr int kUnknown = -100;
  int baseline_ = kUnknown;
};

// Each fault hits something the start-up cannot do without. The message must name the file at
// fault, the exit status must be the failure one, and the farewell must be absent, which shows
// that the script did not end the game in the normal way.
TEST_F(BadInput, StartupStopsCleanlyWithTheMessageOfTheFault) {
  const std::vector<Case> cases = {
      {"font missing",
       [](auto &d) { d.remove("arial.ttf"); },
       {"failed to load font $D/arial.ttf with size 14"}},
      {"font empty",
       [](auto &d) { d.put("arial.ttf", ""); },
       {"failed to load font $D/arial.ttf with size 14"}},
      {"font is binary garbage",
       [](auto &d) { d.put("arial.ttf", garbage(5000, 1)); },
       {"failed to load font $D/arial.ttf with size 14"}},
      {"font unreadable",
       [](auto &d) { d.chmod("arial.ttf", 0); },
       {"failed to load font $D/arial.ttf with size 14"},
       true},
      {"last sample missing",
       [](auto &d) { d.remove("sfx/10.wav"); },
       {"loaded succesfully sample $D/sfx/9.wav", "Could not load sample $D/sfx/10.wav:"}},
      {"sample empty",
       [](auto &d) { d.put("sfx/1.wav", ""); },
       {"Could not load sample $D/sfx/1.wav:"}},
      {"sample is text",
       [](auto &d) { d.put("sfx/2.wav", "not a sound\n"); },
       {"Could not load sample $D/sfx/2.wav:"}},
      {"sample in a WAV encoding the mixer cannot read",
       [](auto &d) { d.put("sfx/4.wav", wav(0x55, 1, 22050, 16, 100)); },  // MP3 in a WAV
       {"Could not load sample $D/sfx/4.wav:"}},
      {"sample truncated inside its header",
       [](auto &d) { d.put("sfx/5.wav", wav(1, 2, 22050, 16, 100).substr(0, 30)); },
       {"Could not load sample $D/sfx/5.wav:"}},
      {"overlay bitmap missing",
       [](auto &d) { d.remove("gfx/display/timer.bmp"); },
       {"failed to load sprite $D/gfx/display/timer.bmp"}},
      {"overlay bitmap truncated",
       [](auto &d) {
         // Keeps the first third, so the file begins like the shipped bitmap and then runs out of
         // data, unlike the cases of text or garbage.
         const std::string bmp = d.read("gfx/display/gameover.bmp");
         d.put("gfx/display/gameover.bmp", bmp.substr(0, bmp.size() / 3));
       },
       {"failed to load sprite $D/gfx/display/gameover.bmp"}},
      {"text where a bitmap belongs",
       [](auto &d) { d.put("gfx/display/nextwave.bmp", "BM but not really\n"); },
       {"failed to load sprite $D/gfx/display/nextwave.bmp"}},
      {"menu bitmap empty",
       [](auto &d) { d.put("gfx/menu/hs.bmp", ""); },
       {"failed to load sprite $D/gfx/menu/hs.bmp"}},
      {"menu bitmap is binary garbage",
       [](auto &d) { d.put("gfx/menu/cursor.bmp", "BM" + garbage(3000, 2)); },
       {"failed to load sprite $D/gfx/menu/cursor.bmp"}},
      {"credits missing",
       [](auto &d) { d.remove("credits"); },
       {"hey....where's the credit file?"}},
      {"credits empty",
       [](auto &d) { d.put("credits", ""); },
       {"hmpf....no content in the credits file??"}},
      {"credits unreadable",
       [](auto &d) { d.chmod("credits", 0); },
       {"hey....where's the credit file?"},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case, so one fault cannot hide or cause the result of the next.
    DataCopy data(sourcedata());
    const GameRun::Result result = play(c, data, false);
    EXPECT_EQ(result.status, kStartupFailed) << result.out << result.err;
    EXPECT_TRUE(result.printed(kHint));
    EXPECT_FALSE(result.printed(kFarewell));
  }
}

// Sets up its run by hand because play() uses the root of the copy as data folder, while this test
// needs a path that does not exist. The work folder is still a real one.
TEST_F(BadInput, DataFolderMissingStopsStartUp) {
  DataCopy data(sourcedata());
  GameRun run;
  run.datadir = data.root() + "/nowhere";
  run.workdir = data.workdir();
  run.script = kQuitAtTitle;
  // As in play(), leak detection is off because a failed start-up leaves the system alive.
  run.env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
  const GameRun::Result result = run.run();
  EXPECT_EQ(result.status, kStartupFailed) << result.out << result.err;
  EXPECT_TRUE(result.printed("config file: " + run.datadir + "/config.cfg doesn't exist"));
  // Both messages come from one run: the missing config file is reported and passed over, and the
  // missing font then ends the start-up.
  EXPECT_TRUE(result.printed("failed to load font " + run.datadir + "/arial.ttf with size 14"));
  EXPECT_TRUE(result.printed(kHint));
}

// The counterpart to the start-up test: after these faults the game must reach its menu, play the
// script through and end with status 0, the farewell and no more leaked blocks than on intact
// data.
TEST_F(BadInput, GameGoesOnPastFaultsThatDoNotStopIt) {
  // 10,008 characters and a line feed. The case below puts a valid P1_LEFT=97 between two such
  // lines, and "player one left key:a" shows that the reader finds the next line again after a
  // long one.
  const std::string longline = "P1_SHOT=" + std::string(10000, '7') + "\n";
  const std::vector<Case> cases = {
      {"config missing",
       [](auto &d) { d.remove("config.cfg"); },
       {"config file: $D/config.cfg doesn't exist",
        "failed to read left key for player one: using left arrow",
        "failed to read special key for player two: using right shift"}},
      {"config empty",
       [](auto &d) { d.put("config.cfg", ""); },
       {"failed to read left key for player one: using left arrow"}},
      {"config unreadable",
       [](auto &d) { d.chmod("config.cfg", 0); },
       {"config file: $D/config.cfg cannot be opened: Permission denied"},
       true},
      {"config line of 10,000 characters",
       [&](auto &d) { d.put("config.cfg", longline + "P1_LEFT=97\nP2_LEFT=" + longline); },
       {"player one left key:a"}},
      {"config numbers negative, huge, not a number, with trailing text",
       [](auto &d) {
         // One line for each kind of bad number: negative, too large for a 32-bit int, a word, and
         // a number with text behind it. The last still counts as 97, the code of "a", which is
         // why the special key reads back as a, while -5 ends up as an unknown key.
         d.put("config.cfg", "P1_LEFT=-5\nP1_RIGHT=99999999999\nP1_SHOT=abc\nP1_SPECIAL=97 junk\n");
       },
       {"player one left key:unknown key", "player one special key:a"}},
      {"config is binary garbage",
       [](auto &d) { d.put("config.cfg", garbage(20000, 3)); },
       {"reading key maps"}},
      {"sample of another depth, rate and channel count",
       [](auto &d) { d.put("sfx/3.wav", wav(1, 1, 11025, 8, 500)); },
       {"loaded succesfully sample $D/sfx/3.wav"}},
      {"menu music is a corrupt Ogg",
       [](auto &d) { d.put("sfx/menu.ogg", "OggS" + garbage(4000, 4)); },
       {"Could not load ogg $D/sfx/menu.ogg: *"}},
      {"menu bitmap of another depth",
       [](auto &d) { d.put("gfx/menu/credits.bmp", bmp8(640, 480)); },
       {"loaded sprite $D/gfx/menu/credits.bmp"}},
      {"credits are binary garbage", [](auto &d) { d.put("credits", garbage(3000, 5)); }, {}},
      {"credits with lone line feeds, printf codes and a 300-character line",
       [](auto &d) { d.put("credits", "a\nb %s %n\n" + std::string(300, 'w') + "\r\n"); },
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DataCopy data(sourcedata());
    // With the leak check on, the sanitizer itself can fail the run through its exit status, in
    // builds that have it.
    const GameRun::Result result = play(c, data, true);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_TRUE(result.printed(kFarewell));
    expectnoleaks(data);
  }
}
}  // namespace

namespace {
// 30 rows as the game writes them: name, score, hit ratio, waves.
std::string tablefile(int rows, int from = 0) {
  // Scores fall by 10 a row, so the rows are in order and no two are alike; row 27 is "row27 99730
  // 27 1". A row depends on its number alone, so the first 30 of tablefile(500) equal
  // tablefile(30), and tablefile(28, 2) gives rows 2 to 29.
  std::string out;
  for (int i = from; i < from + rows; ++i) {
    out += "row" + std::to_string(i) + " " + std::to_string(100000 - 10 * i) + " " +
           std::to_string(i % 101) + " " + std::to_string(i % 26) + "\n";
  }
  return out;
}

// The leading blank is the separator after an empty name, so each row still has its four fields.
// This is the form in which unfilled places are saved.
std::string emptyrows(int rows) {
  std::string out;
  for (int i = 0; i < rows; ++i) out += " 0 0 0\n";
  return out;
}

std::string repeated(const std::string &line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// `after` is compared with the saved file byte by byte, so it must hold the separators and the
// final line feed too. The row helpers above build it.
struct ScoreCase {
  const char *what;
  std::function<void(const DataCopy &)> fault;
  std::vector<std::string> expected;
  std::string after;  // hscore.dat once the game has ended
  bool unprivileged = false;
};
}  // namespace

// Whatever the file held, 30 whole rows must come out: short files are filled up with empty rows,
// long ones cut, and a missing one replaced by the dummy tables. The script visits the high score
// list, because leaving it is what writes the file.
TEST_F(BadInput, HighScoreFileAlwaysReadsBackAsWholeTables) {
  const std::string table = tablefile(30);
  // Two special rows and rows 2 to 29 make a full set of 30. The empty name must survive as it is,
  // and the name of 40 letters must come back as its first 10.
  const std::string named = " 900 50 3\n" + std::string(40, 'N') + " 800 40 2\n" + tablefile(28, 2);
  const std::vector<ScoreCase> cases = {
      {"missing",
       [](auto &d) { d.remove("hscore.dat"); },
       {"failed to open hscore.dat", "creating dummy highscore tables...",
        "dummy tables generated,saving to hscore.dat", "highscores saved"},
       repeated("QuiLaX@ 666 100 0\n", 30)},
      {"empty", [](auto &d) { d.put("hscore.dat", ""); }, {"hishcores loaded"}, emptyrows(30)},
      {"five lines",
       [](auto &d) { d.put("hscore.dat", tablefile(5)); },
       {"hishcores loaded"},
       tablefile(5) + emptyrows(25)},
      {"500 lines",
       [](auto &d) { d.put("hscore.dat", tablefile(500)); },
       {"hishcores loaded"},
       table},
      {"names of 0 and 40 characters",
       [&](auto &d) { d.put("hscore.dat", named); },
       {"hishcores loaded"},
       " 900 50 3\n" + std::string(10, 'N') + " 800 40 2\n" + tablefile(28, 2)},
      {"read-only data folder: the player's file is written",
       [&](auto &d) {
         d.put("hscore.dat", table);
         // The mode is changed last, since no file could be added to the folder afterwards. The
         // case runs unprivileged, because a read-only mode does not hold root back.
         d.chmod(".", 0555);
       },
       {"hishcores loaded", "highscores saved"},
       table,
       true},
      {"write-protected player's file",
       [&](auto &d) {
         // The two files differ, so the result shows which one was used: the player's file must
         // still hold `table` at the end, not the rows from 5 on that lie in the data folder.
         d.put("hscore.dat", tablefile(30, 5));
         d.put("../home/.local/share/vantorix/hscore.dat", table);
         d.chmod("../home/.local/share/vantorix/hscore.dat", 0444);
       },
       {"hishcores loaded", "failed to create hscore.dat"},
       table},
      {"player's file is a FIFO: the installed tables, then a file replaces it",
       [&](auto &d) {
         d.put("hscore.dat", table);
         // mkfifo makes no parent folders, so they have to exist first.
         fs::create_directories(d.home() + "/.local/share/vantorix");
         // Nobody writes to this FIFO, so a plain open for reading would wait for ever and show up
         // as a timeout. Once the game has put a regular file in its place, readfile() can read it
         // back.
         mkfifo(d.playerscores().c_str(), 0644);
       },
       {"hishcores loaded", "highscores saved"},
       table},
  };
  for (const ScoreCase &sc : cases) {
    SCOPED_TRACE(sc.what);
    DataCopy data(sourcedata());
    const Case c{sc.what, sc.fault, sc.expected, sc.unprivileged, kThroughHighScores};
    const GameRun::Result result = play(c, data, true);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // A score file that was never written reads as an empty string, which matches none of the
    // expected tables, so this also checks that it exists.
    EXPECT_EQ(readfile(data.playerscores()), sc.after);
    expectnoleaks(data);
  }
}

// Both places for the scores are closed: the data folder is read-only and the home folder cannot
// be made. The game must say so, keep its tables in memory and still end normally.
TEST_F(BadInput, WithoutAPlayerFolderTheTablesStayInMemory) {
  DataCopy data(sourcedata());
  const Case c{"no player folder, read-only data folder without hscore.dat",
               [](auto &d) {
                 d.remove("hscore.dat");
                 // After the removal above, because deleting a file needs write permission on its
                 // folder.
                 d.chmod(".", 0555);
                 // fs::remove takes away a folder only if it is empty. The file put in its place
                 // next makes every attempt to create a folder below HOME fail.
                 fs::remove(d.home());
                 d.put("../home", "a file where the home folder belongs");
               },
               {"failed to open hscore.dat", "creating dummy highscore tables...",
                "dummy tables generated,saving to hscore.dat",
                "no folder for the player's hscore.dat: the high scores stay in memory"},
               true,
               kThroughHighScores};
  const GameRun::Result result = play(c, data, true);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_TRUE(result.printed(kFarewell));
  // The game must not fall back on writing into the data folder either.
  EXPECT_FALSE(data.exists("hscore.dat"));
  expectnoleaks(data);
}

// A replays folder that is a link to the player's other files: the game
// leaves every file there alone and keeps this run's replays in memory.
TEST_F(BadInput, ReplaysFolderLinkedElsewhereLeavesItsFilesAlone) {
  DataCopy data(sourcedata());
  const std::string elsewhere = data.home() + "/Documents";
  const std::string replays = data.home() + "/.local/share/vantorix/replays";
  const std::vector<std::string> theirs = {"photo.jpg", "thesis.odt", "t1-1-1-1-41.vtxr"};
  const Case c{"replays a link to another folder",
               [&](auto &) {
                 // The fault works on the home folder through the captured paths, so it has no use
                 // for its argument. The target and its files are made before the link that leads
                 // to them.
                 fs::create_directories(elsewhere);
                 // Each file holds its own name as content. The check after the run therefore
                 // notices a file that was emptied, overwritten, swapped or deleted.
                 for (const std::string &name : theirs)
                   std::ofstream(elsewhere + "/" + name) << name;
                 // Makes the parent alone; `replays` itself must not exist yet, or the link could
                 // not be created under that name.
                 fs::create_directories(data.home() + "/.local/share/vantorix");
                 fs::create_symlink(elsewhere, replays);
               },
               {replays + " is not the game's own folder: replays are kept in memory this run",
                "highscores saved"},
               false,
               kThroughHighScores};
  const GameRun::Result result = play(c, data, true);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  for (const std::string &name : theirs) EXPECT_EQ(readfile(elsewhere + "/" + name), name);
  expectnoleaks(data);
}

// What garbage turns into is not laid down, just that it becomes 30 lines and that a second run
// changes nothing more.
TEST_F(BadInput, HighScoreFileOfBinaryGarbageSettlesIntoThirtyLines) {
  DataCopy data(sourcedata());
  const Case c{"garbage",
               [](auto &d) { d.put("hscore.dat", garbage(6000, 6)); },
               {"hishcores loaded", "highscores saved"},
               false,
               kThroughHighScores};
  const GameRun::Result first = play(c, data, true);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  // Kept from the first run as the reference, because the second run writes the same file again.
  const std::string saved = readfile(data.playerscores());
  EXPECT_EQ(lines(saved).size(), 30u);

  // What was saved once reads back as the same tables.
  const Case again{"saved garbage", [](auto &) {}, {"hishcores loaded"}, false, kThroughHighScores};
  // Uses the same copy of the data, with a fault that does nothing, so the game starts from the
  // file it has just saved. Running `c` again would put the garbage back first.
  const GameRun::Result second = play(again, data, true);
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_EQ(readfile(data.playerscores()), saved);
}

namespace {
// The main menu into a one-player suicide game of the first group with the
// first ship; 200 frames of play, then Escape twice (the game, then the
// program). A set-up that fails goes back to the main menu, where the first
// Escape already ends the program.
const std::string kIntoAGame = key(3, kKeySpace) + key(6, kKeySpace) + click(9, 320, 150) +
                               click(12, 100, 260) + click(15, 310, 360) + click(18, 310, 360) +
                               key(220, kKeyEscape) + key(225, kKeyEscape);
// The last loader of a game's set-up: a game whose set-up printed it runs.
const char kSetUpDone[] = "effect graphics succesfully loaded";

// Builds a stage file of `n` enemies that lie on the field and have a valid type, so their number
// is the one thing wrong with it. x stays within 20 to 599, y within 20 to 290 and the type within
// 0 to 6. The 31st record (i = 30) is "550 80 2 0 0 1".
std::string records(int n, int alive) {
  std::string out = "1\n";
  for (int i = 0; i < n; ++i) {
    out += std::to_string(20 + (i * 37) % 580) + " " + std::to_string(20 + (i / 15) * 30 % 300) +
           " " + std::to_string(i % 7) + " 0 " + std::to_string(i % 5) + " " +
           std::to_string(alive) + "\n";
  }
  return out;
}

const std::string kInstalled = VANTORIX_INSTALL_DATADIR;  // the build's, as frame lists name it

// Unlike a start-up fault, a bad game file does not fail the program: the exit status is 0 either
// way. `runs` therefore says whether the set-up got to its end or the player was sent back to the
// menu.
struct GameCase {
  const char *what;
  std::function<void(const DataCopy &)> fault;
  std::vector<std::string> expected;
  bool runs;  // the set-up completes and the game is played
};
}  // namespace

TEST_F(BadInput, GameSetUpTakesBadStageAnimAndMusicFiles) {
  const std::vector<GameCase> cases = {
      {"stage file with 31 enemies",
       [](auto &d) { d.put("lvl/stage1.lvl", records(31, 1)); },
       {"stage file $D/lvl/stage1.lvl places more than 30 enemies, the rest are ignored"},
       true},
      {"stage file with 1000 enemies",
       [](auto &d) { d.put("lvl/stage1.lvl", records(1000, 1)); },
       {"stage file $D/lvl/stage1.lvl places more than 30 enemies, the rest are ignored"},
       true},
      {"stage numbers negative, huge and out of range",
       [](auto &d) {
         d.put("lvl/stage1.lvl",
               "1\n-5000 -99999 0 0 0 1\n2147483647 2147483647 1 0 4 1\n100 50 9 0 7 1\n"
               "200 60 -1 0 -1 1\n-600 -400 2 0 2 1\n99999999999 1 2 3 4 5\n");
       },
       {"stage file $D/lvl/stage1.lvl: enemy at (-5000, -99999) at line 2 is off the playing "
        "field, record skipped",
        "stage file $D/lvl/stage1.lvl: enemy at (2147483647, 2147483647) at line 3 is off the "
        "playing field, record skipped",
        "stage file $D/lvl/stage1.lvl: enemy type 9 at line 4 is not 0..6, record skipped",
        "stage file $D/lvl/stage1.lvl: \"99999999999\" at line 7 is not a number, reading "
        "stopped"},
       true},
      {"stage file with a token that is not a number",
       [](auto &d) { d.put("lvl/stage1.lvl", "1\n100 50 0 0 0 1\nabc 1 2 3 4 5\n"); },
       {"stage file $D/lvl/stage1.lvl: \"abc\" at line 3 is not a number, reading stopped"},
       true},
      {"stage file of binary garbage",
       [](auto &d) { d.put("lvl/stage1.lvl", garbage(4000, 7)); },
       {"failed to load background graphics $D/gfx/bgs/stage0.bmp"},
       false},
      {"stage file missing",
       [](auto &d) { d.remove("lvl/stage1.lvl"); },
       {"failed to open stage file:$D/lvl/stage1.lvl"},
       false},
      {"stage background truncated",
       [](auto &d) { d.put("gfx/bgs/stage1.bmp", d.read("gfx/bgs/stage1.bmp").substr(0, 100)); },
       {"failed to load sprite $D/gfx/bgs/stage1.bmp",
        "failed to load background graphics $D/gfx/bgs/stage1.bmp"},
       false},
      {"anim file missing",
       [](auto &d) { d.remove("gfx/exp/exp.txt"); },
       {"failed to load anim file:$D/gfx/exp/exp.txt"},
       false},
      {"anim file empty",
       [](auto &d) { d.put("gfx/player/r/normal.txt", " \n\t\n"); },
       {"anim file doesn't contain any animations: $D/gfx/player/r/normal.txt"},
       false},
      {"anim word of 600 characters",
       [](auto &d) { d.put("gfx/powerups/gun/gun.txt", kInstalled + std::string(600, 'x')); },
       {"failed to load anim file:$D/gfx/powerups/gun/gun.txt"},
       false},
      {"anim frame is a text file",
       [](auto &d) { d.put("gfx/gegner/0/f2.bmp", "not a bitmap\n"); },
       {"failed to load sprite $D/gfx/gegner/0/f2.bmp",
        "failed to load anim file:$D/gfx/gegner/0/0.txt"},
       false},
      {"anim frame of another depth",
       [](auto &d) { d.put("gfx/gegner/0/f2.bmp", bmp8(40, 30)); },
       {"loaded sprite $D/gfx/gegner/0/f2.bmp",
        "loaded succesfully anim file :$D/gfx/gegner/0/0.txt"},
       true},
      {"game music missing",
       [](auto &d) { d.remove("sfx/track1.ogg"); },
       {"Could not load ogg $D/sfx/track1.ogg: *"},
       true},
      {"game music is a corrupt Ogg",
       [](auto &d) { d.put("sfx/track1.ogg", "OggS" + garbage(9000, 8)); },
       {"Could not load ogg $D/sfx/track1.ogg: *"},
       true},
  };
  for (const GameCase &gc : cases) {
    SCOPED_TRACE(gc.what);
    DataCopy data(sourcedata());
    // The script has to start a game, since these files are not read before that.
    const Case c{gc.what, gc.fault, gc.expected, false, kIntoAGame};
    const GameRun::Result result = play(c, data, true);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_TRUE(result.printed(kFarewell));
    // An equality, so it fails both ways: when a game that should run does not, and when a broken
    // file is let through and played.
    EXPECT_EQ(result.printed(kSetUpDone), gc.runs) << result.out;
    expectnoleaks(data);
  }
}

namespace {
// Three ways in which a simple reader gets stuck or swamped: opening a FIFO waits for a writer,
// /dev/zero never reaches its end, and a huge file would have to be read whole.
enum class Plant { kFifo, kZero, kOverCap };

// Puts what a hostile local user could in place of `relative`.
void plant(const DataCopy &d, const std::string &relative, Plant what) {
  // Also needed because mkfifo and symlink both fail if the name is already taken.
  d.remove(relative);  // never through a hard link into the source tree
  const std::string path = d.path(relative);
  switch (what) {
    case Plant::kFifo:
      mkfifo(path.c_str(), 0644);
      break;
    case Plant::kZero:
      symlink("/dev/zero", path.c_str());
      break;
    case Plant::kOverCap:
      // Sparse, one byte above the largest cap of any kind.
      d.put(relative, "");
      // truncate() does not create a file, hence the empty one put there first. It then grows to
      // 67,108,865 bytes that read as zeros and take up hardly any disk space.
      truncate(path.c_str(), 64L * 1024 * 1024 + 1);
      break;
  }
}

// `script` is a reference, so it must be bound to a string that outlives the table, such as the
// constants at namespace scope, and not to a temporary.
struct HostileCase {
  const char *file;
  Plant what;
  std::string line;  // the reader's own failure message
  bool startfails;
  const std::string &script;
};
}  // namespace

// A FIFO, a link to /dev/zero or a file far too large, for each kind of
// reader: never a hang or an endless read, only the reader's own message.
TEST_F(BadInput, HostileFilesCountAsUnreadable) {
  // The same words as for a file that is not there: the reader treats a FIFO or a device as a
  // missing file, and the game goes on without it.
  const std::string config = "config file: $D/config.cfg doesn't exist";
  const std::string scores = "failed to open hscore.dat";
  const std::string credits = "hey....where's the credit file?";
  const std::string font = "failed to load font $D/arial.ttf with size 14";
  const std::vector<HostileCase> cases = {
      {"config.cfg", Plant::kFifo, config, false, kThroughCredits},
      {"config.cfg", Plant::kZero, config, false, kThroughCredits},
      {"hscore.dat", Plant::kFifo, scores, false, kThroughCredits},
      {"hscore.dat", Plant::kZero, scores, false, kThroughCredits},
      {"hscore.dat", Plant::kOverCap, scores, false, kThroughCredits},
      {"credits", Plant::kFifo, credits, true, kThroughCredits},
      {"credits", Plant::kZero, credits, true, kThroughCredits},
      {"arial.ttf", Plant::kFifo, font, true, kThroughCredits},
      {"arial.ttf", Plant::kZero, font, true, kThroughCredits},
      {"sfx/1.wav", Plant::kFifo, "Could not load sample $D/sfx/1.wav:", true, kThroughCredits},
      {"sfx/2.wav", Plant::kZero, "Could not load sample $D/sfx/2.wav:", true, kThroughCredits},
      {"gfx/menu/start.bmp", Plant::kFifo, "failed to load sprite $D/gfx/menu/start.bmp", true,
       kThroughCredits},
      {"gfx/menu/hs.bmp", Plant::kOverCap, "failed to load sprite $D/gfx/menu/hs.bmp", true,
       kThroughCredits},
      {"sfx/menu.ogg", Plant::kFifo, "Could not load ogg $D/sfx/menu.ogg: *", false,
       kThroughCredits},
      {"sfx/menu.ogg", Plant::kZero, "Could not load ogg $D/sfx/menu.ogg: *", false,
       kThroughCredits},
      {"gfx/exp/exp.txt", Plant::kFifo, "failed to load anim file:$D/gfx/exp/exp.txt", false,
       kIntoAGame},
      {"gfx/exp/exp.txt", Plant::kZero, "failed to load anim file:$D/gfx/exp/exp.txt", false,
       kIntoAGame},
      {"lvl/stage1.lvl", Plant::kFifo, "failed to open stage file:$D/lvl/stage1.lvl", false,
       kIntoAGame},
      {"lvl/stage1.lvl", Plant::kOverCap, "failed to open stage file:$D/lvl/stage1.lvl", false,
       kIntoAGame},
  };
  for (const HostileCase &hc : cases) {
    SCOPED_TRACE(std::string(hc.file) + " as " +
                 (hc.what == Plant::kFifo   ? "FIFO"
                  : hc.what == Plant::kZero ? "/dev/zero"
                                            : "file over the cap"));
    DataCopy data(sourcedata());
    // The lambda holds `hc` by reference, which is fine because play() calls it within the same
    // pass of the loop. A hang would be caught there too, as a timeout.
    const Case c{
        hc.file, [&](auto &d) { plant(d, hc.file, hc.what); }, {hc.line}, false, hc.script};
    // The leak check is left out just for the cases whose start-up fails, as those leave the
    // system alive.
    const GameRun::Result result = play(c, data, !hc.startfails);
    // A bad anim or stage file ends with 0 as well: it stops the set-up of the game, not the
    // program, and the script then leaves from the main menu.
    EXPECT_EQ(result.status, hc.startfails ? kStartupFailed : 0) << result.out << result.err;
    EXPECT_EQ(result.printed(kFarewell), !hc.startfails);
  }
}
