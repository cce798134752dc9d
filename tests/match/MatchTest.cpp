// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "enemies/cEnemyMan.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/cPads.h"
#include "platform/cSignals.h"
#include "players/cPlayerMan.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/GameTree.h"
#include "tests/harness/Input.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"
#include "tests/match/FrameLog.h"
#include "tests/match/MatchGame.h"
#include "tests/match/Play.h"

using namespace Play;

namespace {
using Probe = cSystemProbe;

cPlayerMan *players() { return cPlayerMan::getInstance(); }
cHScore *hscore() { return cHScore::getInstance(); }
int menustate() { return cMenu::getInstance()->getmenustate(); }
long now() { return static_cast<long>(FakeClock::now()); }

const char *const kStoryMusic[] = {"track1", "track2", "track3", "track4", "track5"};
}  // namespace

using Match = MatchGame;

// Story mode from the first wave to the last, the game-over banner, the high
// score screen and a named entry. Every wave is cleared by shots of player
// one; it never fires a shot itself, so every hit ratio is 0.
TEST_F(Match, StoryRunsTwentyFiveWavesToTheHighScoreTable) {
  struct sWave {
    int stage = 0;
    int background = 0;  // width of the background drawn while it ran
    Shield shieldAtStart = Shield::kCount;
    size_t tracks = 0;  // music files asked for when it began
    bool resultsShown = false;
  };
  std::map<int, sWave> waves;
  long overAt = 0;
  int finalScore = -1;

  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play");
  for (int w = 1; w <= 25; ++w) {
    s.act([&, w] {
      EXPECT_EQ(Probe::act_stage(), w);
      waves[w].stage = Probe::act_stage();
      waves[w].shieldAtStart = players()->getshieldstate(0);
      waves[w].tracks = FrameLog::music().size();
    });
    s.during(
        [&, w] {
          if (!nextwave() && !gameover()) return false;
          // This frame still drew the wave just cleared.
          for (const FrameLog::Blit &b : FrameLog::drawn()) {
            if (b.x == 0 && b.y == 0 && b.h == 10) waves[w].background = b.w;
          }
          return true;
        },
        snipe, 50, "wave " + std::to_string(w) + " cleared");
    if (w == 25) break;
    s.frames(1).act([&, w] {
      // The counters before the bonus: two kills, no shot fired.
      const std::string score = std::to_string(players()->getscore(0));
      waves[w].resultsShown = FrameLog::drew(kNextWaveW, kOverlayH, 130, 150) &&
                              FrameLog::text(field("SCORE: ", 20, score)) &&
                              FrameLog::text(field("SHOT COUNT: ", 10, "0")) &&
                              FrameLog::text(field("SHOT HITS: ", 15, "2")) &&
                              FrameLog::text(field("HIT RATIO: ", 17, "0 %")) &&
                              FrameLog::text(field("BONUS SCORE: ", 8, "0"));
    });
    s.until([] { return !nextwave(); }, 200, "wave " + std::to_string(w + 1));
  }
  s.act([&] {
    EXPECT_TRUE(gameover());
    EXPECT_EQ(Probe::act_stage(), 26);
    overAt = now();
    finalScore = players()->getscore(0);
  });
  s.frames(1).act([] { EXPECT_TRUE(FrameLog::drew(kGameOverW, kOverlayH, 110, 200)); });
  s.until([] { return !playing(); }, 200, "the end of the game");
  s.act([&] {
    EXPECT_GT(now() - overAt, 3499);
    EXPECT_LE(now() - overAt, 3520);
    EXPECT_EQ(menustate(), cMenu::kStateHighscore);
    EXPECT_EQ(hscore()->getshowmode(), 2);
    EXPECT_TRUE(hscore()->entername());
  });
  for (int letter : {kKeyV, kKeyT, kKeyX}) s.tap(letter).frames(1);
  s.tap(kKeyReturn).until([] { return !hscore()->entername(); }, 5, "the name");
  s.tap(kKeyEscape).until([] { return menustate() == cMenu::kStateMain; }, 5, "main menu");
  stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();

  for (int w = 1; w <= 25; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(waves[w].stage, w);
    EXPECT_EQ(waves[w].background, 10 + w);  // stage w's own file was loaded
    if (w > 1) {
      EXPECT_EQ(waves[w].shieldAtStart, Shield::kUp);
    }
    if (w < 25) {
      EXPECT_TRUE(waves[w].resultsShown);
    }
    // The track changes as waves 6, 11, 16 and 21 begin.
    EXPECT_EQ(waves[w].tracks, static_cast<size_t>((w - 1) / 5 + 1));
  }
  // Two kills a wave, enemy type (wave - 1) % 7: 2 x (3 x 3850 + 1450); no bonus.
  EXPECT_EQ(finalScore, 26000);
  const SCOREENTRY &entry = hscore()->getentry(2, 0);
  EXPECT_EQ(hscore()->getname(2, 0), "vtx");
  EXPECT_EQ(entry.score, 26000);
  EXPECT_EQ(entry.waves, 25);
  EXPECT_EQ(entry.hitratio, 0);
  EXPECT_EQ(tree.read(TempTree::kPlayerScores).find("vtx 26000 0 25\n"),
            20 * std::string("QuiLaX@ 666 100 0\n").size());

  std::vector<std::string> expected;
  for (const char *track : kStoryMusic)
    expected.push_back(tree.path(std::string("sfx/") + track + ".ogg"));
  expected.push_back(tree.path("sfx/menu.ogg"));
  EXPECT_EQ(FrameLog::music(), expected);
}

