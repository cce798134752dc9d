// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cReplay.h"
#include "core/cReplayDeck.h"
#include "core/cSystem.h"
#include "diag/mmgr.h"
#include "frontend/cMenu.h"
#include "media/cKeyboard.h"
#include "platform/cVideo.h"
#include "players/cPlayerMan.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/PlayManagers.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/StartupTree.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"

// Tests the game's system object from reading its configuration to the end of the program.
// SystemTest gives each test a temporary data directory and a fake clock, and deletes the system
// afterwards. Inside the process, SystemProbe reaches private state and single steps, while
// stdoutOf() collects the printed lines that many checks compare. Start-up tests fill the tree
// with writeStartupTree() and take a file away to see where init() stops. The last two run the
// real binary through a shell and look at its output and exit status.
int vantorix_main();  // core/main.cpp, compiled in under this name

namespace {

// Splits at newlines. A newline at the very end adds no empty line, so "a\n" gives one entry,
// while an empty line in between is kept. This lets the tests count lines back from the end of the
// output.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Standard output and exit status of a shell command running the real binary;
// status -1 when it did not exit by itself.
struct Run {
  std::string out;
  int status = -1;
};
// The output is read to its end before pclose() waits for the child; the other way round, a child
// that had filled the pipe would wait for a reader and neither side would go on.
Run runprogram(const std::string &command) {
  Run run;
  FILE *child = popen(command.c_str(), "r");
  if (child == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, child)) > 0) run.out.append(buffer, n);
  const int status = pclose(child);
  // An exit status has only eight bits, so a main that returns -1 shows up here as 255.
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// What main prints last when start-up failed; the tests compare it with the final three lines of
// output.
const char *const kHint[] = {
    "it looks like something was going wrong...",
    "check if you have installed vtx the correct way...",
    "if you don't know what to do check the FAQ or send a mail to support@vantorix.invalid",
};

// Starts every test with an empty data directory and the clock at 0. The system is a singleton, so
// it is deleted after each test, and the next call of sys() makes a new one.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.use_as_datadir();
    FakeClock::set(0);
    FakeClock::resetDelayed();
  }
  void TearDown() override {
    // Captured and dropped, so that what the system prints as it closes stays out of the test log.
    stdoutOf([] { cSystem::delInstance(); });
    // Harmless when SDL was not started, so tests without video need no special case.
    SDL_Quit();
  }
  static cSystem *sys() { return cSystem::getInstance(); }
  TempTree tree;
};

TEST_F(SystemTest, KeyMapsFromTheConfiguration) {
  SdlVideo video;  // SDL names keys once its video part runs
  // The values cover a word, a number with text behind it, a plain number, one without a key name
  // and a negative one. Three entries of player two are left out, so they must fall back to
  // defaults.
  tree.write("config.cfg",
             "SCREEN=0\nP1_LEFT=a\nP1_RIGHT=97 and more\nP1_SHOT=32\nP1_SPECIAL=400\n"
             "P2_LEFT=-3\n");
  const std::string out = stdoutOf([] { cSystemProbe::loadkeymaps(); });
  EXPECT_EQ(out,
            "reading key maps\n"
            "player one left key:unknown key\n"
            "player one right key:a\n"
            "player one shot key:space\n"
            "player one special key:unknown key\n"
            "player two left key:unknown key\n"
            "failed to read right key for player two: using right arrow\n"
            "failed to read shot key for player two: using right control\n"
            "failed to read special key for player two: using right shift\n");
  // Only the leading number of an entry counts: "97 and more" gives 97 and "a" gives 0. Codes
  // without a name, 400 and -3, are stored as they are even though the message calls them unknown.
  const KEYMAP &one = sys()->getkeymap(0), &two = sys()->getkeymap(1);
  EXPECT_EQ(one.left, 0);
  EXPECT_EQ(one.right, 97);
  EXPECT_EQ(one.shot, 32);
  EXPECT_EQ(one.special, 400);
  EXPECT_EQ(two.left, -3);
  EXPECT_EQ(two.right, kKeyRight);
  EXPECT_EQ(two.shot, kKeyRCtrl);
  EXPECT_EQ(two.special, kKeyRShift);
}

