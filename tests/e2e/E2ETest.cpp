// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The installed game in a real X server, played as a person would: keys held
// for several frames, the mouse moved onto a button before it is pressed, and
// every press released in a later frame. Each test checks the screen against
// the game's own pictures at the places the game draws them, and afterwards
// its output, its exit status, the high score file and the leak report.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

#include "tests/e2e/InstalledGame.h"
#include "tests/e2e/MenuLayout.h"
#include "tests/e2e/Picture.h"
#include "tests/e2e/XSession.h"

using namespace std::chrono_literals;

namespace {
// The library the game was built on, as the loader maps it.
#if SDL_MAJOR_VERSION >= 2
constexpr const char *kSdlLibrary = "libSDL2-2.0";
#else
constexpr const char *kSdlLibrary = "libSDL-1.2";
#endif
using namespace layout;
constexpr int kTimerAt[] = {284, 4};
constexpr int kGameOverAt[] = {110, 200};
constexpr int kScoreLabelAt[2][2] = {{8, 8}, {512, 8}};
// The rows of a high score table, top edges of their texts.
constexpr int kRows = 10;
constexpr int kRowY[kRows] = {100, 137, 174, 211, 248, 285, 322, 359, 396, 433};

constexpr double kScreenShown = 0.95;  // menus: all but text and pointer match
constexpr double kPartShown = 0.9;     // what tells two look-alike screens apart
constexpr double kPlayShown = 0.55;    // play: ships, shots and effects cover the rest
constexpr double kOverlayShown = 0.75;

// Seconds a screen may take to follow an input.
constexpr auto kScreenTimeout = 10s;
// The suicide clock is 90 s of real time; the game-over delay 3.5 s more.
constexpr auto kSuicideTimeout = 120s;
constexpr auto kExitTimeout = 15s;

struct Rgb {
  int r, g, b;
};
constexpr Rgb kCyan = {0, 255, 255};  // the new entry's row
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kYellow = {255, 255, 0};  // a replay: its banner, the marks of rows that have one
constexpr int kWatchMark[] = {40, 52};  // left and right edge of a row's mark
constexpr int kBanner[] = {285, 42, 415, 62};  // clear of the HALL OF FAME title
constexpr int kColorTol = 40;

bool anylinestarts(const std::string &text, const std::string &start) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// The leak report's count line, "N memory leak(s) found:".
bool countsleaks(const std::string &report) {
  for (size_t at = report.find(" memory leak"); at != std::string::npos;
       at = report.find(" memory leak", at + 1)) {
    if (at > 0 && std::isdigit(static_cast<unsigned char>(report[at - 1]))) return true;
  }
  return false;
}

class E2E : public ::testing::Test {
 protected:
  explicit E2E(const std::string &screensize = "640x480x24") : x(screensize) {}

  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    game = std::make_unique<InstalledGame>(name);
    ASSERT_EQ(game->problem(), "");
    ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/deps.sh installs xvfb)";
    std::string out;
    ASSERT_TRUE(run({"xdotool", "version"}, {"DISPLAY=" + x.display()}, &out))
        << "xdotool is missing";
    ASSERT_TRUE(run({"import", "-version"}, {}, &out)) << "ImageMagick's import is missing";
    config = game->read("config.cfg");
  }

  // Starts the game; when E2E_SDL_LIBDIR names the folder of another SDL
  // (sdl12-compat, first on the library path), the game must have loaded it.
  void startgame() {
    ASSERT_TRUE(game->start(x.display()));
    std::string sdl;
    for (int i = 0; i < 100 && sdl.empty(); ++i, sleepms(50)) sdl = game->mapped(kSdlLibrary);
    std::printf("SDL library: %s\n", sdl.c_str());
    ASSERT_NE(sdl, "") << "the game has no " << kSdlLibrary << " mapped";
    const char *wanted = std::getenv("E2E_SDL_LIBDIR");
    if (wanted != nullptr) {
      EXPECT_EQ(sdl.rfind(std::string(wanted) + "/", 0), 0u) << "not from " << wanted;
    }
  }

  const Picture &pic(const std::string &relative) {
    auto it = pictures.find(relative);
    if (it != pictures.end()) return it->second;
    Picture p = Picture::loadbmp(game->data(relative));
    EXPECT_FALSE(p.empty()) << "cannot read " << relative;
    return pictures.emplace(relative, std::move(p)).first->second;
  }

  const Picture &menu(const std::string &name) { return pic("gfx/menu/" + name + ".bmp"); }

  // A menu screen: its picture (none for an empty name), with the pointer and
  // the line of hover texts left out.
  Expect screen(const std::string &name) {
    const int mx = (x.mousex() - shownx) / shownscale, my = (x.mousey() - showny) / shownscale;
    return menuscreen(name.empty() ? nullptr : &menu(name), mx, my);
  }
  // The main menu's picture; the players' keys are printed beside its lower entry,
  // and the focus and the pointer frame its entries.
  Expect mainmenu() {
    Expect e = screen("start");
    ignoremainmenuextras(e);
    return e;
  }

  // The game's picture as the screen shows it, back at 640x480.
  Picture shown(const Picture &screenshot) const {
    if (shownscale == 1 && shownx == 0 && showny == 0) return screenshot;
    return screenshot.sampled(shownx, showny, shownscale, 640, 480);
  }
  // Where the window shows the game's pixel (gx, gy), sampled at its pixel's
  // top-left corner, as the game maps the window back.
  int windowx(int gx) const { return shownx + gx * shownscale; }
  int windowy(int gy) const { return showny + gy * shownscale; }

  // The two title pictures, each left with Space, to the main menu; `suffix`
  // tells the pictures of one window size from another's.
  void throughthetitles(const std::string &suffix = "") {
    see("maker-title" + suffix, screen("mirelux"), kScreenShown);
    x.press("space");
    see("title" + suffix, screen("sbild"), kScreenShown);
    x.press("space");
    see("main-menu" + suffix, mainmenu(), kScreenShown);
  }

  // From the main menu into wave 1 of the first sector, one player on rage,
  // in the mode whose entry is at `mode`; `what` names the play picture.
  void startoneplayer(const int (&mode)[2], const std::string &what) {
    x.click(kNewGame[0], kNewGame[1]);
    seemode(1);
    x.click(mode[0], mode[1]);
    seestage(1);
    x.click(kConfirm[0], kConfirm[1]);
    seeship(1, "rage");
    x.click(kConfirm[0], kConfirm[1]);
    see(what, waveone(), kPlayShown);
  }

  // Wave 1 of the first sector as play shows it: its background.
  Expect waveone() {
    Expect play;
    play.draw(pic("gfx/bgs/stage1.bmp"), 0, 0);
    return play;
  }

  // The mode screen with the badge for one or two players.
  void seemode(int players) {
    const std::string badge = players == 1 ? "1p" : "2p";
    const std::string other = players == 1 ? "2p" : "1p";
    const std::string what = "mode-" + badge;
    see(what, screen("modi").draw(menu(badge), kPlayersAt[0], kPlayersAt[1]), kScreenShown);
    Expect part;
    part.drawunlike(menu(badge), menu(other), kPlayersAt[0], kPlayersAt[1]);
    see(what + "-badge", part, kPartShown);
  }

  // The stage selection showing group `group` (1 to 5).
  void seestage(int group) {
    const std::string s = "s" + std::to_string(group);
    see("stage-" + s, screen("zselect").draw(menu(s), kChoiceAt[0], kChoiceAt[1]), kScreenShown);
  }

  // The ship selection of `player` (1 or 2) showing `ship`.
  void seeship(int player, const std::string &ship) {
    const std::string bg = player == 1 ? "pselect1" : "pselect2";
    const std::string other = player == 1 ? "pselect2" : "pselect1";
    const std::string what = "ship-" + std::to_string(player) + "-" + ship;
    const Picture &shown = menu(ship);
    see(what, screen(bg).draw(shown, kChoiceAt[0], kChoiceAt[1]), kScreenShown);
    Expect part = screen("");
    part.drawunlike(menu(bg), menu(other), 0, 0);
    part.ignore(kChoiceAt[0], kChoiceAt[1], kChoiceAt[0] + shown.w, kChoiceAt[1] + shown.h);
    see(what + "-player", part, kPartShown);
  }

  std::string key(const char *config_key, int fallback) {
    std::string name = xkeyname(configkey(config, config_key, fallback));
    EXPECT_NE(name, "") << config_key << " is a key this test cannot press";
    return name;
  }

  // Waits for `expect` to score at least `share`; on a timeout the last
  // screenshot is kept in the working folder under `what`.
  void see(const std::string &what, const Expect &expect, double share,
           std::chrono::milliseconds timeout = kScreenTimeout) {
    double best = 0;
    Seen s = waitfor(
        x,
        [&](const Picture &p) {
          const double score = expect.score(shown(p));
          best = std::max(best, score);
          return score >= share;
        },
        timeout);
    last = s.last;
    std::printf("%-26s match %.2f (wanted %.2f, %d points)\n", what.c_str(), best, share,
                expect.points());
    if (!s.held) {
      const std::string file = game->workdir() + "/" + what + ".ppm";
      s.last.saveppm(file);
      ADD_FAILURE() << what << " not seen: best match " << best << " of " << expect.points()
                    << " points, wanted " << share << "; last screenshot " << file;
    }
  }

  // The row of the high score table drawn in the new entry's colour, or -1.
  int highlightedrow(const Picture &p) const {
    for (int r = 0; r < kRows; ++r) {
      if (p.count(40, kRowY[r], 600, kRowY[r] + 17, kCyan.r, kCyan.g, kCyan.b, kColorTol) > 30) {
        return r;
      }
    }
    return -1;
  }

  void checkcleanend() {
    EXPECT_EQ(game->wait(kExitTimeout), 0) << "the game did not end with status 0";
    const std::string out = game->output();
    EXPECT_NE(out.find("thanks for playing Vantorix\nwe hope you enjoyed it!\n"), std::string::npos)
        << out;
    EXPECT_FALSE(anylinestarts(out, "failed")) << out;
    // The allocation tracker's leak report; without the tracker (sanitizer
    // builds) LeakSanitizer's verdict is in the exit status.
    if (std::getenv("E2E_TRACKER") != nullptr) {
      const std::string leaks = game->log("../home/.local/state/vantorix/memleaks.log");
      EXPECT_NE(leaks.find("Congratulations! No memory leaks found!"), std::string::npos) << leaks;
      EXPECT_FALSE(countsleaks(leaks)) << leaks;
    }
    EXPECT_EQ(game->log("stderr.txt").find("ERROR: "), std::string::npos)
        << game->log("stderr.txt");
  }

  XSession x;
  // Where the picture lies on the X screen and its scale there.
  int shownx = 0, showny = 0, shownscale = 1;
  std::unique_ptr<InstalledGame> game;
  std::string config;
  std::map<std::string, Picture> pictures;
  Picture last;
};