namespace {
// One wave of a story game: what the ships fire and hit, what the result
// screen shows and what the pause then pays.
struct sStoryWave {
  int shots[2];
  int hits[2];
  const char *ratio;  // shown, percent
  const char *bonus;  // shown
  int paid;           // to every player
};

// Fires and counts a wave's shots and hits, clears it, checks the result
// screen and the bonus paid when the pause ends.
void playstorywave(Script &s, const sStoryWave &wave, int numplayers) {
  const int shotkey[2] = {kKeyRCtrl, kP2Shot};
  // From the left edge, under no enemy, the shots hit nothing: the hits are those counted below.
  s.act([=] {
    for (int p = 0; p < numplayers; ++p) players()->setposx(p, 0);
  });
  for (int p = 0; p < numplayers; ++p) fire(s, p, shotkey[p], wave.shots[p]);
  auto before = std::make_shared<std::vector<int>>();
  s.act([=] {
    for (int p = 0; p < numplayers; ++p) {
      for (int h = 0; h < wave.hits[p]; ++h) players()->addshot_treffer(p);
      before->push_back(players()->getscore(p));
    }
    clearwave();
  });
  s.until(nextwave, 3, "the pause after the wave");
  s.frames(1).act([=] {
    int score = 0, shots = 0, hits = 0;
    for (int p = 0; p < numplayers; ++p) {
      score += (*before)[p];
      shots += wave.shots[p];
      hits += wave.hits[p];
    }
    EXPECT_TRUE(FrameLog::drew(MatchGame::kNextWaveW, MatchGame::kOverlayH, 130, 150));
    const std::string lines[] = {
        field("SCORE: ", 20, std::to_string(score)),
        field("SHOT COUNT: ", 10, std::to_string(shots)),
        field("SHOT HITS: ", 15, std::to_string(hits)),
        field("HIT RATIO: ", 17, std::string(wave.ratio) + " %"),
        field("BONUS SCORE: ", 8, wave.bonus),
    };
    for (int i = 0; i < 5; ++i) {
      const FrameLog::Blit *line = FrameLog::textat(220, 250 + 20 * i);
      ASSERT_NE(line, nullptr) << lines[i];
      EXPECT_EQ(line->text, lines[i]);
      EXPECT_EQ(line->r + line->g + line->b, 3 * 255) << "white";
    }
  });
  s.until([] { return !nextwave(); }, 200, "the next wave");
  s.act([=] {
    for (int p = 0; p < numplayers; ++p)
      EXPECT_EQ(players()->getscore(p), (*before)[p] + wave.paid);
    for (int p = 0; p < numplayers; ++p) EXPECT_EQ(players()->getshieldstate(p), Shield::kUp);
    EXPECT_EQ(players()->getshot_anzahl(0), 0);  // player one's counters start again
    if (numplayers == 2) {
      EXPECT_EQ(players()->getshot_anzahl(1), wave.shots[1]);  // not player two's
    }
  });
}
}  // namespace