// Entries may list more codes after the first: the first is read and named
// as ever, the others work beside it.
TEST_F(SystemTest, KeyEntriesWithSeveralCodes) {
  SdlVideo video;
  struct Case {
    const char *line;
    int first;
    std::vector<int> more;
    const char *message;
  };
  // Empty and non-numeric parts are skipped, so "275,,x,98" leaves just 98 beside 275. At most
  // three further codes are kept, so the 5 of "1,2,3,4,5" is dropped. An unreadable first part
  // counts as 0 and does not stop the later ones from being read.
  const Case cases[] = {
      {"P1_SHOT=305,32", 305, {32}, "player one shot key:right ctrl"},
      {"P1_SHOT=276, 97 ,100", 276, {97, 100}, "player one shot key:left"},
      {"P1_SHOT=275,,x,98", 275, {98}, "player one shot key:right"},
      {"P1_SHOT=1,2,3,4,5", 1, {2, 3, 4}, "player one shot key:unknown key"},
      {"P1_SHOT=32", 32, {}, "player one shot key:space"},
      {"P1_SHOT=a,32", 0, {32}, "player one shot key:unknown key"},
  };
  // The system lives on through the cases, so each load must also clear what the one before it
  // left: after "1,2,3,4,5" the entry "32" has to end with no further codes.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    tree.write("config.cfg", std::string(c.line) + "\nP2_SHOT=306\n");
    const std::string out = stdoutOf([] { cSystemProbe::loadkeymaps(); });
    EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    EXPECT_EQ(sys()->getkeymap(0).shot, c.first);
    const sMoreKeys::sCodes &more = sys()->getmorekeys(0).shot;
    // Only the first `count` entries of the array mean anything, so just those are compared.
    EXPECT_EQ(std::vector<int>(more.code, more.code + more.count), c.more);
    EXPECT_EQ(sys()->getmorekeys(1).shot.count, 0);
    EXPECT_EQ(sys()->getmorekeys(0).left.count, 0) << "a missing entry has no more codes";
  }
}

TEST_F(SystemTest, KeyMapsWithoutConfigurationTakeTheDefaults) {
  // Values that are no defaults, so the checks at the end can pass only if loading really
  // overwrites them.
  cSystemProbe::keymap(0) = KEYMAP{1, 2, 3, 4};
  cSystemProbe::keymap(1) = KEYMAP{5, 6, 7, 8};
  const std::string out = stdoutOf([] { cSystemProbe::loadkeymaps(); });
  const std::string missing = "config file: " + tree.path("config.cfg") + " doesn't exist\n";
  std::string expected = "reading key maps\n";
  for (const char *player : {"one", "two"}) {
    for (const char *key :
         {"left key for player %s: using left arrow", "right key for player %s: using right arrow",
          "shot key for player %s: using right control",
          "special key for player %s: using right shift"}) {
      char line[128];
      std::snprintf(line, sizeof line, key, player);
      // Each of the eight lookups reports the missing file again before its own fallback, which
      // makes 16 lines after the heading.
      expected += missing + "failed to read " + line + "\n";
    }
  }
  EXPECT_EQ(out, expected);
  for (int p = 0; p < 2; ++p) {
    const KEYMAP &k = sys()->getkeymap(p);
    EXPECT_EQ(k.left, kKeyLeft);
    EXPECT_EQ(k.right, kKeyRight);
    EXPECT_EQ(k.shot, kKeyRCtrl);
    EXPECT_EQ(k.special, kKeyRShift);
  }
}

