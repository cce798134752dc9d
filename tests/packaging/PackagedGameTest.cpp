// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The game as the package installed it, played by a player who is not root:
// no VANTORIX_DATADIR, the binary found on PATH, started in a folder of the
// player's home. A walk through the menu into a game, back, to the credits and out, checked
// against the installed pictures. What the game writes is checked afterwards
// by deb.sh, which ran this as that player.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/e2e/MenuLayout.h"
#include "tests/e2e/Picture.h"
#include "tests/e2e/XSession.h"

using namespace std::chrono_literals;

namespace {
using namespace layout;
constexpr int kTableTop = 76, kTableBottom = 460;  // the tables' rows, which the game fills in
constexpr double kScreenShown = 0.95;              // all but the pointer and its hover text
constexpr double kCreditsShown = 0.8;              // the text rolls over the picture
constexpr double kPlayShown = 0.55;                // ships, enemies and shots cover the background
constexpr auto kScreenTimeout = 10s;
constexpr auto kExitTimeout = 15s;
constexpr int kWaitStepMs = 50;

std::string env(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PackagedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    data = env("PKG_DATADIR");
    work = env("PKG_WORK");
    ASSERT_NE(data, "") << "PKG_DATADIR names the installed data folder (deb.sh sets it)";
    ASSERT_NE(work, "") << "PKG_WORK names the folder to play in (deb.sh sets it)";
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // `vantorix` as the desktop entry starts it: by name, from PATH.
  void start() {
    pid = fork();
    if (pid == 0) {
      if (chdir(work.c_str()) != 0) _exit(127);
      const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      unsetenv("VANTORIX_DATADIR");
      unsetenv("SDL_VIDEODRIVER");
      setenv("DISPLAY", x.display().c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execlp("vantorix", "vantorix", static_cast<char *>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
  }

  int wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= end) return -1;
      sleepms(kWaitStepMs);
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const Picture &pic(const std::string &relative) {
    auto it = pictures.find(relative);
    if (it != pictures.end()) return it->second;
    Picture p = Picture::loadbmp(data + "/" + relative);
    EXPECT_FALSE(p.empty()) << "cannot read the installed " << relative;
    return pictures.emplace(relative, std::move(p)).first->second;
  }

  const Picture &menu(const std::string &name) { return pic("gfx/menu/" + name + ".bmp"); }

  Expect screen(const std::string &name) { return menuscreen(&menu(name), x.mousex(), x.mousey()); }
  Expect mainmenu() {
    Expect e = screen("start");
    ignoremainmenuextras(e);
    return e;
  }

  void see(const std::string &what, const Expect &expect, double share = kScreenShown) {
    double best = 0;
    const Seen s = waitfor(
        x,
        [&](const Picture &p) {
          best = std::max(best, expect.score(p));
          return best >= share;
        },
        kScreenTimeout);
    if (!s.held) {
      const std::string file = work + "/" + what + ".ppm";
      s.last.saveppm(file);
      ADD_FAILURE() << what << " not seen: best match " << best << "; last screenshot " << file;
    }
  }

  XSession x;
  std::string data, work;
  pid_t pid = -1;
  std::map<std::string, Picture> pictures;
};

// A game start loads every frame list, whose paths name the installed files.
TEST_F(PackagedGame, TitlesMenuAGameCreditsAndQuit) {
  x.move(320, 240);
  start();
  see("maker-title", screen("mirelux"));
  x.press("space");
  see("title", screen("sbild"));
  x.press("space");
  see("main-menu", mainmenu());
  x.click(kNewGame[0], kNewGame[1]);
  see("mode", screen("modi").draw(menu("1p"), kPlayersAt[0], kPlayersAt[1]));
  x.click(kSuicide[0], kSuicide[1]);
  see("stage", screen("zselect").draw(menu("s1"), kChoiceAt[0], kChoiceAt[1]));
  x.click(kConfirm[0], kConfirm[1]);
  see("ship", screen("pselect1").draw(menu("rage"), kChoiceAt[0], kChoiceAt[1]));
  x.click(kConfirm[0], kConfirm[1]);
  Expect play;
  play.draw(pic("gfx/bgs/stage1.bmp"), 0, 0);
  see("play", play, kPlayShown);
  x.press("Escape");
  see("main-menu-after-game", mainmenu());
  // The player's own files: full screen there and back saves the choice in
  // their config.cfg, and leaving the high score screen saves their tables.
  x.press("F11");
  x.press("F11");
  see("main-menu-windowed-again", mainmenu());
  x.click(kHighScores[0], kHighScores[1]);
  Expect table = screen("hs");
  table.ignore(0, kTableTop, 640, kTableBottom);
  see("high-scores", table);
  x.press("Escape");
  see("main-menu-after-scores", mainmenu());
  x.click(kExit[0], kExit[1]);
  see("credits", screen("credits"), kCreditsShown);
  x.press("Escape");
  ASSERT_EQ(wait(kExitTimeout), 0) << "the game did not end with status 0";

  const std::string out = slurp(work + "/stdout.txt");
  // The data came from the installed folder, the font through its link.
  EXPECT_NE(out.find(data + "/arial.ttf"), std::string::npos) << out;
  EXPECT_NE(out.find("anim file :" + data + "/gfx/gegner/0/0.txt"), std::string::npos) << out;
  EXPECT_NE(out.find("thanks for playing Vantorix"), std::string::npos) << out;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("failed", 0), 0u) << line;
  }
}

}  // namespace
