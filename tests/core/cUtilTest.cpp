// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/cSettings.h"
#include "core/cUtil.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

namespace {

// Checks config file lookup and writing, settings read as typed values, frame timing, rectangle
// collision and pixel drawing, largely through tables of cases run in a loop. The config tests
// write files into a TempTree, call cUtil or cSettings, and often capture stdout as well, because
// the printed reports are part of what is promised. PlayerConfig points the program at its tree,
// so that lookups see an installed config.cfg and a player's file laid over it. FrameClock drives
// time through FakeClock and drops the cUtil instance after each test, so no frame time carries
// over. Settings overrides and environment variables outlive a single call, so tests that change
// them must mind the tests that follow.
struct ConfigCase {
  const char *what;
  const char *file;
  const char *key;
  // nullopt means that the lookup yields no value, which differs from an empty value: "SCREEN=\n"
  // still yields "\n".
  std::optional<std::string> expected;
};

// A value runs from the equals sign through its newline, so the expected strings keep "\n". The
// long-line case matches only if a new piece starts exactly at the S of SCREEN, so its run of a's
// must keep its length. The \x escapes end at the S because S is no hex digit; a key starting with
// A to F would need a split literal.
const ConfigCase kConfigCases[] = {
    {"plain line keeps its newline", "SCREEN=0\n", "SCREEN", "0\n"},
    {"last line without newline", "SCREEN=0", "SCREEN", "0"},
    {"windows line end reads as a newline", "SCREEN=0\r\n", "SCREEN", "0\n"},
    {"a lone carriage return stays", "SCREEN=0\r", "SCREEN", "0\r"},
    {"byte order mark before the first key", "\xEF\xBB\xBFSCREEN=0\n", "SCREEN", "0\n"},
    {"byte order mark later is text", "A=1\n\xEF\xBB\xBFSCREEN=0\n", "SCREEN", std::nullopt},
    {"half a byte order mark is text", "\xEF\xBBSCREEN=0\n", "SCREEN", std::nullopt},
    {"spaces belong to the key", "P1_LEFT = 276\n", "P1_LEFT", std::nullopt},
    {"spaces belong to the value", "P1_LEFT= 276\n", "P1_LEFT", " 276\n"},
    {"comment line", "#SCREEN=0\n", "SCREEN", std::nullopt},
    {"indented hash is no comment", " #SCREEN=0\n", "SCREEN", std::nullopt},
    {"hash later in a line is text", "SCREEN=0#x\n", "SCREEN", "0#x\n"},
    {"value ends at the next equals sign", "SOUNDSYSTEM=0=1\n", "SOUNDSYSTEM", "0"},
    {"leading equals signs skipped", "==SCREEN=5\n", "SCREEN", "5\n"},
    {"bare key with newline", "SCREEN\n", "SCREEN", std::nullopt},
    {"bare key at end of file matches, yields nothing", "SCREEN", "SCREEN", std::nullopt},
    {"empty value is the newline", "SCREEN=\n", "SCREEN", "\n"},
    {"empty value at end of file", "SCREEN=", "SCREEN", std::nullopt},
    {"first match wins", "SCREEN=1\nSCREEN=0\n", "SCREEN", "1\n"},
    {"first match ends the search even when empty", "SCREEN=\nSCREEN=0\n", "SCREEN", "\n"},
    {"later line found", "# keys\nP1_LEFT=97\nSCREEN=1\n", "SCREEN", "1\n"},
    {"keys are case-sensitive", "screen=0\n", "SCREEN", std::nullopt},
    {"a long line is read in pieces of 99",
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aa"
     "aaaaSCREEN=7\n",
     "SCREEN", "7\n"},
    {"empty file", "", "SCREEN", std::nullopt},
};

TEST(ConfigValue, TableOfLineForms) {
  TempTree tree;
  for (const ConfigCase &c : kConfigCases) {
    tree.write("config.cfg", c.file);
    std::optional<std::string> got;
    // The lookup runs inside the capture, so one call gives both the value and anything it
    // printed.
    const std::string out =
        stdoutOf([&] { got = cUtil::getconfigvalue(tree.path("config.cfg"), c.key); });
    EXPECT_EQ(got, c.expected) << c.what;
    // A file that exists prints nothing, even when it is empty or lacks the key.
    EXPECT_EQ(out, "") << c.what;
  }
}

TEST(ConfigValue, MissingFileIsReportedPerLookup) {
  TempTree tree;
  const std::string path = tree.path("config.cfg");
  // Starts with a value, so that nullopt afterwards can only have come from the lookup.
  std::optional<std::string> got = "untouched";
  const std::string out = stdoutOf([&] {
    got = cUtil::getconfigvalue(path, "SCREEN");
    // A second key in the same missing file: the report is made per call, not once per path, so
    // the expected text holds the line twice.
    cUtil::getconfigvalue(path, "SOUNDSYSTEM");
  });
  EXPECT_EQ(got, std::nullopt);
  EXPECT_EQ(out, "config file: " + path + " doesn't exist\n" + "config file: " + path +
                     " doesn't exist\n");
}

// The player's config.cfg over the installed one, key by key.
class PlayerConfig : public ::testing::Test {
 protected:
  // Runs before each test body, so that calls which take no path, such as configvalue, find
  // config.cfg and the player's file inside this tree.
  void SetUp() override { tree.use_as_datadir(); }
  TempTree tree;
};

TEST_F(PlayerConfig, PlayerKeysWinKeyByKey) {
  tree.write("config.cfg", "SCREEN=1\nSOUNDSYSTEM=1\nP1_LEFT=97\n");
  // The player's file has a Windows line end, which must still read as "0\n", and an empty value,
  // which must still count as found.
  tree.write(TempTree::kPlayerConfig, "SOUNDSYSTEM=0\r\nP1_LEFT=\n");
  std::optional<std::string> screen, sound, left, right;
  const std::string out = stdoutOf([&] {
    screen = cUtil::configvalue("SCREEN");
    sound = cUtil::configvalue("SOUNDSYSTEM");
    left = cUtil::configvalue("P1_LEFT");
    right = cUtil::configvalue("P1_RIGHT");
  });
  EXPECT_EQ(screen, "1\n");  // not the player's: the installed default
  EXPECT_EQ(sound, "0\n");
  EXPECT_EQ(left, "\n");  // found there, so the installed 97 is not asked
  EXPECT_EQ(right, std::nullopt);
  EXPECT_EQ(out, "");
}

TEST_F(PlayerConfig, MissingFileIsReportedOnlyWhenBothAreMissing) {
  const std::string missing = "config file: " + tree.path("config.cfg") + " doesn't exist\n";
  // Neither file exists yet, so this must come before the writes below. The report names the
  // installed path alone.
  EXPECT_EQ(stdoutOf([] { cUtil::configvalue("SCREEN"); }), missing);
  tree.write(TempTree::kPlayerConfig, "SCREEN=0\n");
  EXPECT_EQ(stdoutOf([] { EXPECT_EQ(cUtil::configvalue("SOUNDSYSTEM"), std::nullopt); }), "");
  // Leaves the installed file as the only one, the reverse of the step before.
  tree.remove(TempTree::kPlayerConfig);
  tree.write("config.cfg", "SCREEN=0\n");
  EXPECT_EQ(stdoutOf([] { EXPECT_EQ(cUtil::configvalue("SCREEN"), "0\n"); }), "");
}

TEST_F(PlayerConfig, ConfigThereButUnreadableIsNotCalledMissing) {
  tree.write("config.cfg", "SCREEN=0\n");
  const std::string loop = tree.path("config.cfg");
  // symlink() fails if its name already exists, so the file has to go first.
  tree.remove("config.cfg");
  // A link to itself exists as a directory entry but cannot be opened by anyone, root included,
  // which permission bits could not achieve.
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  EXPECT_EQ(stdoutOf([] { EXPECT_EQ(cUtil::configvalue("SCREEN"), std::nullopt); }),
            "config file: " + loop + " cannot be opened: Too many levels of symbolic links\n");
}

TEST_F(PlayerConfig, AFailedWriteIsSaidOncePerFile) {
  struct Case {
    const char *what;
    // Puts the obstacle into the case's own tree before the first write is tried.
    std::function<void(const TempTree &)> make;
    const char *reason;
    bool asroot;  // root's permissions would let the write through
  };
  // The write-protected case is expected for root too, whom the system would let write, so that
  // refusal cannot rest on a failed open alone. The second case fails for every user, because a
  // plain file stands where a folder is needed.
  const Case cases[] = {
      {"write-protected file",
       [](const TempTree &t) {
         t.write(TempTree::kPlayerConfig, "P1_LEFT=97\n");
         chmod(t.path(TempTree::kPlayerConfig).c_str(), 0444);
       },
       "write-protected", true},
      {"a file where its folder belongs",
       [](const TempTree &t) { t.write("player/config/vantorix", "not a folder\n"); },
       "Not a directory", true},
      {"read-only folder",
       [](const TempTree &t) {
         t.write(TempTree::kPlayerConfig, "P1_LEFT=97\n");
         // Comes after the write, since a read-only folder takes no new files. The file keeps its
         // own permissions, so the refusal comes from the folder, where no entry can be made or
         // replaced.
         chmod(t.path("player/config/vantorix").c_str(), 0555);
       },
       "Permission denied", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.asroot && geteuid() == 0) continue;
    // A new tree gives each case a new path, so its one report is not held back by a report from
    // an earlier case.
    TempTree own;
    own.use_as_datadir();
    c.make(own);
    const std::string line = "config file: " + own.path(TempTree::kPlayerConfig) +
                             " cannot be written: " + c.reason + "\n";
    // Three refused calls, two sets and one unset, must together print the line once.
    EXPECT_EQ(stdoutOf([] {
                EXPECT_FALSE(cUtil::setconfigvalue("SCREEN", "0"));
                EXPECT_FALSE(cUtil::setconfigvalue("SCREEN", "1"));
                EXPECT_FALSE(cUtil::unsetconfigvalue("P1_LEFT"));
              }),
              line);
    // Gives the folder its write permission back; without it an ordinary user could not delete the
    // file inside.
    chmod(own.path("player/config/vantorix").c_str(), 0755);
  }
}

TEST_F(PlayerConfig, SetValueReplacesItsLineAndKeepsTheRest) {
  tree.write("config.cfg", "SCREEN=1\n");
  // Created with its folders when missing.
  ASSERT_TRUE(cUtil::setconfigvalue("SCREEN", "0"));
  EXPECT_EQ(tree.read(TempTree::kPlayerConfig), "SCREEN=0\n");
  // Mixes what a rewrite could damage: a byte order mark, a comment, both kinds of line end, a
  // repeated key and a last line without a newline.
  const std::string kept = "\xEF\xBB\xBF# my keys\r\nP1_LEFT=97\r\nSCREEN=1\r\nSCREEN=2\nP2_LEFT=1";
  tree.write(TempTree::kPlayerConfig, kept);
  ASSERT_TRUE(cUtil::setconfigvalue("SCREEN", "0"));
  ASSERT_TRUE(cUtil::setconfigvalue("SOUNDSYSTEM", "0"));
  // The first SCREEN line changes and keeps its "\r\n"; SCREEN=2 stays, as lookups stop at the
  // first match. P2_LEFT=1 gains a newline before SOUNDSYSTEM=0 is appended, or the two would run
  // together.
  EXPECT_EQ(
      tree.read(TempTree::kPlayerConfig),
      "\xEF\xBB\xBF# my keys\r\nP1_LEFT=97\r\nSCREEN=0\r\nSCREEN=2\nP2_LEFT=1\nSOUNDSYSTEM=0\n");
  EXPECT_EQ(cUtil::configvalue("SCREEN"), "0\n");
  EXPECT_EQ(cUtil::configvalue("SOUNDSYSTEM"), "0\n");
  EXPECT_EQ(tree.read("config.cfg"), "SCREEN=1\n");  // the installed defaults are never written
}

TEST_F(PlayerConfig, SetValueRefusesWhatCannotBeStoredAndLosesNothing) {
  tree.write(TempTree::kPlayerConfig, "P1_LEFT=97\n");
  // Each pair would read back wrongly: an equals sign ends a key or value, a leading hash makes a
  // comment, and a newline ends the line. "SCREEN=" with 120 digits is 127 characters, more than
  // the 99 read in one piece. The first pair spells out its type, which the braced ones after it
  // take over.
  for (const auto &pair : {std::pair<std::string, std::string>{"", "1"},
                           {"A=B", "1"},
                           {"#SCREEN", "1"},
                           {"SCREEN", "1=2"},
                           {"SCREEN", "1\n"},
                           {"SCREEN", std::string(120, '1')}}) {
    EXPECT_FALSE(cUtil::setconfigvalue(pair.first, pair.second)) << pair.first << pair.second;
  }
  chmod(tree.path(TempTree::kPlayerConfig).c_str(), 0444);
  EXPECT_FALSE(cUtil::setconfigvalue("SCREEN", "0"));
  // Checked after all the refusals above, so neither a bad pair nor the write-protected file may
  // have changed a byte.
  EXPECT_EQ(tree.read(TempTree::kPlayerConfig), "P1_LEFT=97\n");
  // With both XDG_CONFIG_HOME and HOME gone there is no folder to write to, and the call must
  // return false.
  unsetenv("XDG_CONFIG_HOME");
  const char *home = getenv("HOME");
  ASSERT_NE(home, nullptr);
  // Copied because the pointer from getenv need not stay valid once the variable is unset.
  const std::string saved = home;
  unsetenv("HOME");
  EXPECT_FALSE(cUtil::setconfigvalue("SCREEN", "0"));
  // The environment belongs to the whole process, so HOME is put back for the tests that follow.
  setenv("HOME", saved.c_str(), 1);
}

// Settings read as typed values: the registry's type, fallback and range.
TEST_F(PlayerConfig, SettingsReadAsTypedValuesWithoutLineEnds) {
  struct Case {
    Setting setting;
    const char *line;  // the installed file's line, or null for none
    int number;
  };
  // Numbers out of range go two ways. A volume moves to the nearest end, 200 to 128 and -5 to 0,
  // while a scale, choice or button takes its fallback, so SCALE=7 gives 0 and P2_JOY_PAUSE=40
  // gives 7. A key entry gives its first code, so "305,32" gives kKeyRCtrl.
  const Case cases[] = {
      {Setting::kScreen, nullptr, 0},  // no line: a window
      {Setting::kScreen, "SCREEN=0\r\n", 0},
      {Setting::kScreen, "SCREEN=yes\n", 1},
      {Setting::kScreen, "SCREEN=\n", 1},  // anything but 0
      {Setting::kSoundSystem, nullptr, 1},
      // Off takes a whole line 0, as the game has always read it: the value
      // ends at the second '=' without its newline, and a last line may lack one.
      {Setting::kSoundSystem, "SOUNDSYSTEM=0=1\n", 1},
      {Setting::kScreen, "SCREEN=0", 1},
      {Setting::kSoundSystem, "SOUNDSYSTEM=0\n", 0},
      {Setting::kScale, "SCALE=3\n", 3},
      {Setting::kScale, "SCALE=7\n", 0},  // beyond 4: the desktop chooses
      {Setting::kScale, "SCALE=x\n", 0},
      {Setting::kMusicVolume, nullptr, 128},
      {Setting::kMusicVolume, "MUSIC_VOLUME=200\n", 128},  // the nearest end
      {Setting::kMusicVolume, "MUSIC_VOLUME=-5\n", 0},
      {Setting::kMusicVolume, "MUSIC_VOLUME= 64 loud\n", 64},
      {Setting::kFlash, "FLASH=2\n", 2},
      {Setting::kFlash, "FLASH=0\n", 0},
      {Setting::kFlash, "FLASH=02\n", 1},  // only a choice's own number counts
      {Setting::kFlash, "FLASH=9\n", 1},
      {Setting::kP1Left, nullptr, kKeyLeft},
      {Setting::kP1Shot, "P1_SHOT=305,32\n", kKeyRCtrl},
      {Setting::kP1Left, "P1_LEFT=a\n", 0},  // as the key maps read it
      {Setting::kP2JoyPause, nullptr, 7},
      {Setting::kP2JoyPause, "P2_JOY_PAUSE=40\n", 7},  // no such button
      {Setting::kP2JoyPause, "P2_JOY_PAUSE=x\n", 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line != nullptr ? c.line : cSettings::row(c.setting).key);
    // A case without a line gets a file holding just a comment, so the file exists but has no
    // value. The player's file is never written here, so each lookup falls through to this one.
    tree.write("config.cfg", c.line != nullptr ? c.line : "#\n");
    EXPECT_EQ(cSettings::number(c.setting), c.number);
    if (cSettings::row(c.setting).type == cSettings::eType::kFlag) {
      EXPECT_EQ(cSettings::flag(c.setting), c.number != 0);
    }
  }
  // A reader with a fallback of its own (a pad's layout) learns that none was given.
  tree.write("config.cfg", "P1_JOY_PAUSE=40\nP2_JOY_PAUSE=6\nFLASH=5\nMUSIC_VOLUME=999\n");
  // number() would hide the bad 40 behind its fallback; value() returns nullopt, and does the same
  // for a key with no line, as SCALE shows below.
  EXPECT_EQ(cSettings::value(Setting::kP1JoyPause), std::nullopt);
  EXPECT_EQ(cSettings::value(Setting::kP2JoyPause), 6);
  EXPECT_EQ(cSettings::value(Setting::kFlash), std::nullopt);
  EXPECT_EQ(cSettings::value(Setting::kMusicVolume), 128) << "the nearest end is a value";
  EXPECT_EQ(cSettings::value(Setting::kScale), std::nullopt);
  // Key entries: the first code as atoi reads it, then every piece that has a number.
  tree.write("config.cfg", "P1_SHOT=305,32\nP1_LEFT=a,,x,97 junk,-3\nP2_LEFT=\n");
  EXPECT_EQ(cSettings::keycodes(Setting::kP1Shot), (std::vector<int>{305, 32}));
  // The first piece counts even when it is no number, so "a" gives 0. The empty piece and "x" are
  // dropped, "97 junk" gives 97 and "-3" stays negative.
  EXPECT_EQ(cSettings::keycodes(Setting::kP1Left), (std::vector<int>{0, 97, -3}));
  // An empty entry still has a first piece, hence {0}; a key with no line gives nullopt instead.
  EXPECT_EQ(cSettings::keycodes(Setting::kP2Left), (std::vector<int>{0}));
  EXPECT_EQ(cSettings::keycodes(Setting::kP2Right), std::nullopt);
  tree.write("config.cfg", "FLASH=2\r\nSCREEN=\n");
  EXPECT_EQ(cSettings::text(Setting::kFlash), "2");
  // text() strips the line end, so an empty value is "" while a missing line stays nullopt.
  EXPECT_EQ(cSettings::text(Setting::kScreen), "");
  EXPECT_EQ(cSettings::text(Setting::kScale), std::nullopt);
  EXPECT_EQ(cSettings::choicename(Setting::kFlash, 2), "ALL");
  EXPECT_EQ(cSettings::choicename(Setting::kFlash, 0), "OFF");
  EXPECT_EQ(cSettings::choicename(Setting::kScale, 2), "");
}

TEST_F(PlayerConfig, AnOverrideWinsForTheRunAndIsNeverSaved) {
  // Both files say 1, so a 0 can only come from the override.
  tree.write("config.cfg", "SOUNDSYSTEM=1\n");
  tree.write(TempTree::kPlayerConfig, "SOUNDSYSTEM=1\n");
  EXPECT_FALSE(cSettings::override("NO_SUCH_KEY", "1"));
  ASSERT_TRUE(cSettings::override("SOUNDSYSTEM", "0\n"));
  EXPECT_FALSE(cSettings::flag(Setting::kSoundSystem));
  // Readers that compare a file's line see it as such a line.
  EXPECT_EQ(cUtil::configvalue("SOUNDSYSTEM"), "0\n");
  // Saving another setting writes that one line; the overridden SOUNDSYSTEM must stay 1 in the
  // file.
  ASSERT_TRUE(cSettings::save(Setting::kMusicVolume, "64"));
  EXPECT_EQ(tree.read(TempTree::kPlayerConfig), "SOUNDSYSTEM=1\nMUSIC_VOLUME=64\n");
  // Overrides are not tied to any object here, so without this call the 0 would reach later tests
  // too.
  cSettings::clearoverrides();
  EXPECT_TRUE(cSettings::flag(Setting::kSoundSystem));
}

// A file that cannot be opened gives an empty string, and the callers' searches and set
// comparisons then fail.
std::string readfile(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every KEY-like word that `pattern`'s first group finds in `text`.
std::set<std::string> keysin(const std::string &text, const std::string &pattern) {
  // A set, so a key found twice counts once and the result compares directly with the registry.
  std::set<std::string> keys;
  // Needs a name: the iterators keep a pointer to the regex, so a temporary would be gone before
  // the loop used it. Matches do not overlap, so a pattern that starts with a newline must not
  // also consume the one at its end.
  const std::regex word(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it)
    keys.insert((*it)[1]);
  return keys;
}

// The man page, the fuzzer's dictionary and the installed config.cfg are
// written from the registry at build time: each row's key heads an entry that
// carries the row's text, the fuzzer tries every key, no more and no fewer,
// and the installed file holds exactly the rows' shipped values.
TEST(Settings, TheGeneratedTextsHoldEveryRow) {
  std::set<std::string> registry;
  for (Setting s : allkinds<Setting>()) {
    // Looking a row up by its own key must lead back to the same setting, which also fails for the
    // later of two equal keys or the earlier.
    EXPECT_EQ(cSettings::find(cSettings::row(s).key), s);
    EXPECT_NE(*cSettings::row(s).label, '\0');
    EXPECT_NE(*cSettings::row(s).help, '\0');
    registry.insert(cSettings::row(s).key);
  }
  // The set merges equal keys, so a duplicate leaves it smaller than the enum.
  ASSERT_EQ(registry.size(), enumcount<Setting>()) << "keys are unique";
  ASSERT_NE(cSettings::row(kindof<Setting>(0)).manual, nullptr)
      << "the first row heads an entry of its own";

  const std::string man = readfile(VTX_MAN_PAGE);
  const size_t section = man.find("\n.SH CONFIGURATION\n");
  ASSERT_NE(section, std::string::npos) << VTX_MAN_PAGE;
  // Up to the next section, the last entry's line end included.
  const std::string entries = man.substr(section, man.find("\n.SH ", section + 1) + 1 - section);
  EXPECT_EQ(man.find("CONFIGURATION-ENTRIES"), std::string::npos) << "the placeholder is filled";
  std::string heads;
  for (const std::string &head : keysin(entries, "\n\\.TP\n\\.B[IR] ([^\n]*)"))
    heads += head + "\n";
  // Works in two passes: the head lines are gathered first, then their capital words of three or
  // more characters, so one head may name several keys.
  EXPECT_EQ(keysin(heads, "([A-Z][A-Z0-9_]{2,})"), registry) << "the man page's entry heads";
  for (Setting s : allkinds<Setting>()) {
    const char *text = cSettings::row(s).manual;
    if (text != nullptr) {
      // The newlines on both sides demand whole lines, which is why the last entry's line end had
      // to be kept above.
      EXPECT_NE(entries.find(std::string("\n") + text + "\n"), std::string::npos) << text;
    }
  }

  // The pattern begins with a newline, so an entry on the dictionary's very first line would not
  // be counted.
  EXPECT_EQ(keysin(readfile(VTX_CONFIG_DICT), "\n\"([A-Z][A-Z0-9_]+)\""), registry)
      << VTX_CONFIG_DICT;

  const std::string shipped = readfile(VTX_SHIPPED_CONFIG);
  const std::set<std::string> lines = keysin(shipped, "(?:^|\n)([^#\n][^=\n]*)=");
  std::set<std::string> listed;
  for (Setting s : allkinds<Setting>()) {
    const cSettings::sRow &r = cSettings::row(s);
    // Rows without a shipped value must be absent from the file: their key is left out of listed,
    // so a line for one breaks the comparison below.
    if (r.shipped == nullptr) continue;
    listed.insert(r.key);
    // The leading newline means that a key cannot stand on the first line of the installed file.
    EXPECT_NE(shipped.find(std::string("\n") + r.key + "=" + r.shipped + "\n"), std::string::npos)
        << r.key;
  }
  EXPECT_EQ(lines, listed) << VTX_SHIPPED_CONFIG;
}

TEST(ConfigValue, ReadsTheFileAnewEachTime) {
  TempTree tree;
  tree.write("config.cfg", "SCREEN=0\n");
  EXPECT_EQ(cUtil::getconfigvalue(tree.path("config.cfg"), "SCREEN"), "0\n");
  // Same path, new content: a value remembered from the first read would show up here.
  tree.write("config.cfg", "SCREEN=1\n");
  EXPECT_EQ(cUtil::getconfigvalue(tree.path("config.cfg"), "SCREEN"), "1\n");
}

class FrameClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the first util() call of the test, so a new instance starts with the clock at 0.
    FakeClock::set(0);
    FakeClock::resetDelayed();
  }
  // The instance remembers the last frame's time, so it is dropped to let the next test start
  // afresh.
  void TearDown() override { cUtil::delInstance(); }
  cUtil *util() { return cUtil::getInstance(); }
};