struct Row {
  std::string name;
  long score;
  int ratio;
  int waves;
};

// The 30 rows of a high score file; names are one word in these tests.
std::vector<Row> readscores(const std::string &text) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Row r;
    if (l >> r.name >> r.score >> r.ratio >> r.waves) rows.push_back(r);
  }
  return rows;
}

std::string writescores(const std::vector<Row> &rows) {
  std::ostringstream out;
  for (const Row &r : rows)
    out << r.name << " " << r.score << " " << r.ratio << " " << r.waves << "\n";
  return out.str();
}

// Tables a player might have: suicide scores down to 0, so that any result
// enters, and entries in the other two tables that no test here may change.
std::vector<Row> startingscores() {
  std::vector<Row> rows;
  for (int i = 0; i < kRows; ++i)
    rows.push_back({"suicider", 900000 - 100000 * i > 0 ? 900000 - 100000 * i : 0, 50, 1});
  for (int i = 0; i < kRows; ++i) rows.push_back({"endless", 50000 - 5000 * i, 40, 10 - i});
  for (int i = 0; i < kRows; ++i) rows.push_back({"story", 80000 - 8000 * i, 60, 25 - i});
  return rows;
}

TEST_F(E2E, TitlesMenuSuicideGameUntilTheClockEndsHighScoreNameAndItsReplay) {
  std::vector<Row> before = startingscores();
  before[kRows - 1].score = 0;
  game->write("hscore.dat", writescores(before));
  x.move(320, 240);
  ASSERT_NO_FATAL_FAILURE(startgame());

  // The maker's title, then the game's; each waits for the space bar.
  see("maker-title", screen("mirelux"), kScreenShown);
  EXPECT_NE(game->output().find("hishcores loaded\n"), std::string::npos);
  x.press("space");
  see("title", screen("sbild"), kScreenShown);
  x.press("space");
  see("main-menu", mainmenu(), kScreenShown);

  // Hovering over an entry describes it in white on the line below the entries.
  const int hx0 = kHoverLine[0], hy0 = kHoverLine[1], hx1 = kHoverLine[2], hy1 = kHoverLine[3];
  const int whitebefore = last.count(hx0, hy0, hx1, hy1, kWhite.r, kWhite.g, kWhite.b, 10);
  x.move(kNewGame[0], kNewGame[1]);
  Seen hover = waitfor(
      x,
      [&](const Picture &p) {
        return p.count(hx0, hy0, hx1, hy1, kWhite.r, kWhite.g, kWhite.b, 10) > whitebefore + 20;
      },
      kScreenTimeout);
  EXPECT_TRUE(hover.held) << "no hover text below the entries";

  // Wave 1 of group 1 with the suicide clock over it.
  startoneplayer(kSuicide, "suicide-play");
  Expect timer;
  timer.draw(pic("gfx/display/timer.bmp"), kTimerAt[0], kTimerAt[1], true);
  see("suicide-clock", timer, kOverlayShown);

  // Fire all the time and sweep left and right under the enemies, taking
  // their shots, until the clock runs out and the game-over banner shows.
  const std::string fire = key("P1_SHOT", 305);
  const std::string left = key("P1_LEFT", 276);
  const std::string right = key("P1_RIGHT", 275);
  Expect gameover;
  gameover.draw(pic("gfx/display/gameover.bmp"), kGameOverAt[0], kGameOverAt[1], true);
  x.keydown(fire);
  const auto start = std::chrono::steady_clock::now();
  bool over = false;
  for (int sweep = 0; !over && std::chrono::steady_clock::now() - start < kSuicideTimeout;
       ++sweep) {
    x.press(sweep % 2 == 0 ? left : right, 600);
    over = gameover.score(x.screenshot()) >= kOverlayShown;
  }
  x.keyup(fire);
  ASSERT_TRUE(over) << "no game-over banner within the suicide clock";
  EXPECT_GE(std::chrono::steady_clock::now() - start, 80s) << "the 90 s clock ended early";

  // The high score screen follows with the result highlighted for its name.
  // The rows, with a replay's mark and focus frame, the table's title, and
  // the line of hints above it are the game's own texts.
  Expect scores = screen("hs");
  for (int y : kRowY) scores.ignore(0, y - 8, 640, y + 26);
  scores.ignore(200, 76, 480, 100);
  scores.ignore(0, 52, 640, 74);
  see("highscore-screen", scores, kScreenShown);
  EXPECT_GT(last.count(240, 80, 420, 97, kRed.r, kRed.g, kRed.b, kColorTol), 30)
      << "no table title";
  Seen entry = waitfor(
      x, [&](const Picture &p) { return highlightedrow(p) >= 0; }, kScreenTimeout);
  ASSERT_TRUE(entry.held) << "no row waits for a name";
  const int row = highlightedrow(entry.last);

  x.type("ninelives");  // nine letters replace "NEW ENTRY" whole
  x.press("Return");
  Seen named = waitfor(
      x, [&](const Picture &p) { return highlightedrow(p) < 0; }, kScreenTimeout);
  EXPECT_TRUE(named.held) << "the row is still highlighted after Return";

  // The row is marked as one to watch; Down puts the focus on it, Return
  // plays the game again under its banner, to its end and back to the table.
  EXPECT_GT(named.last.count(kWatchMark[0], kRowY[row], kWatchMark[1], kRowY[row] + 17, kYellow.r,
                             kYellow.g, kYellow.b, kColorTol),
            5)
      << "no watch mark on the new row";
  x.press("Down");
  x.press("Return");
  const auto banner = [&](const Picture &p) {
    return p.count(kBanner[0], kBanner[1], kBanner[2], kBanner[3], kYellow.r, kYellow.g, kYellow.b,
                   kColorTol) > 40;
  };
  Seen replaying = waitfor(x, banner, kScreenTimeout);
  ASSERT_TRUE(replaying.held) << "no REPLAY banner after Return on the marked row";
  const auto replaystart = std::chrono::steady_clock::now();
  see("replay-play", waveone(), kPlayShown);
  const auto ontable = [&](const Picture &p) {
    return !banner(p) && scores.score(shown(p)) >= kScreenShown;
  };
  Seen back = waitfor(x, ontable, kSuicideTimeout);
  if (!back.held) back.last.saveppm(game->workdir() + "/replay-back.ppm");
  ASSERT_TRUE(back.held) << "the replay did not come back to the table";
  EXPECT_GE(std::chrono::steady_clock::now() - replaystart, 80s) << "the replay ended early";
  EXPECT_NE(game->output().find(" points, as recorded\n"), std::string::npos) << game->output();
  // Watched again, any key ends it at once.
  x.press("Return");
  ASSERT_TRUE(waitfor(x, banner, kScreenTimeout).held) << "the replay does not start again";
  x.press("x");
  EXPECT_TRUE(waitfor(x, ontable, kScreenTimeout).held) << "a key did not end the replay";
  x.press("Escape");  // writes the file
  see("main-menu-after-scores", mainmenu(), kScreenShown);
  x.press("Escape");
  checkcleanend();

  const std::vector<Row> after = readscores(game->scores());
  ASSERT_EQ(after.size(), 30u) << game->scores();
  EXPECT_EQ(after[row].name, "ninelives");
  // Its replay is kept under its row.
  const std::vector<std::string> replays = game->replays();
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(replays[0].rfind("t1-" + std::to_string(after[row].score) + "-", 0), 0u) << replays[0];
  EXPECT_GE(after[row].score, 0);
  EXPECT_GE(after[row].ratio, 0);
  EXPECT_LE(after[row].ratio, 100);
  EXPECT_GE(after[row].waves, 0);
  // The new entry took its place in order; the old ones moved down one row.
  for (int r = 0; r < kRows; ++r) {
    if (r < row) {
      EXPECT_EQ(after[r].score, before[r].score) << "row " << r;
    } else if (r > row) {
      EXPECT_EQ(after[r].score, before[r - 1].score) << "row " << r;
    }
    if (r > 0) {
      EXPECT_GE(after[r - 1].score, after[r].score) << "row " << r;
    }
  }
  for (int r = kRows; r < 3 * kRows; ++r) {
    EXPECT_EQ(after[r].name, before[r].name) << "row " << r;
    EXPECT_EQ(after[r].score, before[r].score) << "row " << r;
  }
}