// 12 of 30 shows 40 and 1000 and pays 1000; 7 of 10 shows 69 and 1749 (the
// single-precision ratio) but pays 1750; a game that ends on 7 of 10 stores 69.
TEST_F(Match, StoryBonusFromTheHitRatioOnePlayer) {
  const sStoryWave waves[] = {
      {{30, 0}, {12, 0}, "40", "1000", 1000},
      {{10, 0}, {7, 0}, "69", "1749", 1750},
  };
  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play");
  for (const sStoryWave &wave : waves) playstorywave(s, wave, 1);
  fire(s, 0, kKeyRCtrl, 10);
  s.act([] {
    for (int h = 0; h < 7; ++h) players()->addshot_treffer(0);
    kill(0);
  });
  s.until([] { return !playing(); }, 200, "the end of the game");
  stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();
  const SCOREENTRY &entry = hscore()->getentry(2, 0);
  EXPECT_EQ(hscore()->getname(2, 0), "NEW ENTRY");
  EXPECT_EQ(entry.score, 2750);
  EXPECT_EQ(entry.hitratio, 69);
  EXPECT_EQ(entry.waves, 2);
}

// Two players: the ratio of the sums, 15 of 50, shows 30 and pays 750 to each.
TEST_F(Match, StoryBonusFromTheHitRatioTwoPlayers) {
  Script s;
  startgame(s, {GameMode::kStory, 2, 0, {ShipType::kRage, ShipType::kFury}});
  s.until(playing, 5, "play");
  playstorywave(s, {{20, 30}, {10, 5}, "30", "750", 750}, 2);
  stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
}

// Endless mode, two players, last group: waves 21 to 25 repeat; each cleared
// wave pays 2500 to each player after a 2.5-second result screen.
TEST_F(Match, EndlessWrapsWithinItsGroupAndPaysEveryPlayer) {
  std::vector<int> stages;
  Script s;
  startgame(s, {GameMode::kEndless, 2, 4, {ShipType::kRage, ShipType::kFury}});
  s.until(playing, 5, "play");
  for (int k = 1; k <= 7; ++k) {
    auto clearedAt = std::make_shared<long>(0);
    auto scores = std::make_shared<std::vector<int>>();
    s.act([&] { stages.push_back(Probe::act_stage()); });
    s.during(nextwave, snipe, 50, "wave cleared");
    s.act([=] {
      *clearedAt = now();
      *scores = {players()->getscore(0), players()->getscore(1)};
    });
    s.frames(1).act([=] {
      EXPECT_TRUE(FrameLog::drew(kNextWaveW, kOverlayH, 130, 150));
      const FrameLog::Blit *score = FrameLog::textat(220, 250);
      const FrameLog::Blit *wave = FrameLog::textat(220, 270);
      ASSERT_TRUE(score != nullptr && wave != nullptr);
      EXPECT_EQ(score->text, field("SCORE: ", 20, std::to_string((*scores)[0] + (*scores)[1])));
      EXPECT_EQ(wave->text, field("WAVE: ", 23, std::to_string(k)));
      EXPECT_EQ(FrameLog::count(field("BONUS SCORE: ", 8, "2500")), 1);
      EXPECT_EQ(FrameLog::count("HIT RATIO:"), 0);
    });
    s.until([] { return !nextwave(); }, 200, "the next wave");
    s.act([=] {
      EXPECT_GE(now() - *clearedAt, 2500);
      EXPECT_LE(now() - *clearedAt, 2520);
      EXPECT_EQ(players()->getscore(0), (*scores)[0] + 2500);
      EXPECT_EQ(players()->getscore(1), (*scores)[1] + 2500);
    });
    s.frames(1).act([] {
      EXPECT_EQ(FrameLog::count("WAVE " + std::to_string(Probe::act_stage())), 1) << "in play";
    });
  }
  s.frames(2).tap(kKeyEscape).until([] { return !playing(); }, 3, "the menu");
  stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();
  EXPECT_EQ(stages, (std::vector<int>{21, 22, 23, 24, 25, 21, 22}));
  // The group's track from the set-up on, no change between waves.
  EXPECT_EQ(FrameLog::music(),
            (std::vector<std::string>{tree.path("sfx/track5.ogg"), tree.path("sfx/menu.ogg")}));
  // Escape: the main menu and its music, no entry.
  EXPECT_EQ(menustate(), cMenu::kStateMain);
  EXPECT_FALSE(hscore()->entername());
  EXPECT_EQ(hscore()->getentry(1, 0).score, 666);
  EXPECT_EQ(FrameLog::music().back(), tree.path("sfx/menu.ogg"));
}