TEST_F(FrameClock, SyncScalesTheRateByTheLastFrame) {
  FakeClock::set(1000);
  util()->updatetime();
  FakeClock::set(1016);
  util()->updatetime();
  // 16 ms at 300 a second is 300 * 16 / 1000 = 4.8; the 5000 ms stall below gives 1500 by the same
  // rule.
  EXPECT_FLOAT_EQ(util()->sync(300), 4.8f);
  EXPECT_EQ(util()->getsyncdiff(), 16);
  // A stall is not clamped.
  FakeClock::set(6016);
  util()->updatetime();
  EXPECT_FLOAT_EQ(util()->sync(300), 1500.0f);
}

TEST_F(FrameClock, FirstFrameMeasuresFromClockStart) {
  FakeClock::set(730);
  util()->updatetime();
  // There is no earlier frame, so the difference counts from 0 and is the full 730.
  EXPECT_EQ(util()->getsyncdiff(), 730);
}

TEST_F(FrameClock, PaceWaitsOutTheRestOfTwentyMilliseconds) {
  struct Case {
    Uint32 frame_ms;
    Uint32 waited_ms;
  };
  // The wait is 20 minus the frame's work, never below 0: 5 ms of work waits 15, while 35 ms waits
  // none.
  const Case cases[] = {{0, 20}, {5, 15}, {19, 1}, {20, 0}, {35, 0}};
  for (const Case &c : cases) {
    util()->updatetime();
    FakeClock::advance(c.frame_ms);
    // Cleared just before pace(), so that delayed() holds this frame's wait alone.
    FakeClock::resetDelayed();
    util()->pace();
    // Closes the frame after the wait, so the difference covers both parts: 5 + 15 = 20, or 35
    // when the work alone ran over.
    util()->updatetime();
    EXPECT_EQ(FakeClock::delayed(), c.waited_ms) << "frame of " << c.frame_ms << " ms";
    EXPECT_EQ(util()->getsyncdiff(), static_cast<long>(std::max(c.frame_ms, 20u)))
        << "frame of " << c.frame_ms << " ms";
  }
}