TEST_F(E2E, TwoPlayerEndlessGameLeftWithEscapeThenCreditsAndQuit) {
  const std::vector<Row> before = startingscores();
  game->write("hscore.dat", writescores(before));
  x.move(320, 240);
  ASSERT_NO_FATAL_FAILURE(startgame());
  throughthetitles();

  x.click(kNewGame[0], kNewGame[1]);
  seemode(1);
  x.click(kOneOrTwo[0], kOneOrTwo[1]);
  seemode(2);
  x.click(kEndless[0], kEndless[1]);
  seestage(1);
  x.click(kNext[0], kNext[1]);
  seestage(2);
  x.click(kConfirm[0], kConfirm[1]);

  // Player one takes fury; player two may not take it too.
  seeship(1, "rage");
  x.click(kNext[0], kNext[1]);
  seeship(1, "fury");
  x.click(kConfirm[0], kConfirm[1]);
  seeship(2, "rage");
  x.click(kNext[0], kNext[1]);
  seeship(2, "fury");
  x.click(kConfirm[0], kConfirm[1]);
  sleepms(500);  // 25 frames in which the game could have started
  seeship(2, "fury");
  x.click(kNext[0], kNext[1]);
  seeship(2, "banshee");
  x.click(kConfirm[0], kConfirm[1]);

  // Group 2 begins at wave 6; both HUDs, no suicide clock.
  Expect play;
  play.draw(pic("gfx/bgs/stage6.bmp"), 0, 0);
  see("endless-play", play, kPlayShown);
  for (int p = 0; p < 2; ++p) {
    Expect label;
    label.draw(pic(p == 0 ? "gfx/display/score1.bmp" : "gfx/display/score2.bmp"),
               kScoreLabelAt[p][0], kScoreLabelAt[p][1], true);
    see(p == 0 ? "hud-one" : "hud-two", label, kOverlayShown);
  }
  Expect timer;
  timer.draw(pic("gfx/display/timer.bmp"), kTimerAt[0], kTimerAt[1], true);
  EXPECT_LT(timer.score(last), kOverlayShown) << "a suicide clock in an endless game";

  const std::string fire[2] = {key("P1_SHOT", 305), key("P2_SHOT", 305)};
  const std::string left[2] = {key("P1_LEFT", 276), key("P2_LEFT", 276)};
  const std::string right[2] = {key("P1_RIGHT", 275), key("P2_RIGHT", 275)};
  x.keydown(fire[0]);
  x.keydown(fire[1]);
  for (int sweep = 0; sweep < 6; ++sweep) {
    x.keydown(sweep % 2 == 0 ? left[0] : right[0]);
    x.keydown(sweep % 2 == 0 ? right[1] : left[1]);
    sleepms(500);
    x.keyup(sweep % 2 == 0 ? left[0] : right[0]);
    x.keyup(sweep % 2 == 0 ? right[1] : left[1]);
  }
  x.keyup(fire[0]);
  x.keyup(fire[1]);
  see("endless-still-playing", play, kPlayShown);

  // Escape leaves the game for the main menu, with no high score entry.
  x.press("Escape");
  see("main-menu-after-game", mainmenu(), kScreenShown);

  // "EXIT" rolls the credits upward over their picture; Escape there quits.
  x.click(kExit[0], kExit[1]);
  Expect credits;
  credits.draw(menu("credits"), 0, 0);
  see("credits", credits, 0.8);
  const Picture first = last;
  sleepms(1500);
  const Picture later = x.screenshot();
  EXPECT_GE(credits.score(later), 0.8);
  EXPECT_GT(first.differing(later, 0, 0, 640, 480, kColorTol), 200) << "the credits do not roll";
  x.press("Escape");
  checkcleanend();

  // Nothing was saved: the installed tables as they were, and no file of the player's.
  EXPECT_EQ(game->scores(), "");
  const std::vector<Row> after = readscores(game->read("hscore.dat"));
  ASSERT_EQ(after.size(), before.size());
  for (size_t r = 0; r < after.size(); ++r) {
    EXPECT_EQ(after[r].name, before[r].name) << "row " << r;
    EXPECT_EQ(after[r].score, before[r].score) << "row " << r;
  }
}