// Suicide mode, third group: the 90-second clock steps once a second while a
// wave runs and stands still between waves (1.5 s, banner only); waves 11 to
// 15 repeat; at 0 the game is over and 3.5 s later the suicide table shows.
TEST_F(Match, SuicideClockRunsOutAfterNinetySeconds) {
  struct sSeen {
    std::vector<int> stages;
    std::vector<long> steps;  // times of the clock's steps
    int shown = -1;           // the clock value of the previous frame
    int stage = 0;
    bool first = true;    // the first call comes in the menu's last frame
    bool paused = false;  // the previous frame was between waves
    long clearedAt = 0;
  } seen;
  int startclock = -1;
  long overAt = 0;

  Script s;
  startgame(s, {GameMode::kSuicide, 1, 2});
  s.until(playing, 5, "play");
  s.act([&] {
    startclock = Probe::time_suicide();
    seen.shown = startclock;
  });
  s.during(
      gameover,
      [&] {
        const int clock = Probe::time_suicide();
        if (!seen.first) {
          // Drawn after this frame's step: the value the frame left.
          EXPECT_TRUE(FrameLog::drew(kTimerW, kOverlayH, 284, 4));
          const FrameLog::Blit *text = FrameLog::textat(302, 8);
          ASSERT_NE(text, nullptr);
          EXPECT_EQ(text->text, std::to_string(clock));
        }
        if (clock != seen.shown) {
          EXPECT_EQ(clock, seen.shown - 1);
          seen.steps.push_back(now());
        }
        if (nextwave()) {
          if (!seen.paused) seen.clearedAt = now();
          if (seen.paused) {
            EXPECT_EQ(clock, seen.shown) << "the clock stands still between waves";
            EXPECT_TRUE(FrameLog::drew(kNextWaveW, kOverlayH, 130, 200));
            EXPECT_EQ(FrameLog::count("SCORE:"), 0);
          }
        } else if (seen.paused) {
          EXPECT_GE(now() - seen.clearedAt, 1500);
          EXPECT_LE(now() - seen.clearedAt, 1520);
        }
        if (Probe::act_stage() != seen.stage && !nextwave()) {
          seen.stage = Probe::act_stage();
          seen.stages.push_back(seen.stage);
        }
        seen.shown = clock;
        seen.first = false;
        seen.paused = nextwave();
        if (seen.stages.size() < 7 && !nextwave()) snipe();
      },
      6000, "the clock to run out");
  s.act([&] {
    EXPECT_EQ(Probe::time_suicide(), 0);
    if (seen.shown == 1) seen.steps.push_back(now());  // the last step ended the game
    overAt = now();
  });
  s.frames(1).act([] { EXPECT_TRUE(FrameLog::drew(kGameOverW, kOverlayH, 110, 200)); });
  s.until([] { return !playing(); }, 200, "the high score screen");
  s.act([&] {
    EXPECT_GT(now() - overAt, 3499);
    EXPECT_LE(now() - overAt, 3520);
  });
  stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();

  EXPECT_EQ(startclock, 90);
  EXPECT_EQ(seen.stages, (std::vector<int>{11, 12, 13, 14, 15, 11, 12}));
  ASSERT_EQ(seen.steps.size(), 90u);
  for (size_t i = 1; i < seen.steps.size(); ++i) EXPECT_GT(seen.steps[i] - seen.steps[i - 1], 1000);
  EXPECT_EQ(menustate(), cMenu::kStateHighscore);
  EXPECT_EQ(hscore()->getshowmode(), 0);
  EXPECT_EQ(FrameLog::music(),
            (std::vector<std::string>{tree.path("sfx/track3.ogg"), tree.path("sfx/menu.ogg")}));
}