// A thousand frames of 7 ms of work, a quarter of them waking from the wait
// late as a real sleep does (one tick, or three on a busy machine): the
// deadlines do not move with the late wakes, so the run takes 20 s to within
// one frame. After a stall the frames
// count from its end, each its whole 20 ms, with no short ones to catch up.
TEST_F(FrameClock, DeadlinesDoNotDriftWithLateWakesAndRestartAfterAStall) {
  constexpr int kFrames = 1000;
  constexpr Uint32 kWorkMs = 7;
  FakeClock::set(1000);
  util()->updatetime();
  const Uint32 start = FakeClock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    FakeClock::advance(kWorkMs);
    util()->pace();
    // 125 wakes are 3 ms late and 125 are 1 ms late, 500 ms in all. Deadlines that moved with each
    // wake would make the run 20.5 s, far outside the 20 ms allowed below.
    if (frame % 4 == 0) FakeClock::advance(frame % 8 == 0 ? 3 : 1);
    util()->updatetime();
  }
  EXPECT_NEAR(static_cast<double>(FakeClock::now() - start), kFrames * 20.0, 20.0);

  // The stall spans 25 frames. If the old deadlines were kept, the frames after it would not wait
  // and would last just their 7 ms of work.
  FakeClock::advance(500);
  util()->pace();
  util()->updatetime();
  EXPECT_GE(util()->getsyncdiff(), 500);
  for (int frame = 0; frame < 5; ++frame) {
    FakeClock::advance(kWorkMs);
    util()->pace();
    util()->updatetime();
    EXPECT_EQ(util()->getsyncdiff(), 20) << "frame " << frame << " after the stall";
  }
}