// The whole way from the titles into a game and out again with the keyboard
// alone: the focus frame shows on the main menu's entries, Tab and the arrows
// move it, Return chooses.
TEST_F(E2E, KeyboardOnlyMenuWalkIntoAnEndlessGame) {
  game->write("hscore.dat", writescores(startingscores()));
  x.move(320, 240);  // over no entry; the mouse is not touched again
  ASSERT_TRUE(game->start(x.display()));
  throughthetitles();

  // The focus frame: white along the top edge of the focused entry only.
  const auto framed = [](const Picture &p, int left, int top, int right) {
    return p.count(left, top - 1, right, top + 1, kWhite.r, kWhite.g, kWhite.b, 10) > 250;
  };
  constexpr int kNewGameTop[] = {250, 110, 400}, kOptionsTop[] = {50, 230, 200};
  const auto on = [&](const int(&edge)[3]) {
    return [&, edge](const Picture &p) { return framed(p, edge[0], edge[1], edge[2]); };
  };
  EXPECT_TRUE(waitfor(x, on(kNewGameTop), kScreenTimeout).held) << "NEW GAME is not framed";
  x.press("Tab");
  Seen moved = waitfor(x, on(kOptionsTop), kScreenTimeout);
  EXPECT_TRUE(moved.held) << "Tab did not frame OPTIONS";
  EXPECT_FALSE(framed(moved.last, kNewGameTop[0], kNewGameTop[1], kNewGameTop[2]));
  x.press("shift+Tab");
  EXPECT_TRUE(waitfor(x, on(kNewGameTop), kScreenTimeout).held) << "Shift+Tab did not go back";

  x.press("Return");
  seemode(1);
  x.press("Tab");  // STORY, SUICIDE, ENDLESS in reading order
  x.press("Tab");
  x.press("Return");
  seestage(1);
  x.press("Right");  // from the confirm entry to NEXT, up and right; again stays there
  x.press("Right");
  x.press("Return");
  seestage(2);
  x.press("Down");
  x.press("Return");
  seeship(1, "rage");
  x.press("Return");

  Expect play;
  play.draw(pic("gfx/bgs/stage6.bmp"), 0, 0);
  see("endless-play", play, kPlayShown);
  x.press("space", 600);  // player one's second fire key
  x.press("Escape");
  see("main-menu-after-game", mainmenu(), kScreenShown);
  x.press("Escape");
  checkcleanend();
}