TEST_F(SystemTest, ScreenValueChoosesWindowOrFullScreen) {
  struct Case {
    const char *config;
    bool fullscreen;
  };
  // Only a 0 that is followed by a line end, "\n" or "\r\n", chooses the window. A 0 at the very
  // end of the file, another value or an empty one gives full screen, while a missing entry or
  // file gives the window.
  const Case cases[] = {
      {"SCREEN=0\n", false}, {"SOUNDSYSTEM=0\n", false}, {nullptr, false},
      {"SCREEN=0", true},    {"SCREEN=1\n", true},       {"SCREEN=yes\n", true},
      {"SCREEN=\n", true},   {"SCREEN=0\r\n", false},
  };
  for (const Case &c : cases) {
    const std::string what = c.config != nullptr ? c.config : "(no file)";
    // The file of the case before must go first, or the case without a file would read it.
    tree.remove("config.cfg");
    if (c.config != nullptr) tree.write("config.cfg", c.config);
    bool ok = false;
    stdoutOf([&] { ok = sys()->initSDL(); });
    ASSERT_TRUE(ok) << what;
    ASSERT_NE(sys()->getScreen(), nullptr);
    EXPECT_EQ(cVideo::getInstance()->getfullscreen(), c.fullscreen) << what;
#if SDL_MAJOR_VERSION < 2
    EXPECT_EQ((sys()->getScreen()->flags & SDL_FULLSCREEN) != 0, c.fullscreen) << what;
#endif
    EXPECT_EQ(sys()->getScreen()->w, 640);
    EXPECT_EQ(sys()->getScreen()->h, 480);
    EXPECT_EQ(sys()->getScreen()->format->BitsPerPixel, 16);
    // SDL_QUERY asks for the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << what;
    // The next case needs a system that has not opened a screen yet.
    stdoutOf([] { cSystem::delInstance(); });
  }
}

TEST_F(SystemTest, SdlThatCannotStartFailsInitSdl) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // Starts as true, so that the false checked below can only come from initSDL().
  bool ok = true;
  const std::string out = stdoutOf([&] { ok = sys()->initSDL(); });
  // Set back at once, because the environment is shared with later tests that need a working video
  // driver.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "failed to initialize SDL\n");
}

// A pad pulled out in play pauses the game, and it stays paused after.
TEST_F(SystemTest, PadPulledOutInPlayPauses) {
  cKeyboard *keys = cKeyboard::getInstance();
  cSystemProbe::gamestate() = cSystem::kStatePlay;
  cSystemProbe::bpause() = false;
  keys->update();
  cSystemProbe::control();
  ASSERT_FALSE(cSystemProbe::bpause());
  sInputEvent gone;
  gone.type = sInputEvent::kPadRemoved;
  // Handed over directly, after update(), so it belongs to the current frame and the control()
  // below sees it.
  keys->apply(gone);
  cSystemProbe::control();
  EXPECT_TRUE(cSystemProbe::bpause());
  // A new frame begins without a removal event; the pause must not depend on the event still being
  // there.
  keys->update();
  cSystemProbe::control();
  EXPECT_TRUE(cSystemProbe::bpause());
  dropPlayManagers();
}