// A stage file that cannot be read costs one pause and skips its wave: the
// empty wave counts as cleared on the next frame.
TEST_F(Match, MissingStageFileSkipsItsWave) {
  tree.remove("lvl/stage2.lvl");
  std::vector<int> stages, enemies;
  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play");
  for (int k = 0; k < 3; ++k) {
    s.during(nextwave, snipe, 50, "wave cleared");
    s.until([] { return !nextwave(); }, 200, "the next wave");
    s.act([&] {
      stages.push_back(Probe::act_stage());
      enemies.push_back(living());
    });
  }
  const std::string out = stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();
  EXPECT_EQ(stages, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(enemies, (std::vector<int>{0, 2, 2}));
  EXPECT_NE(out.find("failed to open stage file:" + tree.path("lvl/stage2.lvl") + "\n"),
            std::string::npos);
}

// Escape during the game-over delay goes to the main menu and enters
// nothing; without it the same game is entered 3.5 s later.
class MatchGameOver : public MatchGame, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchGameOver, EscapeDuringTheDelayMakesNoEntry) {
  const bool escape = GetParam();
  writeStage(tree, 1, 1, "300 40 6 0 0 1\n");  // one enemy worth 900
  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play");
  s.during(nextwave, snipe, 50, "wave cleared");
  s.until([] { return !nextwave(); }, 200, "wave 2");
  s.act([] { kill(0); }).until(gameover, 3, "game over").frames(100);
  if (escape) {
    s.tap(kKeyEscape).until([] { return !playing(); }, 3, "the menu");
    s.act([] { EXPECT_EQ(menustate(), cMenu::kStateMain); }).frames(200);
  } else {
    s.until([] { return !playing(); }, 200, "the high score screen");
  }
  stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();
  EXPECT_EQ(menustate(), escape ? cMenu::kStateMain : cMenu::kStateHighscore);
  EXPECT_EQ(hscore()->entername(), !escape);
  EXPECT_EQ(hscore()->getentry(2, 0).score, escape ? 666 : 900);
  EXPECT_EQ(FrameLog::music().back(), tree.path("sfx/menu.ogg"));
}

INSTANTIATE_TEST_SUITE_P(Match, MatchGameOver, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                           return param.param ? "Escape" : "Wait";
                         });

// p pressed twice within one frame's events toggles the pause once. While
// paused nothing moves and the ships' keys are ignored; PAUSE is shown.
TEST_F(Match, PauseKeyToggledOncePerFrame) {
  std::vector<int> x0;
  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play").frames(3);
  s.act([] {
    for (int i = 0; i < 2; ++i) {
      Input::keyDown(kKeyP);
      Input::keyUp(kKeyP);
    }
  });
  s.frames(1).act([&] {
    EXPECT_TRUE(Probe::bpause());
    x0 = {cEnemyMan::getInstance()->getenemy(0)->getposx(), players()->getposx(0)};
    Input::keyDown(kKeyRight);
  });
  s.frames(20).act([&] {
    EXPECT_TRUE(Probe::bpause());
    const FrameLog::Blit *pause = FrameLog::textat(300, 400);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->text, "PAUSE");
    EXPECT_EQ(FrameLog::count("P TO PLAY ON - ESC TO LEAVE THE GAME"), 1);
    EXPECT_EQ(cEnemyMan::getInstance()->getenemy(0)->getposx(), x0[0]);
    EXPECT_EQ(players()->getplayer(0)->getmvdirection(), 0) << "the right key was ignored";
  });
  s.tap(kKeyP).frames(5).act([&] {
    EXPECT_FALSE(Probe::bpause());
    EXPECT_NE(cEnemyMan::getInstance()->getenemy(0)->getposx(), x0[0]);
    EXPECT_EQ(FrameLog::textat(300, 400), nullptr);
    EXPECT_EQ(FrameLog::count("P TO PLAY ON"), 0);
  });
  stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
}

// A pad's Start (unless configured: button 7 on SDL 1.2, the controller's
// START on SDL 2) pauses like p; the first pad steers player one, through the
// game's own input handling.
TEST_F(Match, PadsPauseAndSteerInPlay) {
  Script s;
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "play").frames(3);
  s.act([] { Input::padButton(1, cPads::kButtonStart, true); });
  s.frames(2).act([] {
    EXPECT_TRUE(Probe::bpause()) << "either pad";
    Input::padButton(1, cPads::kButtonStart, false);
    Input::padButton(0, cPads::kButtonStart == 6 ? 7 : 6, true);  // not the pause button
  });
  s.frames(2).act([] {
    EXPECT_TRUE(Probe::bpause());
    Input::padButton(0, cPads::kButtonStart, true);
  });
  s.frames(2).act([] {
    EXPECT_FALSE(Probe::bpause());
    players()->setposx(0, 300);
    Input::padAxis(0, 0, -30000);
  });
  s.frames(5).act([] {
    EXPECT_LT(players()->getposx(0), 300);
    EXPECT_EQ(players()->getplayer(0)->getmvdirection(), cPlayer::kBankLeft);
  });
  stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
}