// Collision rectangles hold corners: {left, top, right, bottom}.
SDL_Rect corners(int left, int top, int right, int bottom) {
  // The right and bottom edges go through Uint16, so a bottom edge of -5 is held as 65531.
  return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right),
                  static_cast<Uint16>(bottom)};
}

TEST(Collision, OverlapIsSymmetricAndEdgesCount) {
  struct Case {
    const char *what;
    SDL_Rect a, b;
    bool overlap;
  };
  // Edges are inclusive: 10 against 10 overlaps, 10 against 11 does not. The off-screen cases need
  // the wrapped edges read as signed again, since 65531 taken as it stands would reach down over
  // the ship.
  const Case cases[] = {
      {"shared corner", corners(0, 0, 10, 10), corners(10, 10, 20, 20), true},
      {"shared edge", corners(0, 0, 10, 10), corners(10, 0, 20, 10), true},
      {"one column apart", corners(0, 0, 10, 10), corners(11, 0, 20, 10), false},
      {"one row apart", corners(0, 0, 10, 10), corners(0, 11, 10, 20), false},
      {"contained", corners(0, 0, 100, 100), corners(40, 40, 50, 50), true},
      {"wholly left", corners(0, 0, 5, 100), corners(50, 0, 60, 100), false},
      {"crossing", corners(0, 20, 100, 30), corners(40, 0, 50, 100), true},
      // Edges left of or above the screen wrap in SDL_Rect's unsigned fields.
      {"shot above the top edge", corners(100, -30, 104, -5), corners(90, 0, 130, 40), false},
      {"ship left of the screen", corners(-40, 100, -2, 120), corners(0, 90, 30, 130), false},
      {"reaching in from above", corners(100, -30, 104, 3), corners(90, 0, 130, 40), true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(cUtil::collision(c.a, c.b), c.overlap) << c.what;
    // The same pair in the other order must give the same answer.
    EXPECT_EQ(cUtil::collision(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(Collision, EdgeRectHoldsTheEdgesAndKeepsFarOnesFar) {
  const SDL_Rect r = cUtil::edgerect(-5, -6, 70, 80);
  EXPECT_EQ(r.x, -5);
  EXPECT_EQ(r.y, -6);
  EXPECT_EQ(r.w, 70);
  EXPECT_EQ(r.h, 80);
  // Beyond 16 bits an edge would wrap back onto the screen; it saturates.
  const SDL_Rect screen = cUtil::edgerect(0, 0, 639, 479);
  // Cut to 16 bits, 65546 and 65550 would become 10 and 14, well inside the screen's 0 to 639.
  EXPECT_FALSE(cUtil::collision(cUtil::edgerect(65536 + 10, 50, 65536 + 14, 60), screen));
  EXPECT_FALSE(cUtil::collision(cUtil::edgerect(-65536 - 14, 50, -65536 - 10, 60), screen));
  EXPECT_FALSE(cUtil::collision(cUtil::edgerect(100, -65536 - 30, 104, -65536 - 20), screen));
}

TEST(DrawPixel, EveryPixelSize) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  for (int bpp : {8, 16, 24, 32}) {
    // Zero masks let SDL choose the channel layout for each depth, so the expected values below
    // are asked of the surface's own format.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, bpp, 0, 0, 0, 0);
    ASSERT_NE(s, nullptr) << bpp;
    if (bpp == 8) {
      // An 8-bit surface stores palette indices, so black and the drawn red need entries of their
      // own, 0 and 1.
      SDL_Color palette[2] = {{0, 0, 0, 0}, {255, 0, 0, 0}};
#if SDL_MAJOR_VERSION >= 2
      SDL_SetPaletteColors(s->format->palette, palette, 0, 2);
#else
      SDL_SetColors(s, palette, 0, 2);
#endif
    }
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    cUtil::drawpixel(s, 5, 3, 255, 0, 0);
    // Rows are stepped by pitch, because a row may be padded beyond its pixels.
    const Uint8 *row = static_cast<const Uint8 *>(s->pixels) + 3 * s->pitch;
    const int bytes = s->format->BytesPerPixel;
    Uint32 value = 0;
    // Joins the bytes lowest first, the order in which a little-endian machine stores a pixel, so
    // one loop serves pixels of one to four bytes.
    for (int i = 0; i < bytes; ++i) value |= static_cast<Uint32>(row[5 * bytes + i]) << (8 * i);
    EXPECT_EQ(value, SDL_MapRGB(s->format, 255, 0, 0)) << bpp << " bits";
    // Its neighbours stay black.
    for (int i = 0; i < bytes; ++i) {
      // Pixels 4 and 6 flank the drawn one. At 24 bits pixel 5 takes bytes 15 to 17, so a
      // four-byte write would run into byte 18, the first of pixel 6.
      EXPECT_EQ(row[4 * bytes + i], 0) << bpp << " bits";
      EXPECT_EQ(row[6 * bytes + i], 0) << bpp << " bits";
    }
    SDL_FreeSurface(s);
  }
  SDL_Quit();
}

}  // namespace