// Turning to another window in play pauses as P does, and only a press of
// P resumes; outside play, or while a replay plays, the focus does nothing.
TEST_F(SystemTest, FocusLossInPlayPausesUntilResumed) {
  SdlVideo video;  // the events' queue
  // `pauses` is expected of the pause flag and also of the P key, since losing the focus works by
  // way of a press of P.
  struct Case {
    const char *what;
    GameState state;
    bool replay;
    bool pauses;
  };
  const Case cases[] = {
      {"in play", cSystem::kStatePlay, false, true},
      {"in the menu", cSystem::kStateMenu, false, false},
      {"while a replay plays", cSystem::kStatePlay, true, false},
  };
  cKeyboard *keys = cKeyboard::getInstance();
  // One frame as the loop runs it: poll, the focus step, then play's controls.
  const auto frame = [keys] {
    // The order matters: update() polls the focus event, the focus step turns it into a press of
    // P, and the deck sees that press before control() acts on it. With the deck first, a
    // recording would miss the pause.
    keys->update();
    cSystemProbe::pauseonfocusloss();
    cReplayDeck::getInstance()->frame();
    cSystemProbe::control();
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    cSystemProbe::gamestate() = c.state;
    cSystemProbe::bpause() = false;
    if (c.replay) cReplayDeck::getInstance()->startplaying(cReplay(), cMenu::kStateMain);
    // Events left in the queue by the case before would otherwise reach this one.
    Input::flush();
    Input::keyDown(kKeyLeft);
    frame();
    Input::focus(false);
    frame();
    EXPECT_EQ(cSystemProbe::bpause(), c.pauses);
    EXPECT_EQ(keys->keypressed(kKeyP), c.pauses);  // what a recording takes in
    Input::focus(true);
    // The first frame takes in the returning focus and the second shows that no resume follows
    // later.
    frame();
    frame();
    EXPECT_EQ(cSystemProbe::bpause(), c.pauses);  // the focus back does not resume
    if (c.pauses) {
      // Pressed and released within one frame, which must still count as a press.
      Input::keyDown(kKeyP);
      Input::keyUp(kKeyP);
      frame();
      EXPECT_FALSE(cSystemProbe::bpause());
    }
    cReplayDeck::getInstance()->stop();
  }
  dropPlayManagers();
}

TEST_F(SystemTest, MatchAccessors) {
  // Left-over values of an earlier match, to see which of them setgamemode() clears and which it
  // leaves alone.
  cSystemProbe::bgameover() = true;
  cSystemProbe::bpause() = true;
  cSystemProbe::bnextwave() = true;
  cSystemProbe::time_suicide_delay() = 77;
  sys()->setgamemode(GameMode::kEndless);
  EXPECT_EQ(sys()->getgamemode(), GameMode::kEndless);
  EXPECT_FALSE(sys()->getgameover());
  EXPECT_EQ(cSystemProbe::time_suicide(), 0);
  sys()->setgamemode(GameMode::kSuicide);
  // Only this mode starts with time on its clock; in the endless mode above it is 0.
  EXPECT_EQ(cSystemProbe::time_suicide(), 90);
  // Nothing else is reset.
  EXPECT_TRUE(cSystemProbe::bpause());
  EXPECT_TRUE(sys()->getnextwave());
  EXPECT_EQ(cSystemProbe::time_suicide_delay(), 77);
  for (int group = 0; group < 5; ++group) {
    sys()->setactstage(group);
    EXPECT_EQ(cSystemProbe::stage_selected(), group);
    // Each group has five stages counted from 1, so group 0 starts at stage 1 and group 4 at stage
    // 21.
    EXPECT_EQ(cSystemProbe::act_stage(), group * 5 + 1);
  }
}

TEST_F(SystemTest, StartUpRunsEveryStepInOrder) {
  writeStartupTree(tree);
  bool ok = false;
  const std::string out = stdoutOf([&] { ok = sys()->init(); });
  ASSERT_TRUE(ok) << out;
  EXPECT_EQ(cVideo::gettitle(), "Vantorix vFinal");
#if SDL_MAJOR_VERSION < 2
  char *caption = nullptr;
  SDL_WM_GetCaption(&caption, nullptr);
  EXPECT_STREQ(caption, "Vantorix vFinal");
#endif
  const std::string root = tree.root();
  std::vector<std::string> expected = {
      "initialized TTF",
      "loaded succesfully font " + root + "/arial.ttf with size 14",
      "sound system initialized",
  };
  for (int i = 1; i <= 10; ++i)
    expected.push_back("loaded succesfully sample " + root + "/sfx/" + std::to_string(i) + ".wav");
  expected.push_back("loaded sprite " + root + "/gfx/menu/cursor.bmp");
  for (const char *overlay : {"gameover", "nextwave", "timer"})
    expected.push_back("loaded sprite " + root + "/gfx/display/" + overlay + ".bmp");
  expected.push_back("reading key maps");
  expected.push_back("failed to read left key for player one: using left arrow");
  // Each expected line appears, in this order (the menu's own lines lie between).
  const std::vector<std::string> got = lines(out);
  // `at` only moves forward, so a line that was printed too early is not found again and counts as
  // missing. Once one line is missing, the search has reached the end and the later ones are
  // reported as well.
  size_t at = 0;
  for (const std::string &line : expected) {
    while (at < got.size() && got[at] != line) ++at;
    EXPECT_LT(at, got.size()) << "missing or out of order: " << line << "\n" << out;
  }
  EXPECT_EQ(cSystemProbe::gamestate(), GameState::kMenu);
}