// With two players the game goes on while one lives; the dead one's keys
// reach no ship.
TEST_F(Match, DeadSecondPlayerIsIgnored) {
  Script s;
  startgame(s, {GameMode::kStory, 2, 0, {ShipType::kRage, ShipType::kFury}});
  s.until(playing, 5, "play");
  s.act([] { kill(1); }).frames(10);
  s.act([] {
    EXPECT_FALSE(gameover());
    Input::keyDown(kP2Right);
    Input::keyDown(kKeyRight);
  });
  s.frames(2).act([] {
    EXPECT_EQ(players()->getplayer(1)->getmvdirection(), 0);
    EXPECT_NE(players()->getplayer(0)->getmvdirection(), 0);
    EXPECT_GT(players()->getposx(0), 0);
    kill(0);
  });
  s.until(gameover, 3, "game over");
  stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
}

// In suicide and endless mode the five stages of the chosen group repeat, in
// every group; story mode ends once wave 25 is cleared.
TEST_F(Match, ClearedWaveNumberPerModeAndGroup) {
  struct sCase {
    GameMode mode;
    int group, cleared;
    int next;  // the wave that follows, 0 for the end of the game
    int pause;
  };
  constexpr GameMode kSuicide = GameMode::kSuicide, kEndless = GameMode::kEndless,
                     kStory = GameMode::kStory;
  const sCase cases[] = {
      {kSuicide, 0, 4, 5, 1500},   {kSuicide, 0, 5, 1, 1500},   {kEndless, 0, 5, 1, 2500},
      {kEndless, 1, 10, 6, 2500},  {kSuicide, 2, 15, 11, 1500}, {kEndless, 4, 24, 25, 2500},
      {kEndless, 4, 25, 21, 2500}, {kStory, 0, 5, 6, 2500},     {kStory, 0, 24, 25, 2500},
      {kStory, 0, 25, 0, 0},
  };
  ASSERT_TRUE(cPlayerMan::getInstance()->create(1));
  cEnemyMan::getInstance()->create();  // no enemy left: every call clears a wave
  for (const sCase &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << number(c.mode) << " group " << c.group << " wave " << c.cleared);
    Probe::gamemode() = c.mode;
    Probe::stage_selected() = c.group;
    Probe::act_stage() = c.cleared;
    Probe::bnextwave() = false;
    Probe::bgameover() = false;
    Probe::check_env();
    EXPECT_EQ(gameover(), c.next == 0);
    EXPECT_EQ(nextwave(), c.next != 0);
    if (c.next != 0) {
      EXPECT_EQ(Probe::act_stage(), c.next);
      EXPECT_EQ(Probe::nextwave_time(), c.pause);
    }
  }
  EXPECT_EQ(cPlayerMan::getInstance()->getwaves(0), 10);
}

// A new game starts clean: a game left while paused, or between waves, hands
// neither the pause nor the pending next wave (with its bonus) to the next.
class MatchLeft : public MatchGame, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchLeft, NewGameStartsClean) {
  const bool betweenwaves = GetParam();
  const Play::Setup setup =
      betweenwaves ? Play::Setup{GameMode::kEndless} : Play::Setup{GameMode::kStory};
  Script s;
  startgame(s, setup);
  s.until(playing, 5, "play").frames(2);
  if (betweenwaves) {
    s.during(nextwave, snipe, 50, "wave cleared").frames(5).tap(kKeyEscape);
  } else {
    // Escape and p in one frame: the game is left, then the pause toggles.
    s.act([] {
      Input::keyDown(kKeyEscape);
      Input::keyDown(kKeyP);
    });
  }
  s.until([] { return !playing(); }, 3, "the menu");
  s.act([&] {
    EXPECT_EQ(menustate(), cMenu::kStateMain);
    EXPECT_TRUE(betweenwaves ? nextwave() : Probe::bpause()) << "left over";
    Input::keyUp(kKeyEscape);
    Input::keyUp(kKeyP);
  });
  newgame(s, setup);
  s.until(playing, 5, "the second game").frames(3).act([] {
    EXPECT_FALSE(Probe::bpause());
    EXPECT_FALSE(nextwave());
    EXPECT_EQ(Probe::act_stage(), 1);
    EXPECT_EQ(players()->getscore(0), 0) << "no wave bonus paid";
    EXPECT_EQ(living(), 2);
  });
  stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
}

