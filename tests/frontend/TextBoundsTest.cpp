// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the game prints at run time, measured with the real font: each
// must lie inside the screen, the high score rows inside their frame, the
// HUD's score on its plate, and the menu's hover descriptions off every entry
// they describe. The boxes are recorded at the library boundary: the text
// surfaces that SDL_ttf renders (their size is TTF_SizeText's) and where they
// are blitted (-Wl,--wrap).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/cSystem.h"
#include "frontend/cCredits.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "media/cKeyboard.h"
#include "players/cDisplay.h"
#include "players/cPlayerMan.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"

namespace {
struct Box {
  std::string text;
  int x0, y0, x1, y1;  // right and bottom exclusive
};
std::vector<Box> g_boxes;
std::map<const SDL_Surface *, std::string> g_pending;
}  // namespace

extern "C" {
SDL_Surface *__real_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg);
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);

SDL_Surface *__wrap_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg) {
  SDL_Surface *s = __real_TTF_RenderText_Solid(font, text, fg);
  if (s != nullptr) g_pending[s] = text;
  return s;
}

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  auto it = g_pending.find(src);
  if (it != g_pending.end() && dstrect != nullptr) {
    g_boxes.push_back(
        {it->second, dstrect->x, dstrect->y, dstrect->x + src->w, dstrect->y + src->h});
    g_pending.erase(it);
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}
}