TEST_F(SystemTest, StartUpStopsAtTheFirstMissingSample) {
  writeStartupTree(tree);
  tree.remove("sfx/10.wav");
  bool ok = true;
  const std::vector<std::string> got = lines(stdoutOf([&] { ok = sys()->init(); }));
  EXPECT_FALSE(ok);
  ASSERT_GE(got.size(), 10u);
  EXPECT_EQ(got.back(), "Could not load sample " + tree.path("sfx/10.wav") + ":");
  for (int i = 1; i <= 9; ++i) {
    // The failure is the last line, at size - 1, so sample 9 sits at size - 2 and sample 1 at size
    // - 10; the check for ten lines above keeps these indexes valid.
    EXPECT_EQ(got[got.size() - 11 + i],
              "loaded succesfully sample " + tree.path("sfx/" + std::to_string(i) + ".wav"));
  }
}

TEST_F(SystemTest, SoundOffNeedsNoSampleFiles) {
  writeStartupTree(tree, "SCREEN=0\nSOUNDSYSTEM=0\n");
  for (int i = 1; i <= 10; ++i) tree.remove("sfx/" + std::to_string(i) + ".wav");
  bool ok = false;
  const std::string out = stdoutOf([&] { ok = sys()->init(); });
  EXPECT_TRUE(ok) << out;
  EXPECT_NE(out.find("sound system switched off\n"), std::string::npos);
  // With the sound off, the samples must not even be tried, so neither a success nor a failure
  // line may name one.
  EXPECT_EQ(out.find("sample"), std::string::npos) << out;
}

TEST_F(SystemTest, StartUpStopsAtAMissingOverlay) {
  writeStartupTree(tree);
  // The last of the three overlays, so the other two load before start-up stops.
  tree.remove("gfx/display/timer.bmp");
  bool ok = true;
  const std::vector<std::string> got = lines(stdoutOf([&] { ok = sys()->init(); }));
  EXPECT_FALSE(ok);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "failed to load sprite " + tree.path("gfx/display/timer.bmp"));
}

TEST_F(SystemTest, LoopEndsAfterTheFrameThatQuitsAndPacesEachFrame) {
  writeStartupTree(tree);
  ASSERT_TRUE(stdoutOf([] { return sys()->init(); }).size() > 0);
  // Start-up may have waited as well; only the waiting of the loop is to be counted.
  FakeClock::resetDelayed();
  Input::keyDown(kKeyEscape);  // polled as frame 1 begins, and acted on in it
  stdoutOf([] { sys()->gameLoop(); });
  EXPECT_EQ(cSystemProbe::gamestate(), GameState::kQuit);
  // One frame that took no time, stretched to 20 ms.
  EXPECT_EQ(FakeClock::delayed(), 20u);
  // SetUp put the clock at 0, so the time now is exactly the wait of the one frame.
  EXPECT_EQ(FakeClock::now(), 20u);
}

// A mode chosen and then backed out of to the quit leaves ships that no game
// ever ends: they go with the system instead of into the leak report.
TEST_F(SystemTest, PlayManagersLeftByTheMenuGoWithTheSystem) {
  if (!VANTORIX_TRACKER_ACTIVE) GTEST_SKIP() << "counts the tracker's live blocks";
  writeStartupTree(tree);
  // Counted before the system exists, so any block that it or the players fail to give back shows
  // up as a difference.
  const unsigned long long before = m_getMemoryStatistics().totalAllocUnitCount;
  ASSERT_TRUE(stdoutOf([] { return sys()->init(); }).size() > 0);
  // Makes ships for two players without starting a game, so no end of a game will delete them.
  ASSERT_TRUE(cPlayerMan::getInstance()->create(2));
  stdoutOf([] { cSystem::delInstance(); });
  EXPECT_EQ(m_getMemoryStatistics().totalAllocUnitCount, before);
}