INSTANTIATE_TEST_SUITE_P(Match, MatchLeft, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                           return param.param ? "BetweenWaves" : "WhilePaused";
                         });

// A set-up that fails leaves no half-loaded game: after the loaders' message
// the play managers are gone, the main menu shows with its music still
// playing, and the next game starts normally once the file is back.
class MatchSetup : public MatchGame, public ::testing::WithParamInterface<const char *> {};

TEST_P(MatchSetup, FailedSetUpReturnsToTheMainMenu) {
  const std::string missing = GetParam();
  const std::string saved = tree.read(missing);
  tree.remove(missing);
  bool shipdrawn = false;
  Script s;
  startgame(s, {GameMode::kStory});
  s.act([] {
    EXPECT_FALSE(playing());
    EXPECT_EQ(menustate(), cMenu::kStateMain);
    EXPECT_EQ(cMenu::getInstance()->getplayerselected(0), -1);
    // Fresh managers: nothing of the failed game is left in them.
    EXPECT_EQ(players()->getnum(), 0);
    EXPECT_EQ(cEnemyMan::getInstance()->getenemy(0), nullptr);
    EXPECT_EQ(cEnemyMan::getInstance()->getgfx(0)->getMaxNum(), 0);
  });
  auto frames = std::make_shared<int>(10);
  s.during([frames] { return (*frames)-- <= 0; },
           [&] {
             shipdrawn = shipdrawn || FrameLog::drew(50, 50, 0, 420);
             EXPECT_FALSE(playing());
           },
           20, "ten frames of menu");
  s.act([&] {
    EXPECT_TRUE(FrameLog::music().empty()) << "the menu music neither stopped nor restarted";
    tree.write(missing, saved);
  });
  newgame(s, {GameMode::kStory});
  s.until(playing, 5, "the game with the file back").frames(2).act([&] {
    EXPECT_EQ(Probe::act_stage(), 1);
    EXPECT_EQ(living(), 2);
    EXPECT_TRUE(FrameLog::drew(50, 50, 0, 420));
  });
  const std::string out = stdoutOf([&] { s.run(); });
  ASSERT_FALSE(s.failed()) << s.why();
  EXPECT_FALSE(shipdrawn) << "a play frame ran";
  EXPECT_NE(out.find(tree.path(missing)), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Match, MatchSetup, ::testing::Values("lvl/stage1.lvl", "gfx/exp/exp.txt"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                           return param.index == 0 ? "StageFile" : "EffectFrames";
                         });

// The real program through a session of several games — a story game to a
// named high score, endless left between waves, suicide left while paused, a
// failed set-up, a story game left during the game-over delay — and out by
// the menu: the leak report written at its end finds nothing. On this test's
// own tree, and on a copy of the generated data tree when there is one.
class MatchSession : public ::testing::TestWithParam<bool> {};

TEST_P(MatchSession, LeakReportAfterSeveralGamesFindsNothing) {
  const bool generated = GetParam();
  TempTree data;
  if (generated) {
    const char *dir = std::getenv("VANTORIX_DATADIR");
    if (dir == nullptr || !std::filesystem::exists(std::string(dir) + "/lvl/stage25.lvl")) {
      GTEST_SKIP() << "no generated data tree";
    }
    std::filesystem::copy(dir, data.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    data.remove("hscore.dat");  // the dummy tables, which a short story game beats
  } else {
    writeGameTree(data, Play::kConfig);
  }
  data.remove("lvl/stage21.lvl");  // the last group cannot be set up
  TempTree run;
  const std::string command =
      "cd '" + run.root() + "' && VANTORIX_DATADIR='" + data.root() + "' XDG_DATA_HOME='" +
      data.path("player/data") + "' XDG_STATE_HOME='" + run.root() +
      "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" MATCH_SESSION "' > out.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = run.read("out.txt");
  EXPECT_EQ(out.find("session failed"), std::string::npos) << out;
  EXPECT_NE(out.find("session played\n"), std::string::npos) << out;
  EXPECT_NE(out.find("failed to open stage file:" + data.path("lvl/stage21.lvl") + "\n"),
            std::string::npos);
  EXPECT_NE(out.find("thanks for playing Vantorix\nwe hope you enjoyed it!\n"), std::string::npos);
  EXPECT_NE(data.read(TempTree::kPlayerScores).find("abc "), std::string::npos)
      << "the story entry";
  // Without the tracker (the sanitizer build) LeakSanitizer judges the session
  // through the exit status above instead.
  if (!VANTORIX_TRACKER_ACTIVE) return;
  ASSERT_TRUE(run.exists("vantorix/memleaks.log"));
  EXPECT_NE(run.read("vantorix/memleaks.log").find("Congratulations! No memory leaks found!"),
            std::string::npos)
      << run.read("vantorix/memleaks.log");
}

INSTANTIATE_TEST_SUITE_P(Match, MatchSession, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                           return param.param ? "GeneratedData" : "TestTree";
                         });

// The window's close button (SDL_QUIT) and a quit signal end the loop after
// the frame that saw them, wherever the game is: a game in play is left as
// Escape leaves it, and a name being typed is saved as it stands.
// NameConfirmed: Return pressed, the high score screen not yet left, so the
// file does not hold the name yet either.
enum class Where { Menu, Play, NameEntry, NameConfirmed };
enum class How { CloseButton, Hangup, Terminate };
using QuitCase = std::tuple<Where, How>;

class QuitRequest : public MatchGame, public ::testing::WithParamInterface<QuitCase> {
 protected:
  void SetUp() override {
    MatchGame::SetUp();
    cSignals::install();
    cSignals::clear();
  }
  void TearDown() override {
    cSignals::clear();
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) std::signal(sig, SIG_DFL);
    MatchGame::TearDown();
  }
  static void request(How how) {
    if (how == How::CloseButton) Input::quit();
    if (how == How::Hangup) std::raise(SIGHUP);
    if (how == How::Terminate) std::raise(SIGTERM);
  }
};