namespace {
constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kGrid = 8;  // pixels between the mouse positions tried

::testing::AssertionResult inside(const Box &b, int x0, int y0, int x1, int y1) {
  if (b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\"" << b.text << "\" at (" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1
         << ") leaves (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
}

class TextBounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new TempTree;
    setenv("HOME", home->root().c_str(), 1);
    setenv("XDG_DATA_HOME", home->path("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", home->path("config").c_str(), 1);
    setenv("XDG_STATE_HOME", home->path("state").c_str(), 1);
    FakeClock::set(100000);
    started = cSystem::getInstance()->init();
  }
  static void TearDownTestSuite() {
    cSystem::delInstance();
    delete home;
  }
  void SetUp() override { ASSERT_TRUE(started) << "the game did not start on the data tree"; }
  static SDL_Surface *screen() { return cSystem::getInstance()->getScreen(); }
  static cMenu *menu() { return cMenu::getInstance(); }

  // The boxes of one frame of the menu with the mouse at (x, y).
  static std::vector<Box> menuframe(int x, int y) {
    Input::mouseMove(x, y);
    cKeyboard::getInstance()->update();
    menu()->update();
    g_boxes.clear();
    menu()->render(screen());
    return g_boxes;
  }
  static TempTree *home;
  static bool started;
};
TempTree *TextBounds::home = nullptr;
bool TextBounds::started = false;

// Main menu and mode selection: mouse everywhere. A hover text is any text
// beyond the one the screen prints with no entry under the mouse.
TEST_F(TextBounds, HoverTextsStayOnScreenAndOffTheEntries) {
  for (int state : {cMenu::kStateMain, cMenu::kStateMode}) {
    SCOPED_TRACE("menu state " + std::to_string(state));
    menu()->setmenustate(state);
    const size_t idle = menuframe(630, 470).size();
    std::vector<std::pair<int, int>> onentry;
    std::vector<Box> hovers;
    for (int y = 0; y < kScreenH; y += kGrid)
      for (int x = 0; x < kScreenW; x += kGrid) {
        const std::vector<Box> boxes = menuframe(x, y);
        for (const Box &b : boxes) ASSERT_TRUE(inside(b, 0, 0, kScreenW, kScreenH));
        if (boxes.size() > idle) {
          onentry.emplace_back(x, y);
          hovers.insert(hovers.end(), boxes.begin() + static_cast<long>(idle), boxes.end());
        }
      }
    ASSERT_FALSE(hovers.empty()) << "no entry shows a hover text";
    // Nowhere on a hover text would the mouse touch an entry.
    for (const Box &b : hovers)
      for (const auto &[x, y] : onentry)
        ASSERT_FALSE(x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1)
            << "\"" << b.text << "\" lies over an entry at (" << x << ", " << y << ")";
  }
}

// Every table, also while a new entry waits for its name, with the largest
// score a row can hold.
TEST_F(TextBounds, HighScoreRowsStayInsideTheTableFrame) {
  // Inside the frame's 6-pixel border, (36, 72)-(604, 462) edges included.
  constexpr int kX0 = 42, kY0 = 78, kX1 = 599, kY1 = 457;
  constexpr int kFirstStripe = 94;  // the picture's stripe behind row 0 starts here
  constexpr int kEntryMode = 2;     // whose table gets the new entry
  cHScore *hs = cHScore::getInstance();
  menu()->setmenustate(cMenu::kStateHighscore);
  for (bool entry : {false, true}) {
    if (entry) hs->checkfornewentry(2147483647L, 100, 99999, kEntryMode - 1);
    for (int mode = 1; mode <= cHScore::kNumTables; ++mode) {
      SCOPED_TRACE("table " + std::to_string(mode) + (entry ? " with a new entry" : ""));
      hs->setmode(mode);
      g_boxes.clear();
      hs->render(screen());
      // A name being typed adds its cursor, inside the frame, and the prompt
      // above the table, on the screen.
      const size_t entrytexts = entry && mode == kEntryMode ? 2u : 0u;
      ASSERT_EQ(g_boxes.size(), 1u + 3u * cHScore::kNumRows + entrytexts)
          << "the title and ten rows";
      for (const Box &b : g_boxes) {
        if (b.text == "TYPE YOUR NAME, RETURN TO SAVE") {
          EXPECT_TRUE(inside(b, 0, 0, kScreenW, kY0));
        } else if (b.text.rfind("GAME MODE: ", 0) == 0) {
          EXPECT_TRUE(inside(b, kX0, kY0, kX1, kFirstStripe)) << "the title leaves its band";
        } else {
          EXPECT_TRUE(inside(b, kX0, kY0, kX1, kY1));
        }
      }
    }
  }
}

// The how-to-play page with the real font: every line inside the plate of its
// picture, (24, 62)-(616, 444), within its 6-pixel border; the way back below it.
TEST_F(TextBounds, HowToPlayLinesStayOnTheirPlate) {
  constexpr int kX0 = 30, kY0 = 68, kX1 = 611, kY1 = 439;
  menu()->setmenustate(cMenu::kStateHowTo);
  g_boxes.clear();
  menu()->render(screen());
  ASSERT_GT(g_boxes.size(), 10u);
  for (const Box &b : g_boxes) {
    if (b.y0 >= kY1) {
      EXPECT_TRUE(inside(b, 0, kY1, kScreenW, kScreenH));
    } else {
      EXPECT_TRUE(inside(b, kX0, kY0, kX1, kY1));
    }
  }
  EXPECT_GE(g_boxes.back().y0, kY1) << "the way back comes last, under the plate";
  menu()->setmenustate(cMenu::kStateMain);
}

// The roll moves up and down the screen; across, every line fits.
TEST_F(TextBounds, CreditLinesFitTheScreenWidth) {
  cCredits *credits = cCredits::getInstance();
  credits->setposy(0);
  g_boxes.clear();
  credits->render(screen());
  ASSERT_GT(g_boxes.size(), 5u);
  for (const Box &b : g_boxes) EXPECT_TRUE(inside(b, 0, -100000, kScreenW, 100000));
}

// The longest score of each player stays on the HUD's plate.
TEST_F(TextBounds, HudScoreStaysOnItsPlate) {
  struct Case {
    int player, plate_x0, plate_x1;
  };
  for (const Case &c : {Case{0, 2, 136}, Case{1, 506, 640}}) {
    cDisplay hud;
    ASSERT_TRUE(hud.load(0, c.player));
    hud.setscore(-2147483647 - 1);
    g_boxes.clear();
    hud.render(screen(), c.player);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(inside(g_boxes[0], c.plate_x0, 0, c.plate_x1, 102)) << "player " << c.player;
  }
}
// The match's banners and result lines, in every mode, with two players'
// scores as long as they get; all flags up at once.
TEST_F(TextBounds, MatchOverlaysStayOnScreen) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  ASSERT_TRUE(pm->create(2));
  pm->addscore(0, 1000000000);
  pm->addscore(1, 1000000000);
  for (GameMode mode : {GameMode::kSuicide, GameMode::kEndless, GameMode::kStory}) {
    SCOPED_TRACE("mode " + std::to_string(number(mode)));
    cSystemProbe::gamemode() = mode;
    cSystemProbe::bnextwave() = true;
    cSystemProbe::bgameover() = true;
    cSystemProbe::bpause() = true;
    cSystemProbe::time_suicide() = 90;
    g_boxes.clear();
    cSystemProbe::sysrender();
    EXPECT_FALSE(g_boxes.empty());
    for (const Box &b : g_boxes) EXPECT_TRUE(inside(b, 0, 0, kScreenW, kScreenH));
  }
  cSystemProbe::bnextwave() = cSystemProbe::bgameover() = cSystemProbe::bpause() = false;
  cPlayerMan::delInstance();
}
}  // namespace