TEST_F(SystemTest, MainSaysFarewellAfterANormalEnd) {
  writeStartupTree(tree);
  Input::flush();
  int status = 1;
  // The title screen quits on Escape; main's own start-up pumps SDL first, so
  // the key goes in once SDL runs: from the first frame's input polling.
  const std::string out = stdoutOf([&] {
    SDL_Init(SDL_INIT_VIDEO);
    Input::keyDown(kKeyEscape);
    status = vantorix_main();
  });
  EXPECT_EQ(status, 0) << out;
  const std::vector<std::string> got = lines(out);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[got.size() - 3], "sound system closed");
  EXPECT_EQ(got[got.size() - 2], "thanks for playing Vantorix");
  EXPECT_EQ(got[got.size() - 1], "we hope you enjoyed it!");
}

TEST_F(SystemTest, MainGivesTheHintAfterAFailedStartUp) {
  // Nothing in the tree: the font is the first file start-up needs.
  int status = 0;
  // Run inside this process, so main's return value is seen as -1 and not as an eight-bit exit
  // status.
  const std::vector<std::string> got = lines(stdoutOf([&] { status = vantorix_main(); }));
  EXPECT_EQ(status, -1);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[got.size() - 4], "failed to load font " + tree.path("arial.ttf") + " with size 14");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[got.size() - 3 + i], kHint[i]);
}

// The real program, as a player starts it, on a tree that lacks the last sample.
TEST_F(SystemTest, ProgramExitsWith255WhenASampleIsMissing) {
  writeStartupTree(tree);
  tree.remove("sfx/10.wav");
  // The tree's path and the binary are quoted for the shell, and error output is thrown away
  // because only standard output is compared.
  const std::string command =
      std::string("cd '") + tree.root() + "' && '" VANTORIX_BINARY "' 2>/dev/null";
  const auto [out, status] = runprogram(command);
  EXPECT_EQ(status, 255) << out;
  const std::vector<std::string> got = lines(out);
  // Nine loaded samples, the failure and the three lines of the hint make 13. Counting from the
  // end, sample 1 is at size - 13, sample 9 at size - 5 and the failure at size - 4.
  ASSERT_GE(got.size(), 13u) << out;
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(got[got.size() - 14 + i],
              "loaded succesfully sample " + tree.path("sfx/" + std::to_string(i) + ".wav"));
  }
  EXPECT_EQ(got[got.size() - 4], "Could not load sample " + tree.path("sfx/10.wav") + ":");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[got.size() - 3 + i], kHint[i]);
}

// Without a display SDL 1.2 would pick a text-mode driver and draw into the
// terminal; the real program stops instead, on the start-up failure path.
TEST_F(SystemTest, ProgramWithoutADisplayStopsWith255) {
  writeStartupTree(tree);
  // Once with the variables gone and once with them set but empty; both must count as having no
  // display.
  for (const char *unset : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                            "env DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER="}) {
    SCOPED_TRACE(unset);
    const std::string command = std::string("cd '") + tree.root() + "' && " + unset + " '" +
                                VANTORIX_BINARY + "' 2>/dev/null";
    const auto [out, status] = runprogram(command);
    EXPECT_EQ(status, 255) << out;
    const std::vector<std::string> got = lines(out);
    // Exactly the message and the hint: the program must stop before it prints anything about
    // fonts, sound or sprites, although the tree has all the files.
    ASSERT_EQ(got.size(), 4u) << out;
    EXPECT_EQ(got[0],
              "no display found: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[1 + i], kHint[i]);
  }
}

}  // namespace