TEST_P(QuitRequest, EndsTheLoopAfterThisFrame) {
  const auto [where, how] = GetParam();
  tree.remove(TempTree::kPlayerScores);  // start-up wrote the dummy tables
  Script s;
  if (where == Where::Menu) {
    tomainmenu(s);
  } else {
    startgame(s, {GameMode::kEndless});
    s.until(playing, 5, "play").frames(3);
  }
  const bool named = where == Where::NameEntry || where == Where::NameConfirmed;
  if (named) {
    s.act([] {
      players()->addscore(0, 1000);  // above every dummy entry: row 0 of the endless table
      kill(0);
    });
    s.until([] { return menustate() == cMenu::kStateHighscore && hscore()->entername(); }, 400,
            "name entry");
    for (int letter : {kKeyQ, kKeyZ}) s.tap(letter).frames(1);
  }
  if (where == Where::NameConfirmed) {
    s.tap(kKeyReturn).until([] { return !hscore()->entername(); }, 5, "the name");
  }
  s.act([quitby = how] { request(quitby); });
  // Asked in the frame of the request; a next frame fails.
  s.until([] { return false; }, 1, "the end of the loop");
  const std::string out = stdoutOf([&] { s.run(); });
  EXPECT_FALSE(s.failed()) << s.why();
  EXPECT_EQ(Probe::gamestate(), GameState::kQuit);
  // Fresh managers, not the game's: its ship went with it.
  EXPECT_EQ(players()->getnum(), 0);
  EXPECT_FALSE(hscore()->entername());
  const bool saved = out.find("highscores saved\n") != std::string::npos;
  EXPECT_EQ(saved, named) << out;
  if (named) {
    EXPECT_EQ(hscore()->getname(1, 0), "qz");
    EXPECT_EQ(tree.read(TempTree::kPlayerScores).find("qz "),
              10 * std::string("QuiLaX@ 666 100 0\n").size())
        << tree.read(TempTree::kPlayerScores);
  } else {
    EXPECT_FALSE(tree.exists(TempTree::kPlayerScores)) << "nothing to save";
  }
}

std::string quitcasename(const ::testing::TestParamInfo<QuitCase> &info) {
  static const char *const kWhere[] = {"Menu", "Play", "NameEntry", "NameConfirmed"};
  static const char *const kHow[] = {"CloseButton", "Hangup", "Terminate"};
  return std::string(kWhere[static_cast<int>(std::get<0>(info.param))]) +
         kHow[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Match, QuitRequest,
    ::testing::Combine(::testing::Values(Where::Menu, Where::Play, Where::NameEntry,
                                         Where::NameConfirmed),
                       ::testing::Values(How::CloseButton, How::Hangup, How::Terminate)),
    quitcasename);