// The options screen by keyboard: player one's fire key rebound to X, which
// then fires in the next game (the HUD's charge gauge drops) and is in the
// player's config.cfg.
TEST_F(E2E, OptionsRebindPlayerOneFireAndTheNextGameFiresWithIt) {
  game->write("hscore.dat", writescores(startingscores()));
  x.move(630, 470);  // over no row; the mouse is not touched again
  ASSERT_TRUE(game->start(x.display()));
  throughthetitles();

  x.press("Tab");
  x.press("Return");
  // The options screen: its own picture wherever the rows leave it free.
  const Expect optionsscreen = screen("options");
  Seen options = waitfor(
      x, [&](const Picture &p) { return optionsscreen.score(shown(p)) >= kPartShown; },
      kScreenTimeout);
  ASSERT_TRUE(options.held) << "OPTIONS did not open its screen";
  for (int row = 0; row < 8; ++row) x.press("Down");  // to PLAYER ONE FIRE
  x.press("Return");
  x.press("x");
  const auto rebound = [this] {
    return game->playerconfig().find("P1_SHOT=120\n") != std::string::npos;
  };
  for (int i = 0; i < 50 && !rebound(); ++i) sleepms(100);
  ASSERT_TRUE(rebound()) << "config.cfg: " << game->playerconfig();
  x.press("Escape");
  see("main-menu-after-options", mainmenu(), kScreenShown);

  x.press("shift+Tab");  // back from OPTIONS to NEW GAME
  x.press("Return");
  seemode(1);
  x.press("Return");  // STORY
  seeship(1, "rage");
  x.press("Return");
  see("story-play", waveone(), kPlayShown);

  // Full charge until X is held; firing spends it.
  constexpr int kGauge[] = {8, 32, 100, 46};
  const Picture before = x.screenshot();
  x.keydown("x");
  Seen fired = waitfor(
      x,
      [&](const Picture &p) {
        return p.differing(before, kGauge[0], kGauge[1], kGauge[2], kGauge[3], 40) > 60;
      },
      kScreenTimeout);
  x.keyup("x");
  EXPECT_TRUE(fired.held) << "the rebound fire key did not fire";
  x.press("Escape");
  see("main-menu-after-game", mainmenu(), kScreenShown);
  x.press("Escape");
  checkcleanend();
  EXPECT_NE(game->playerconfig().find("P1_SHOT=120\n"), std::string::npos);
}

// A 1920x1200 desktop: SCALE=2 asks for a 1280x960 window, full screen is the
// desktop's own size with the picture doubled and centred.
class E2EDesktop : public E2E {
 protected:
  E2EDesktop() : E2E("1920x1200x24") {}

  // Waits for the game's window to be w x h and places the picture in it:
  // centred, at `scale`.
  void seewindow(int w, int h, int scale) {
    XSession::Place now;
    for (auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < kScreenTimeout; sleepms(100)) {
      if (x.window("Vantorix", &now) && now.w == w && now.h == h) break;
    }
    EXPECT_EQ(now.w, w);
    EXPECT_EQ(now.h, h);
    shownscale = scale;
    shownx = now.x + (now.w - 640 * scale) / 2;
    showny = now.y + (now.h - 480 * scale) / 2;
  }
  void clickgame(const int (&at)[2]) { x.click(windowx(at[0]), windowy(at[1])); }

  // The game's config with KEY=value in place of the shipped line (the
  // first line of a key counts), or added.
  void setconfig(const std::string &key, const std::string &value) {
    std::istringstream in(config);
    std::string text, line;
    bool done = false;
    while (std::getline(in, line)) {
      if (!done && line.rfind(key + "=", 0) == 0) {
        line = key + "=" + value;
        done = true;
      }
      text += line + "\n";
    }
    if (!done) text += key + "=" + value + "\n";
    config = text;
    game->write("config.cfg", config);
  }
};

TEST_F(E2EDesktop, ScaledWindowTakesClicksAtItsScaleAndF11GoesFullScreenAndBack) {
  setconfig("SCALE", "2");
  x.move(960, 600);
  ASSERT_NO_FATAL_FAILURE(startgame());
  seewindow(1280, 960, 2);
  throughthetitles("-x2");
  clickgame(kNewGame);
  seemode(1);

  x.press("F11");
  seewindow(1920, 1200, 2);
  seemode(1);
  x.press("F11");
  seewindow(1280, 960, 2);
  seemode(1);
  clickgame(kOneOrTwo);
  seemode(2);
  x.press("Escape");
  see("main-menu-again-x2", mainmenu(), kScreenShown);
  x.press("Escape");
  checkcleanend();
}

// SCREEN=1: full screen from the start, the desktop's own size, the picture
// doubled and centred on black; clicks land on the game's places.
TEST_F(E2EDesktop, FullScreenCentresThePictureAndTakesClicksAtItsPlaces) {
  setconfig("SCREEN", "1");
  setconfig("SCALE", "1");  // the window's scale; full screen takes the largest that fits
  x.move(960, 600);
  ASSERT_NO_FATAL_FAILURE(startgame());
  seewindow(1920, 1200, 2);
  throughthetitles("-full");
  const Picture &border = last;
  EXPECT_EQ(border.count(0, 0, 320, 1200, 0, 0, 0, 0), 320 * 1200) << "the border is not black";
  clickgame(kNewGame);
  seemode(1);
  x.press("F11");
  seewindow(640, 480, 1);  // SCALE=1, not the desktop's choice of 2
  // Without a window manager the keys go to the window under the pointer.
  x.move(windowx(320), windowy(240));
  seemode(1);
  x.press("Escape");
  see("main-menu-window", mainmenu(), kScreenShown);
  x.press("Escape");
  checkcleanend();
}
}  // namespace

namespace {
// Enemies a sitting ship cannot survive for long: three rows of ten of the
// type that drops two shots at a time, so that a game ends within seconds.
constexpr int kHostileType = 4;

std::string hostilestage(int background) {
  std::ostringstream out;
  out << background << "\n";
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 10; ++i)
      out << 10 + 62 * i << " " << 40 + 60 * row << " " << kHostileType << " 0 0 1\n";
  }
  return out.str();
}

enum class Where { Menu, Play, NameEntry };
enum class How { Terminate, Interrupt, Hangup, CloseButton, ServerKilled };
using QuitCase = std::tuple<Where, How>;

std::string quitcasename(const ::testing::TestParamInfo<QuitCase> &info) {
  static const char *const kWhere[] = {"Menu", "Play", "NameEntry"};
  static const char *const kHow[] = {"Sigterm", "Sigint", "Sighup", "CloseButton", "XServerKilled"};
  return std::string(kWhere[static_cast<int>(std::get<0>(info.param))]) +
         kHow[static_cast<int>(std::get<1>(info.param))];
}
}  // namespace

// At logout, shutdown, a click on the window's close button or the loss of
// its X server the game ends
// as its menu ends it: status 0, the farewell, a clean leak report, and a
// high score name saved as far as it was typed.
class E2EQuit : public E2E, public ::testing::WithParamInterface<QuitCase> {
 protected:
  void request(How how) {
    switch (how) {
      case How::Terminate:
        game->sendsignal(SIGTERM);
        break;
      case How::Interrupt:
        game->sendsignal(SIGINT);
        break;
      case How::Hangup:
        game->sendsignal(SIGHUP);
        break;
      case How::CloseButton:
        EXPECT_TRUE(x.closewindow("Vantorix")) << "no game window";
        break;
      case How::ServerKilled:
        x.killserver();
        break;
    }
  }
};

TEST_P(E2EQuit, EndsTheGameCleanly) {
  const auto [where, how] = GetParam();
  std::vector<Row> before = startingscores();
  before[2 * kRows - 1].score = 0;  // any endless result enters
  game->write("hscore.dat", writescores(before));
  if (where == Where::NameEntry) {
    for (int wave = 1; wave <= 5; ++wave) {
      game->write("lvl/stage" + std::to_string(wave) + ".lvl", hostilestage(wave));
    }
  }
  x.move(320, 240);
  ASSERT_TRUE(game->start(x.display()));
  throughthetitles();

  int row = -1;
  if (where != Where::Menu) {
    startoneplayer(kEndless, "endless-play");
  }
  if (where == Where::NameEntry) {
    Seen entry = waitfor(
        x, [&](const Picture &p) { return highlightedrow(p) >= 0; }, kSuicideTimeout);
    ASSERT_TRUE(entry.held) << "the game did not end with a name to type";
    row = highlightedrow(entry.last);
    x.type("quitter");  // replaces "NEW ENTRY" whole
  }
  request(how);
  checkcleanend();

  // Only a save makes the player's own tables; until then the installed ones hold.
  const std::string tables = where == Where::NameEntry ? game->scores() : game->read("hscore.dat");
  const std::vector<Row> after = readscores(tables);
  ASSERT_EQ(after.size(), before.size()) << tables;
  if (where != Where::NameEntry) {
    EXPECT_EQ(game->scores(), "") << "nothing to save";
  }
  // The endless entry (row `row` of the second table) holds the name typed so
  // far; every row above it is unchanged, and without an entry every row.
  const int entry = row >= 0 ? kRows + row : -1;
  for (int r = 0; r < static_cast<int>(after.size()); ++r) {
    if (r == entry) {
      EXPECT_EQ(after[r].name, "quitter") << "the name as typed so far";
      EXPECT_EQ(after[r].score, 0);
    } else if (entry < 0 || r < entry) {
      EXPECT_EQ(after[r].name, before[r].name) << "row " << r;
      EXPECT_EQ(after[r].score, before[r].score) << "row " << r;
    }
  }
  if (where == Where::NameEntry) {
    EXPECT_NE(game->output().find("highscores saved\n"), std::string::npos);
    // The game's replay is kept under its row.
    const std::vector<std::string> replays = game->replays();
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0].rfind("t2-0-", 0), 0u) << replays[0];
    const std::string named = "-71756974746572.vtxr";  // "quitter" in hexadecimal
    EXPECT_EQ(replays[0].find(named), replays[0].size() - named.size()) << replays[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Quit, E2EQuit,
    ::testing::Combine(::testing::Values(Where::Menu, Where::Play, Where::NameEntry),
                       ::testing::Values(How::Terminate, How::Interrupt, How::Hangup,
                                         How::CloseButton, How::ServerKilled)),
    quitcasename);

// Under a file-size limit (ulimit -f) writing the scores and the leak report
// fails instead of killing the game: it ends with status 0 and its farewell.
TEST_F(E2E, FileSizeLimitFailsWritesInsteadOfKilling) {
  const std::string scores = writescores(startingscores());
  game->write("hscore.dat", scores);
  game->limitfilesize(0);
  x.move(320, 240);
  ASSERT_TRUE(game->start(x.display()));
  throughthetitles();
  x.click(kHighScores[0], kHighScores[1]);
  Expect table = screen("hs");
  for (int y : kRowY) table.ignore(0, y - 2, 640, y + 20);
  table.ignore(200, 76, 480, 100);
  see("highscore-screen", table, kScreenShown);
  x.press("Escape");  // writes the file, which the limit forbids
  see("main-menu-after-scores", mainmenu(), kScreenShown);
  x.press("Escape");
  EXPECT_EQ(game->wait(kExitTimeout), 0) << "the game did not end with status 0";
  const std::string out = game->output();
  EXPECT_NE(out.find("failed to create hscore.dat\n"), std::string::npos) << out;
  EXPECT_NE(out.find("thanks for playing Vantorix\nwe hope you enjoyed it!\n"), std::string::npos)
      << out;
  EXPECT_EQ(game->read("hscore.dat"), scores) << "a failed save keeps the old file";
  EXPECT_EQ(game->scores(), "") << "a failed save leaves no file of the player's";
}

// Without a display the game does not fall back on drawing into the terminal.
TEST_F(E2E, NoDisplayStopsStartUpWith255) {
  ASSERT_TRUE(game->start(""));
  EXPECT_EQ(game->wait(kExitTimeout), 255);
  const std::string out = game->output();
  EXPECT_EQ(
      out.rfind("no display found: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset\n"
                "it looks like something was going wrong...\n",
                0),
      0u)
      << out;
}
