// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "frontend/cCredits.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "frontend/cOptions.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cPads.h"
#include "platform/cPlatform.h"
#include "players/cPlayerMan.h"
#include "tests/frontend/FrontendProbe.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/GameTree.h"
#include "tests/harness/Input.h"
#include "tests/harness/PlayManagers.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"

namespace {
std::string upper(std::string text) {
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

struct Colour {
  Uint8 r, g, b;
};

// Menu bitmaps, each 8 x 8 in a colour of its own (so a pixel tells which
// one was drawn), the cursor aside.
// The ship pictures, named after the ships, come last.
std::vector<std::string> menubitmaps() {
  std::vector<std::string> files = {"sbild.bmp",    "start.bmp", "credits.bmp", "modi.bmp",
                                    "1p.bmp",       "2p.bmp",    "zselect.bmp", "pselect1.bmp",
                                    "pselect2.bmp", "hs.bmp",    "mirelux.bmp", "s1.bmp",
                                    "s2.bmp",       "s3.bmp",    "s4.bmp",      "s5.bmp"};
  for (const sShipType &ship : kShipTypes) files.push_back(std::string(ship.name) + ".bmp");
  return files;
}
const std::vector<std::string> kBitmaps = menubitmaps();
const int kNumBitmaps = static_cast<int>(kBitmaps.size());

Colour colourOf(const std::string &bitmap) {
  for (int i = 0; i < kNumBitmaps; i++) {
    if (bitmap == kBitmaps[i]) {
      return {static_cast<Uint8>(16 + 12 * i), static_cast<Uint8>(240 - 12 * i),
              static_cast<Uint8>(40 + 8 * i)};
    }
  }
  return {0, 0, 0};
}
const Colour kCursorColour = {250, 250, 10};

// A 24-bit BMP, 16 x 16: the left half black (the colour key), the right half `c`.
std::string cursorBitmap(Colour c) {
  const int w = 16, h = 16, row = w * 3;
  std::string s = "BM";
  auto put32 = [&s](Uint32 v) {
    for (int i = 0; i < 4; i++) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&s](Uint16 v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
  };
  put32(54 + row * h);
  put32(0);
  put32(54);
  put32(40);
  put32(w);
  put32(h);
  put16(1);
  put16(24);
  put32(0);
  put32(row * h);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const bool key = x < w / 2;
      s.push_back(static_cast<char>(key ? 0 : c.b));
      s.push_back(static_cast<char>(key ? 0 : c.g));
      s.push_back(static_cast<char>(key ? 0 : c.r));
    }
  }
  return s;
}

// Hotspot centres.
const int kExitGame[2] = {320, 370}, kNewGame[2] = {320, 160}, kOptions[2] = {120, 270},
          kHighscore[2] = {500, 270};
const int kBackToMain[2] = {320, 360}, kPlayers[2] = {120, 50}, kSuicide[2] = {100, 260},
          kStory[2] = {320, 170}, kEndless[2] = {500, 260};
const int kPrevious[2] = {100, 260}, kNext[2] = {500, 260}, kConfirm[2] = {310, 360};
const int kNowhere[2] = {620, 20};

// The hotspot each screen opens its focus on.
int screenMain(int screen) {
  switch (screen) {
    case cMenu::kStateMain:
      return 1;  // NEW GAME
    case cMenu::kStateMode:
      return 3;  // STORY
    default:
      return 2;  // confirm the stage or the ship
  }
}

class Menu : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(1000);
    for (int i = 0; i < kNumBitmaps; i++) {
      const Colour c = colourOf(kBitmaps[i]);
      tree.bitmap(std::string("gfx/menu/") + kBitmaps[i], 8, 8, c.r, c.g, c.b);
    }
    tree.write("gfx/menu/cursor.bmp", cursorBitmap(kCursorColour));
    std::string scores;
    for (int i = 0; i < 30; i++) scores += "BOB " + std::to_string(1000 - 10 * i) + " 50 3\n";
    tree.write("hscore.dat", scores);
    tree.write("credits", "first line\r\nsecond line\r\n");
    tree.use_as_datadir();
    cSystem::getInstance();
    ASSERT_TRUE(Probe::startMedia(tree));
    ASSERT_TRUE(cMenu::getInstance()->load());
    cUtil::getInstance()->updatetime();
    Probe::clearSamples();
    Probe::clearTexts();
  }
  void TearDown() override {
    dropPlayManagers();
    cSystem::delInstance();
  }
  // What a confirmed ship choice loads, so that the game can start. The
  // menu's own bitmaps are loaded already and keep their colours.
  void gamedata() { writeGameTree(tree); }

  cMenu *menu() { return cMenu::getInstance(); }
  int state() { return menu()->getmenustate(); }
  GameState gamestate() { return cSystemProbe::gamestate(); }

  // One menu frame as the main loop runs it: the input queued so far is
  // polled, then the menu draws and updates.
  void frame(Uint32 ms = 20) {
    FakeClock::advance(ms);
    cUtil::getInstance()->updatetime();
    cKeyboard::getInstance()->update();
    menu()->render(video.screen());
    menu()->update();
  }
  // A key goes down in one frame and up in the next (a frame reports only a
  // key's first event).
  void key(int k) {
    Input::keyDown(k);
    frame();
    Input::keyUp(k);
    frame();
  }
  void key(int k, int mod) {
    Input::keyDown(k, mod);
    frame();
    Input::keyUp(k);
    frame();
  }
  void moveTo(int x, int y) {
    Input::mouseMove(x, y);
    frame();
  }
  // A pad's button pressed in one frame and released in the next.
  void padButton(int pad, int button) {
    Input::padButton(pad, button, true);
    frame();
    Input::padButton(pad, button, false);
    frame();
  }
  // A press at (x, y) polled in one frame; its release reaches the next one.
  void click(int x, int y) {
    Input::mouseMove(x, y);
    Input::mouseDown(x, y);
    frame();
    Input::mouseUp(x, y);
  }
  void click(const int (&at)[2]) { click(at[0], at[1]); }
  // Reaches the ship selection through a mode and, unless story, the stage.
  void toShips(const int (&mode)[2]) {
    menu()->setmenustate(cMenu::kStateMode);
    click(mode);
    if (state() == cMenu::kStateStage) click(kConfirm);
    ASSERT_EQ(state(), cMenu::kStateShip);
  }

  bool drawn(int x, int y, Colour c) { return video.pixel(x, y) == video.mapped(c.r, c.g, c.b); }
  int clicks() {
    int n = 0;
    for (Sample s : Probe::samples()) n += s == Sample::kClick;
    return n;
  }

  TempTree tree;
};

TEST_F(Menu, StartsOnTheMakersPictureAndWalksEveryScreen) {
  EXPECT_EQ(state(), cMenu::kStateMaker);
  key(kKeySpace);
  EXPECT_EQ(state(), cMenu::kStateTitle);
  key(kKeySpace);
  EXPECT_EQ(state(), cMenu::kStateMain);

  click(kNewGame);
  EXPECT_EQ(state(), cMenu::kStateMode);
  key(kKeyEscape);
  EXPECT_EQ(state(), cMenu::kStateMain);
  click(kNewGame);
  click(kBackToMain);
  EXPECT_EQ(state(), cMenu::kStateMain);

  click(kHighscore);
  EXPECT_EQ(state(), cMenu::kStateHighscore);
  const std::string out = stdoutOf([this] { key(kKeyEscape); });
  EXPECT_EQ(out, "highscores saved\n");
  EXPECT_EQ(state(), cMenu::kStateMain);

  click(kExitGame);
  EXPECT_EQ(state(), cMenu::kStateCredits);
  EXPECT_EQ(gamestate(), GameState::kMenu);
  key(kKeyEscape);
  EXPECT_EQ(gamestate(), GameState::kQuit);
  EXPECT_EQ(clicks(), 5);
}

TEST_F(Menu, EscapeQuitsFromTitlesMainMenuAndCredits) {
  for (int s : {cMenu::kStateMaker, cMenu::kStateTitle, cMenu::kStateMain, cMenu::kStateCredits}) {
    SCOPED_TRACE(s);
    cSystemProbe::gamestate() = GameState::kMenu;
    menu()->setmenustate(s);
    key(kKeyEscape);
    EXPECT_EQ(gamestate(), GameState::kQuit);
    EXPECT_EQ(state(), s);
  }
  // Elsewhere escape goes back a screen and never quits.
  struct Back {
    int from, to;
  };
  for (Back b :
       {Back{cMenu::kStateMode, cMenu::kStateMain}, Back{cMenu::kStateStage, cMenu::kStateMode},
        Back{cMenu::kStateHighscore, cMenu::kStateMain}}) {
    cSystemProbe::gamestate() = GameState::kMenu;
    menu()->setmenustate(b.from);
    stdoutOf([this] { key(kKeyEscape); });
    EXPECT_EQ(state(), b.to);
    EXPECT_EQ(gamestate(), GameState::kMenu);
  }
}

TEST_F(Menu, ModesSetTheGameAndStartANewSelection) {
  struct Case {
    const int *at;
    int gamemode, next;
  };
  const Case cases[] = {
      {kSuicide, 1, cMenu::kStateStage},
      {kEndless, 2, cMenu::kStateStage},
      {kStory, 3, cMenu::kStateShip},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.gamemode);
    cSystemProbe::stage_selected() = 4;
    cSystemProbe::act_stage() = 21;
    menu()->setmenustate(cMenu::kStateMode);
    click(c.at[0], c.at[1]);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(number(cSystem::getInstance()->getgamemode()), c.gamemode);
    EXPECT_EQ(cPlayerMan::getInstance()->getnum(), 1);
    EXPECT_EQ(menu()->getplayerselected(0), 0);
    EXPECT_EQ(menu()->getpselected(), 0);
    // Story always begins with stage group 0; the others keep it for the stage screen.
    EXPECT_EQ(cSystemProbe::stage_selected(), c.gamemode == 3 ? 0 : 4);
    EXPECT_EQ(cSystemProbe::act_stage(), c.gamemode == 3 ? 1 : 21);
  }
  EXPECT_EQ(cSystemProbe::time_suicide(), 90);
}

TEST_F(Menu, HotspotEdgesAreInclusiveWithASixteenPixelCursor) {
  // "NEW GAME" covers 250..400 x 110..210; the cursor reaches 16 pixels right and down.
  struct Case {
    int x, y;
    bool hit;
  };
  const Case cases[] = {
      {234, 150, true}, {233, 150, false}, {400, 150, true}, {401, 150, false},
      {300, 94, true},  {300, 93, false},  {300, 210, true}, {300, 211, false},
      {234, 94, true},  {400, 210, true},  {233, 94, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    menu()->setmenustate(cMenu::kStateMain);
    Probe::clearSamples();
    click(c.x, c.y);
    EXPECT_EQ(menu()->gettextmain(1), c.hit);
    EXPECT_EQ(state(), c.hit ? cMenu::kStateMode : cMenu::kStateMain);
    EXPECT_EQ(clicks(), c.hit ? 1 : 0);
    moveTo(kNowhere[0], kNowhere[1]);  // the release drops a press left pending by a miss
  }
}

TEST_F(Menu, AClickIsConsumedOnlyByAHotspotUnderTheMouse) {
  menu()->setmenustate(cMenu::kStateMain);
  Input::mouseMove(kNowhere[0], kNowhere[1]);
  Input::mouseDown(kNowhere[0], kNowhere[1]);
  frame();
  EXPECT_EQ(state(), cMenu::kStateMain);
  EXPECT_EQ(clicks(), 0);
  // The button is still down: the press waits until a hotspot asks for it.
  moveTo(kHighscore[0], kHighscore[1]);
  EXPECT_EQ(state(), cMenu::kStateHighscore);
  EXPECT_EQ(clicks(), 1);
  menu()->setmenustate(cMenu::kStateMain);
  moveTo(kNewGame[0], kNewGame[1]);
  EXPECT_EQ(state(), cMenu::kStateMain);

  click(kOptions);
  EXPECT_EQ(state(), cMenu::kStateOptions);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(Menu, HoverTextsDescribeTheEntryOnALineBelowTheEntries) {
  struct Case {
    int screen;
    const int *at;
    const char *text;
  };
  const Case cases[] = {
      {cMenu::kStateMain, kExitGame, "Leave Vantorix after the credits roll"},
      {cMenu::kStateMain, kNewGame, "Choose a mode, a sector and your ship"},
      {cMenu::kStateMain, kOptions, "Screen, sound, flashes, keys and pads"},
      {cMenu::kStateMain, kHighscore, "The ten best scores of every game mode"},
      {cMenu::kStateMode, kBackToMain, "Return to the main menu"},
      {cMenu::kStateMode, kPlayers, "Play alone or two on one keyboard"},
      {cMenu::kStateMode, kSuicide, "Score all you can before the clock runs out"},
      {cMenu::kStateMode, kStory, "Fly every wave in order, from the first sector"},
      {cMenu::kStateMode, kEndless, "Start in any sector and fly on while you last"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    menu()->setmenustate(c.screen);
    moveTo(c.at[0], c.at[1]);  // the update marks the hotspot, the next frame draws its text
    Probe::clearTexts();
    frame();
    const Probe::Text *t = Probe::findText(c.text);
    ASSERT_NE(t, nullptr);
    // Centred on x 320 by its measured width, wherever the mouse is.
    const int width = Probe::kCharWidth * static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(std::make_tuple(t->x, t->y, t->r, t->g, t->b),
              std::make_tuple(320 - width / 2, 426, 255, 255, 255));
    // One description at a time; the main menu's own texts (version, keys) stay off its line.
    size_t online = 0;
    for (const Probe::Text &shown : Probe::texts()) online += shown.y == t->y ? 1 : 0;
    EXPECT_EQ(online, 1u);
    if (c.screen != cMenu::kStateMain) {
      EXPECT_EQ(Probe::texts().size(), 1u);
    }
  }
  menu()->setmenustate(cMenu::kStateMain);
  moveTo(kNowhere[0], kNowhere[1]);
  Probe::clearTexts();
  frame();
  for (const Probe::Text &t : Probe::texts()) EXPECT_NE(t.y, 426) << "a hover text: " << t.text;
  EXPECT_EQ(Probe::texts()[0].text, "vFinal");
  EXPECT_EQ(std::make_tuple(Probe::texts()[0].x, Probe::texts()[0].y), std::make_tuple(570, 460));
}

TEST_F(Menu, EachScreenDrawsItsBitmapsAndTheCursorLast) {
  struct Case {
    int screen;
    const char *background;
    const char *picture;  // at (150, 8)
    bool cursor;
  };
  const Case cases[] = {
      {cMenu::kStateMaker, "mirelux.bmp", nullptr, false},
      {cMenu::kStateTitle, "sbild.bmp", nullptr, false},
      {cMenu::kStateMain, "start.bmp", nullptr, true},
      {cMenu::kStateHighscore, "hs.bmp", nullptr, true},
      {cMenu::kStateMode, "modi.bmp", nullptr, true},
      {cMenu::kStateStage, "zselect.bmp", "s1.bmp", true},
      {cMenu::kStateCredits, "credits.bmp", nullptr, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.background);
    menu()->setmenustate(c.screen);
    moveTo(0, 0);
    video.clear();
    Probe::clearTexts();
    menu()->render(video.screen());
    EXPECT_TRUE(drawn(0, 0, colourOf(c.background)));  // under the cursor's keyed half
    EXPECT_TRUE(drawn(7, 7, colourOf(c.background)));
    EXPECT_EQ(drawn(8, 0, kCursorColour), c.cursor);
    EXPECT_EQ(drawn(15, 15, kCursorColour), c.cursor);
    if (c.picture != nullptr) {
      EXPECT_TRUE(drawn(150, 8, colourOf(c.picture)));
    }
  }
  for (int s : {cMenu::kStateMaker, cMenu::kStateTitle}) {
    menu()->setmenustate(s);
    Probe::clearTexts();
    menu()->render(video.screen());
    ASSERT_EQ(Probe::texts().size(), 1u);
    const Probe::Text &t = Probe::texts()[0];
    EXPECT_EQ(std::make_tuple(t.text, t.x, t.y, t.r, t.g, t.b),
              std::make_tuple(std::string("PRESS SPACE"), 250, 460, 255, 0, 0));
  }

  // The mode screen shows the number of players; the ship screen the choosing player.
  menu()->setmenustate(cMenu::kStateMode);
  menu()->render(video.screen());
  EXPECT_TRUE(drawn(57, 27, colourOf("1p.bmp")));
  click(kPlayers);
  menu()->render(video.screen());
  EXPECT_TRUE(drawn(57, 27, colourOf("2p.bmp")));
  click(kStory);
  click(kNext);
  moveTo(kNowhere[0], kNowhere[1]);
  EXPECT_TRUE(drawn(0, 0, colourOf("pselect1.bmp")));
  EXPECT_TRUE(drawn(150, 8, colourOf("fury.bmp")));
  click(kConfirm);
  click(kNext);
  click(kNext);
  moveTo(kNowhere[0], kNowhere[1]);
  EXPECT_TRUE(drawn(0, 0, colourOf("pselect2.bmp")));
  EXPECT_TRUE(drawn(150, 8, colourOf("banshee.bmp")));

  // Outside the screens nothing is drawn or done.
  menu()->setmenustate(cMenu::kNumStates);
  video.clear();
  Probe::clearTexts();
  key(kKeyEscape);
  EXPECT_TRUE(drawn(0, 0, {0, 0, 0}));
  EXPECT_TRUE(Probe::texts().empty());
  EXPECT_EQ(gamestate(), GameState::kMenu);
}

TEST_F(Menu, StageAndShipStopAtTheirLimits) {
  menu()->setmenustate(cMenu::kStateMode);
  click(kSuicide);
  Probe::clearSamples();
  click(kPrevious);
  EXPECT_EQ(menu()->getstageselected(), 0);
  for (int expected : {1, 2, 3, 4, 4}) {
    click(kNext);
    EXPECT_EQ(menu()->getstageselected(), expected);
  }
  click(kPrevious);
  EXPECT_EQ(menu()->getstageselected(), 3);
  EXPECT_EQ(clicks(), 7);
  click(kConfirm);
  EXPECT_EQ(state(), cMenu::kStateShip);
  EXPECT_EQ(cSystemProbe::stage_selected(), 3);
  EXPECT_EQ(cSystemProbe::act_stage(), 16);

  Probe::clearSamples();
  click(kPrevious);
  EXPECT_EQ(menu()->getplayerselected(0), 0);
  // Up to the table's last ship, and once more.
  for (int next = 1; next <= kNumShipTypes; next++) {
    click(kNext);
    EXPECT_EQ(menu()->getplayerselected(0), std::min(next, kNumShipTypes - 1));
  }
  EXPECT_EQ(clicks(), 1 + kNumShipTypes);

  // The stage screen opens on the group chosen last.
  key(kKeyEscape);
  key(kKeyEscape);
  click(kEndless);
  EXPECT_EQ(menu()->getstageselected(), 3);
}

TEST_F(Menu, OnePlayerConfirmStartsTheGame) {
  gamedata();
  toShips(kEndless);
  click(kNext);
  click(kConfirm);
  EXPECT_EQ(gamestate(), GameState::kPlay);
  EXPECT_EQ(state(), cMenu::kStateShip);
  EXPECT_EQ(menu()->getplayerselected(0), -1);  // the selection went to the game
}

// Two players set a game up from the keyboard alone: player two's screen opens
// on a free ship, a refused choice says why, Escape steps back one screen, and
// the ships start apart.
TEST_F(Menu, TwoPlayersSetAGameUpByKeyboard) {
  gamedata();
  menu()->setmenustate(cMenu::kStateMode);
  key(kKeyUp);  // STORY to PLAYERS
  key(kKeyReturn);
  ASSERT_EQ(menu()->getnumplayer(), 2);
  key(kKeyDown);  // back to STORY, which goes straight to the ships
  key(kKeyDown);
  key(kKeyUp);
  key(kKeyReturn);
  ASSERT_EQ(state(), cMenu::kStateShip);
  ASSERT_EQ(cPlayerMan::getInstance()->getnum(), 2);

  key(kKeyReturn);  // player one takes ship 0
  ASSERT_EQ(menu()->getpselected(), 1);
  EXPECT_EQ(menu()->getplayerselected(1), 1) << "player two opens on a free ship";
  EXPECT_EQ(menu()->getfocus(), 2) << "on CONFIRM";
  key(kKeyEscape);  // back to player one, not past it
  EXPECT_EQ(state(), cMenu::kStateShip);
  EXPECT_EQ(menu()->getpselected(), 0);
  EXPECT_EQ(menu()->getplayerselected(0), 0);
  key(kKeyReturn);

  // Player two steps onto player one's ship: a note, then a refusal in red.
  const std::string taken = upper(kShipTypes[ShipType(0)].name);
  key(kKeyLeft);  // CONFIRM to PREVIOUS
  key(kKeyReturn);
  ASSERT_EQ(menu()->getplayerselected(1), 0);
  Probe::clearTexts();
  frame();
  const Probe::Text *note = Probe::findText(taken + " IS PLAYER ONE'S SHIP");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->y, 426);
  key(kKeyRight);  // PREVIOUS to NEXT, then CONFIRM below
  key(kKeyDown);
  EXPECT_EQ(menu()->getfocus(), 2);
  key(kKeyReturn);
  EXPECT_EQ(gamestate(), GameState::kMenu) << "two players never share a ship";
  Probe::clearTexts();
  frame();
  note = Probe::findText("PLAYER ONE FLIES " + taken + ": CHOOSE ANOTHER SHIP");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(std::make_tuple(note->r, note->g, note->b), std::make_tuple(255, 64, 64));

  key(kKeyRight);  // to NEXT: ship 1 again, and the note goes
  key(kKeyReturn);
  Probe::clearTexts();
  frame();
  for (const Probe::Text &t : Probe::texts()) EXPECT_NE(t.y, 426) << t.text;
  key(kKeyDown);
  ASSERT_EQ(menu()->getfocus(), 2);
  stdoutOf([this] { key(kKeyReturn); });
  ASSERT_EQ(gamestate(), GameState::kPlay);
  EXPECT_EQ(menu()->getpselected(), 0);
  cPlayerMan *players = cPlayerMan::getInstance();
  EXPECT_EQ(players->getplayer(0)->gettype(), number(ShipType::kRage));
  EXPECT_EQ(players->getplayer(1)->gettype(), number(ShipType::kFury));
  // Centred on a third and two thirds of the 640-pixel row, ships 50 wide.
  EXPECT_EQ(players->getposx(0), 188);
  EXPECT_EQ(players->getposx(1), 401);
}

TEST_F(Menu, NewModeChoiceRestartsTheSelection) {
  menu()->setmenustate(cMenu::kStateMode);
  click(kPlayers);
  toShips(kStory);
  click(kNext);
  click(kConfirm);
  click(kNext);
  ASSERT_EQ(menu()->getpselected(), 1);
  key(kKeyEscape);  // player two's screen back to player one's
  ASSERT_EQ(menu()->getpselected(), 0);
  EXPECT_EQ(state(), cMenu::kStateShip);
  key(kKeyEscape);  // story: back to the mode screen, players gone
  EXPECT_EQ(state(), cMenu::kStateMode);
  EXPECT_EQ(cPlayerMan::getInstance()->getnum(), 0);
  click(kPlayers);
  click(kPlayers);
  toShips(kEndless);
  EXPECT_EQ(menu()->getpselected(), 0);
  EXPECT_EQ(menu()->getplayerselected(0), 0);
  EXPECT_EQ(menu()->getplayerselected(1), 0);
  EXPECT_EQ(cPlayerMan::getInstance()->getnum(), 2);
}

TEST_F(Menu, ShipScreenEscapeGoesBackAndTheShipsComeBackWithIt) {
  toShips(kSuicide);
  key(kKeyEscape);
  EXPECT_EQ(state(), cMenu::kStateStage);
  EXPECT_EQ(cPlayerMan::getInstance()->getnum(), 0);
  click(kConfirm);  // back to the ships without a mode choice
  EXPECT_EQ(state(), cMenu::kStateShip);
  EXPECT_EQ(cPlayerMan::getInstance()->getnum(), 1);
}

TEST_F(Menu, HighscoreClicksCycleTablesAndNameEntryKeepsItsTable) {
  cHScore *hs = cHScore::getInstance();
  hs->checkfornewentry(5000, 90, 9, 0);
  hs->setmode(1);
  menu()->setmenustate(cMenu::kStateHighscore);
  for (int shown : {1, 2, 0, 1}) {
    click(kNowhere);
    EXPECT_EQ(hs->getshowmode(), shown);
  }
  EXPECT_TRUE(Probe::samples().empty());
  key(kKeyK);
  EXPECT_EQ(hs->getname(0, 0), "k");
  EXPECT_EQ(hs->getname(1, 0), "BOB");

  // Escape saves the name as typed so far; the entry goes on next time.
  stdoutOf([this] { key(kKeyEscape); });
  EXPECT_EQ(tree.read(TempTree::kPlayerScores).substr(0, 12), "k 5000 90 9\n");
  EXPECT_TRUE(hs->entername());
  menu()->setmenustate(cMenu::kStateHighscore);
  key(kKeyReturn);
  EXPECT_FALSE(hs->entername());
}

TEST_F(Menu, CreditsRollWhileShown) {
  menu()->setmenustate(cMenu::kStateCredits);
  frame(1000);
  EXPECT_EQ(cCredits::getInstance()->getposy(), 480 - 55);
  Probe::clearTexts();
  frame(20);
  ASSERT_EQ(Probe::texts().size(), 2u);
  EXPECT_EQ(Probe::texts()[0].text, "first line");
  EXPECT_EQ(Probe::texts()[0].y, 425);
}

TEST_F(Menu, LoadStopsAtTheFirstMissingFile) {
  const std::string kLastShipPicture = "gfx/menu/" + kBitmaps.back();
  struct Case {
    const char *missing;
    const char *notReached;  // loaded after it, so never asked for
  };
  const Case cases[] = {
      {"gfx/menu/cursor.bmp", "sbild.bmp"},    {"gfx/menu/sbild.bmp", "start.bmp"},
      {"gfx/menu/mirelux.bmp", "s1.bmp"},      {"gfx/menu/s5.bmp", "rage.bmp"},
      {kLastShipPicture.c_str(), "hishcores"}, {"credits", "sfx/menu.ogg"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.missing);
    const std::string saved = tree.read(c.missing);
    tree.remove(c.missing);
    cMenu::delInstance();
    bool ok = true;
    const std::string out = stdoutOf([&ok] { ok = cMenu::getInstance()->load(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.find(c.notReached), std::string::npos) << out;
    tree.write(c.missing, saved);
  }
  cMenu::delInstance();
  EXPECT_TRUE(cMenu::getInstance()->load());
  EXPECT_EQ(state(), cMenu::kStateMaker);
}

TEST_F(Menu, DestroyingTheMenuDropsTablesWithoutSaving) {
  const std::string before = tree.read(TempTree::kPlayerScores);
  cHScore::getInstance()->checkfornewentry(99999, 1, 1, 0);
  cMenu::delInstance();
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), before);
  EXPECT_FALSE(cHScore::getInstance()->entername());
  EXPECT_EQ(cCredits::getInstance()->getnumlines(), 0);
  cHScore::delInstance();
  cCredits::delInstance();
}
// ---- keyboard and pad

// A step of a walk: a key (with Shift or not) or a pad move.
struct Walk {
  int key;  // kKeyUnknown: the pad's hat, `hat`
  bool shift;
  Uint8 hat;
};
const Walk kTab{kKeyTab, false, 0}, kBackTab{kKeyTab, true, 0}, kDown{kKeyDown, false, 0},
    kUp{kKeyUp, false, 0}, kRight{kKeyRight, false, 0}, kLeft{kKeyLeft, false, 0},
    kPadDown{kKeyUnknown, false, SDL_HAT_DOWN}, kPadLeft{kKeyUnknown, false, SDL_HAT_LEFT};

TEST_F(Menu, KeysWalkTheHotspotsAndChooseAsAClick) {
  gamedata();
  // Tab walks in reading order: main 1 NEW GAME, 2 OPTIONS, 3 HIGHSCORE, 0 EXIT;
  // mode 1 PLAYERS, 3 STORY, 2 SUICIDE, 4 ENDLESS, 0 BACK; stage and ship 0
  // PREVIOUS, 1 NEXT, 2 CONFIRM. Arrows and the pad go by direction on the screen.
  struct Case {
    int screen;
    std::vector<Walk> walk;
    int focus;
    int choose;  // kKeyUnknown: pad button 0
    int state;   // afterwards
    int players, stage;
    int ship;  // the first player's, once a mode is chosen
  };
  const Case cases[] = {
      {cMenu::kStateMain, {}, 1, kKeyReturn, cMenu::kStateMode, 1, 0, -1},
      {cMenu::kStateMain, {kTab}, 2, kKeyReturn, cMenu::kStateOptions, 1, 0, -1},
      {cMenu::kStateMain, {kTab, kTab}, 3, kKeySpace, cMenu::kStateHighscore, 1, 0, -1},
      {cMenu::kStateMain, {kBackTab}, 0, kKeyKpEnter, cMenu::kStateCredits, 1, 0, -1},
      {cMenu::kStateMain,
       {kDown, kRight, kDown, kDown},
       0,
       kKeyReturn,
       cMenu::kStateCredits,
       1,
       0,
       -1},
      {cMenu::kStateMain, {kUp, kLeft}, 2, kKeyUnknown, cMenu::kStateOptions, 1, 0, -1},
      {cMenu::kStateMode, {}, 3, kKeyReturn, cMenu::kStateShip, 1, 0, 0},
      {cMenu::kStateMode, {kBackTab}, 1, kKeySpace, cMenu::kStateMode, 2, 0, -1},
      {cMenu::kStateMode, {kTab}, 2, kKeyReturn, cMenu::kStateStage, 1, 0, 0},
      {cMenu::kStateMode, {kTab, kPadDown}, 0, kKeyReturn, cMenu::kStateMain, 1, 0, -1},
      {cMenu::kStateMode, {kRight}, 4, kKeyReturn, cMenu::kStateStage, 1, 0, 0},
      {cMenu::kStateMode, {kTab, kTab, kTab}, 0, kKeyReturn, cMenu::kStateMain, 1, 0, -1},
      {cMenu::kStateStage, {}, 2, kKeyReturn, cMenu::kStateShip, 1, 0, 0},
      {cMenu::kStateStage, {kRight, kRight}, 1, kKeyReturn, cMenu::kStateStage, 1, 1, 0},
      {cMenu::kStateStage, {kPadLeft, kPadLeft}, 0, kKeyUnknown, cMenu::kStateStage, 1, 0, 0},
      {cMenu::kStateShip, {kTab, kTab}, 1, kKeySpace, cMenu::kStateShip, 1, 0, 1},
      {cMenu::kStateShip, {kRight}, 1, kKeyReturn, cMenu::kStateShip, 1, 0, 1},
      {cMenu::kStateShip, {kLeft}, 0, kKeyReturn, cMenu::kStateShip, 1, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "screen " << c.screen << ", " << c.walk.size() << " steps, focus " << c.focus);
    dropPlayManagers();
    menu()->setmenustate(cMenu::kStateMode);
    if (c.screen == cMenu::kStateMain || c.screen == cMenu::kStateMode) {
      menu()->setmenustate(c.screen);
    } else {
      click(c.screen == cMenu::kStateShip ? kStory : kEndless);  // a mode, by mouse
      ASSERT_EQ(state(), c.screen);
    }
    frame();
    ASSERT_EQ(menu()->getfocus(), screenMain(c.screen)) << "each screen opens on its main choice";
    for (const Walk &w : c.walk) {
      if (w.key != kKeyUnknown) {
        key(w.key, w.shift ? kModLShift : kModNone);
      } else {
        Input::padHat(0, w.hat);
        frame();
        Input::padHat(0, SDL_HAT_CENTERED);
        frame();
      }
    }
    EXPECT_EQ(menu()->getfocus(), c.focus);
    Probe::clearSamples();
    if (c.choose != kKeyUnknown) {
      stdoutOf([&] { key(c.choose); });
    } else {
      padButton(0, 0);
    }
    EXPECT_EQ(clicks(), 1) << "the click's sample";
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(menu()->getnumplayer(), c.players);
    EXPECT_EQ(menu()->getstageselected(), c.stage);
    if (c.state == cMenu::kStateStage || c.state == cMenu::kStateShip) {
      EXPECT_EQ(menu()->getplayerselected(0), c.ship);
    }
    EXPECT_EQ(gamestate(), GameState::kMenu);
    if (menu()->getnumplayer() == 2) click(kPlayers);  // back to one for the next case
    menu()->setmenustate(cMenu::kStateMain);
    cSystemProbe::gamestate() = GameState::kMenu;
  }
}

// Up, Down, Left and Right go to the entry that lies that way on the picture:
// one level with the focus first, then the nearest; with none that way the
// focus stays. Main: 0 EXIT, 1 NEW GAME, 2 OPTIONS, 3 HIGHSCORE; mode: 0 BACK,
// 1 PLAYERS, 2 SUICIDE, 3 STORY, 4 ENDLESS.
TEST_F(Menu, ArrowsMoveTheFocusByDirection) {
  struct Case {
    int screen;
    std::vector<int> keys;
    int focus;
  };
  const Case cases[] = {
      {cMenu::kStateMain, {kKeyDown}, 0},              // below NEW GAME, not OPTIONS
      {cMenu::kStateMain, {kKeyUp}, 1},                // nothing above: stays
      {cMenu::kStateMain, {kKeyLeft}, 2},              //
      {cMenu::kStateMain, {kKeyRight}, 3},             //
      {cMenu::kStateMain, {kKeyLeft, kKeyRight}, 3},   // level with OPTIONS
      {cMenu::kStateMain, {kKeyLeft, kKeyDown}, 0},    //
      {cMenu::kStateMain, {kKeyDown, kKeyUp}, 1},      //
      {cMenu::kStateMain, {kKeyRight, kKeyRight}, 3},  // the edge: no wrap
      {cMenu::kStateMode, {kKeyDown}, 0},              // below STORY
      {cMenu::kStateMode, {kKeyLeft}, 2},              //
      {cMenu::kStateMode, {kKeyLeft, kKeyUp}, 1},      // PLAYERS above SUICIDE
      {cMenu::kStateMode, {kKeyLeft, kKeyRight}, 3},   // back to STORY, not ENDLESS
      {cMenu::kStateMode, {kKeyUp, kKeyRight}, 3},     // from PLAYERS
      {cMenu::kStateMode, {kKeyDown, kKeyRight}, 4},   // from BACK
      {cMenu::kStateStage, {kKeyLeft, kKeyRight}, 1},  // PREVIOUS to NEXT
      {cMenu::kStateStage, {kKeyLeft, kKeyDown}, 2},   // back to CONFIRM
      {cMenu::kStateStage, {kKeyDown}, 2},             //
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "screen " << c.screen << ", " << c.keys.size() << " keys, focus " << c.focus);
    menu()->setmenustate(c.screen);
    frame();
    for (int k : c.keys) key(k);
    EXPECT_EQ(menu()->getfocus(), c.focus);
  }
}

// Presses that come within one frame are each a step, in the order they came,
// from the keys and from a pad's hat alike.
TEST_F(Menu, EveryPressOfAFrameIsAStepInItsOrder) {
  struct Case {
    std::vector<int> keys;  // arrows stand for the hat's directions when `pad`
    bool shift;
    int focus;
    bool pad;
  };
  const Case cases[] = {
      {{kKeyTab, kKeyTab}, false, 3, false},
      {{kKeyTab, kKeyTab, kKeyTab}, false, 0, false},
      {{kKeyTab, kKeyTab}, true, 3, false},      // back: EXIT, then HIGHSCORE
      {{kKeyDown, kKeyRight}, false, 3, false},  // EXIT, then HIGHSCORE on its right
      {{kKeyRight, kKeyDown}, false, 0, false},  // HIGHSCORE, then EXIT below it
      {{kKeyLeft, kKeyRight, kKeyRight}, false, 3, false},
      {{kKeyDown, kKeyRight}, false, 3, true},
      {{kKeyRight, kKeyDown}, false, 0, true},
      {{kKeyDown, kKeyUp}, false, 1, true},            // EXIT and back to NEW GAME
      {{kKeyDown, kKeyUp, kKeyDown}, false, 0, true},  // the second Down counts too
  };
  const auto hat = [](int key) -> Uint8 {
    return key == kKeyLeft    ? SDL_HAT_LEFT
           : key == kKeyRight ? SDL_HAT_RIGHT
           : key == kKeyUp    ? SDL_HAT_UP
                              : SDL_HAT_DOWN;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.keys.size() << (c.pad ? " hat moves" : " keys") << ", focus " << c.focus);
    menu()->setmenustate(cMenu::kStateMain);
    frame();
    for (int k : c.keys) {
      if (c.pad) {
        Input::padHat(0, hat(k));
        Input::padHat(0, SDL_HAT_CENTERED);
      } else {
        Input::keyDown(k, c.shift ? kModLShift : kModNone);
        Input::keyUp(k);
      }
    }
    frame();
    EXPECT_EQ(menu()->getfocus(), c.focus);
    EXPECT_EQ(state(), cMenu::kStateMain);
  }
}

TEST_F(Menu, TitlePicturesLeaveWithReturnSpaceOrAClick) {
  struct Case {
    int key;  // kKeyUnknown: a click, away from every hotspot of the next screen
    bool leaves;
  };
  const Case cases[] = {{kKeyReturn, true},  {kKeySpace, true}, {kKeyKpEnter, true},
                        {kKeyUnknown, true}, {kKeyA, false},    {kKeyTab, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    for (int from : {cMenu::kStateMaker, cMenu::kStateTitle}) {
      menu()->setmenustate(from);
      if (c.key == kKeyUnknown) {
        click(kNowhere);
        frame();
      } else {
        key(c.key);
      }
      const int next = from == cMenu::kStateMaker ? cMenu::kStateTitle : cMenu::kStateMain;
      EXPECT_EQ(state(), c.leaves ? next : from);
    }
  }
}

TEST_F(Menu, ReturnOverAndOverFromTheTitlesStartsAOnePlayerStoryGame) {
  gamedata();
  for (int i = 0; i < 2; i++) stdoutOf([this] { key(kKeyReturn); });
  ASSERT_EQ(state(), cMenu::kStateMain);
  for (int i = 0; i < 3 && gamestate() == GameState::kMenu; i++)
    stdoutOf([this] { key(kKeyReturn); });
  EXPECT_EQ(gamestate(), GameState::kPlay);
  EXPECT_EQ(cSystem::getInstance()->getgamemode(), GameMode::kStory);
  EXPECT_EQ(cSystemProbe::act_stage(), 1);
  ASSERT_EQ(cPlayerMan::getInstance()->getnum(), 1);
  EXPECT_EQ(cPlayerMan::getInstance()->getplayer(0)->gettype(), number(ShipType::kRage));
  EXPECT_EQ(menu()->getplayerselected(0), -1) << "the selection went to the game";
  EXPECT_EQ(clicks(), 3);
}

TEST_F(Menu, PadsLeaveTheTitlesAndChooseInTheMenus) {
  gamedata();
  padButton(1, 0);  // either pad
  EXPECT_EQ(state(), cMenu::kStateTitle);
  padButton(0, 1);  // only button 0 chooses
  EXPECT_EQ(state(), cMenu::kStateTitle);
  padButton(0, 0);
  EXPECT_EQ(state(), cMenu::kStateMain);
  padButton(0, 0);
  ASSERT_EQ(state(), cMenu::kStateMode);
  // The stick: inside the dead zone nothing, beyond it one step per push.
  for (int value : {6000, 0, -20000, -32000, 0}) {
    Input::padAxis(1, 1, value);
    frame();
  }
  EXPECT_EQ(menu()->getfocus(), 1) << "one step up from STORY";
  padButton(1, 0);
  EXPECT_EQ(menu()->getnumplayer(), 2);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(Menu, TheMouseTakesTheFocusWhenItMovesOntoAHotspot) {
  menu()->setmenustate(cMenu::kStateMain);
  moveTo(kHighscore[0], kHighscore[1]);
  EXPECT_EQ(menu()->getfocus(), 3);
  EXPECT_EQ(menu()->gethovered(), 3);
  key(kKeyTab);  // from where the mouse put it; the key hides the pointer and its highlight
  EXPECT_EQ(menu()->getfocus(), 0);
  EXPECT_EQ(menu()->gethovered(), -1);
  moveTo(kNowhere[0], kNowhere[1]);  // off every hotspot: the focus stays
  EXPECT_EQ(menu()->getfocus(), 0);
  EXPECT_EQ(menu()->gethovered(), -1);

  // A mouse that stands still over a new screen leaves the focus on its main
  // choice: the click on NEW GAME leaves it over STORY, the one on SUICIDE
  // over PREVIOUS.
  moveTo(kNewGame[0], kNewGame[1]);
  click(kNewGame);
  frame();
  EXPECT_EQ(menu()->getfocus(), 3);
  click(kSuicide);
  frame();
  EXPECT_EQ(menu()->gethovered(), 0);
  EXPECT_EQ(menu()->getfocus(), 2);
}

// After a full-screen switch or on a new screen SDL may report the pointer
// where it already was: that is no move, and the focus stays where the keys put it.
TEST_F(Menu, APointerReportedWhereItWasLeavesTheFocus) {
  menu()->setmenustate(cMenu::kStateMain);
  moveTo(kHighscore[0], kHighscore[1]);
  ASSERT_EQ(menu()->getfocus(), 3);
  key(kKeyLeft);
  ASSERT_EQ(menu()->getfocus(), 2);
  moveTo(kHighscore[0], kHighscore[1]);
  EXPECT_EQ(menu()->getfocus(), 2);
  EXPECT_EQ(menu()->gethovered(), -1) << "the pointer stays hidden, and so does its highlight";
  moveTo(kHighscore[0] + 1, kHighscore[1]);
  EXPECT_EQ(menu()->getfocus(), 3);

  // Return on NEW GAME and on STORY with the pointer left on HIGHSCORE's place.
  key(kKeyUp);
  key(kKeyReturn);
  ASSERT_EQ(state(), cMenu::kStateMode);
  moveTo(kHighscore[0] + 1, kHighscore[1]);
  EXPECT_EQ(menu()->getfocus(), 3) << "STORY, not ENDLESS under the pointer";
}

TEST_F(Menu, ThePointerIsDrawnOnlyWhileTheMouseIsUsed) {
  const int x = 300, y = 250;  // over no hotspot of the main menu
  auto pointer = [&] {
    video.clear();
    menu()->render(video.screen());
    return drawn(x + 12, y + 4, kCursorColour);
  };
  menu()->setmenustate(cMenu::kStateMain);
  frame();
  EXPECT_FALSE(pointer()) << "the mouse was never used";
  moveTo(x, y);
  EXPECT_TRUE(pointer());
  key(kKeyA);
  EXPECT_FALSE(pointer()) << "a key was pressed since";
  moveTo(x, y);
  EXPECT_FALSE(pointer()) << "a report of the same place is no use of the mouse";
  moveTo(x + 1, y);
  EXPECT_TRUE(pointer());
  padButton(0, 3);
  EXPECT_FALSE(pointer()) << "a pad button hides it too";

  // The entry's description goes with the pointer.
  const auto described = [this] {
    Probe::clearTexts();
    frame();
    for (const Probe::Text &t : Probe::texts()) {
      if (t.y == 426) return true;
    }
    return false;
  };
  moveTo(kNewGame[0], kNewGame[1]);
  EXPECT_TRUE(described());
  key(kKeyA);
  EXPECT_FALSE(described());
}

// F1 or H on the main menu open the page on the gauge, the specials and each
// power-up; any key, click or pad button comes back.
TEST_F(Menu, HowToPlayExplainsTheGaugeAndEachPowerupAndAnyPressReturns) {
  gamedata();  // the power-ups' and the gauge's pictures
  struct Case {
    int open;
    int leave;  // kKeyUnknown: a click
  };
  const Case cases[] = {{kKeyF1, kKeyA}, {kKeyH, kKeyReturn}, {kKeyF1, kKeyUnknown}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << ", leave " << c.leave);
    menu()->setmenustate(cMenu::kStateMain);
    frame();
    stdoutOf([&] { key(c.open); });
    ASSERT_EQ(state(), cMenu::kStateHowTo);
    Probe::clearTexts();
    frame();
    for (const char *heading : {"GUN CHARGE", "SPECIALS", "GUN POWER-UP", "SPECIAL POWER-UP",
                                "POINTS POWER-UP", "LIFE POWER-UP"}) {
      const Probe::Text *t = Probe::findText(heading);
      ASSERT_NE(t, nullptr) << heading;
      EXPECT_EQ(t->x, 140);
      EXPECT_LT(t->y, 440) << "above the way back";
    }
    EXPECT_NE(Probe::findText("ANY KEY OR CLICK: BACK TO THE MAIN MENU"), nullptr);
    if (c.leave == kKeyUnknown) {
      click(kNowhere);
      frame();
    } else {
      key(c.leave);
    }
    EXPECT_EQ(state(), cMenu::kStateMain);
    EXPECT_EQ(gamestate(), GameState::kMenu);
  }
  Probe::clearTexts();
  frame();
  EXPECT_NE(Probe::findText("F1 OR H: HOW TO PLAY"), nullptr) << "the main menu says how";
}

TEST_F(Menu, TheFocusFrameIsDrawnOnTheFocusedHotspotOnly) {
  menu()->setmenustate(cMenu::kStateMain);
  frame();
  const SDL_Color white = video.mapped(255, 255, 255), black = video.mapped(0, 0, 0);
  // NEW GAME covers 250..400 x 110..210; the band lies on its edges, a dark line outside.
  auto framed = [&](const SDL_Rect &r) {
    return video.pixel(r.x, r.y + 40) == white && video.pixel(r.x + 1, r.y + 40) == white &&
           video.pixel(r.x - 2, r.y + 40) == black && video.pixel(r.w, r.y + 40) == white &&
           video.pixel(r.x + 60, r.y) == white && video.pixel(r.x + 60, r.h) == white;
  };
  const SDL_Rect newgame{250, 110, 400, 210}, options{50, 230, 200, 310};
  video.clear();
  menu()->render(video.screen());
  EXPECT_TRUE(framed(newgame));
  EXPECT_FALSE(framed(options));
  key(kKeyTab);
  video.clear();
  menu()->render(video.screen());
  EXPECT_FALSE(framed(newgame));
  EXPECT_TRUE(framed(options));
  // No frame where there is nothing to choose.
  for (int s : {cMenu::kStateTitle, cMenu::kStateHighscore, cMenu::kStateCredits}) {
    menu()->setmenustate(s);
    frame();
    video.clear();
    menu()->render(video.screen());
    EXPECT_FALSE(framed(newgame)) << s;
    EXPECT_FALSE(framed(options)) << s;
  }
}

TEST_F(Menu, HighscoreKeysPageThroughTheTablesAndLeaveReturnToTheName) {
  cHScore *hs = cHScore::getInstance();
  menu()->setmenustate(cMenu::kStateHighscore);
  for (auto step : std::vector<std::pair<Walk, int>>{
           {kTab, 1}, {kRight, 2}, {kDown, 0}, {kBackTab, 2}, {kLeft, 1}}) {
    key(step.first.key, step.first.shift ? kModRShift : kModNone);
    EXPECT_EQ(hs->getshowmode(), step.second);
  }
  hs->checkfornewentry(5000, 90, 9, 0);
  key(kKeySpace);
  key(kKeyX);
  key(kKeyReturn);
  EXPECT_EQ(hs->getname(0, 0), " x") << "Space types a blank, Return ends the entry";
  EXPECT_EQ(state(), cMenu::kStateHighscore);
  EXPECT_TRUE(Probe::samples() == std::vector<Sample>{Sample::kName});
}

TEST_F(Menu, KeysOfThePlayersAreShownByName) {
  tree.write("config.cfg",
             "P1_SHOT=305,32\nP2_LEFT=97\nP2_RIGHT=100,275\nP2_SHOT=306\n"
             "P2_SPECIAL=304\n");
  stdoutOf([] { cSystemProbe::loadkeymaps(); });
  const std::string one =
      "PLAYER ONE: LEFT/RIGHT MOVE, RIGHT CTRL OR SPACE FIRE, RIGHT SHIFT SPECIAL";
  const std::string two = "PLAYER TWO: A/D OR RIGHT MOVE, LEFT CTRL FIRE, LEFT SHIFT SPECIAL";
  EXPECT_EQ(cMenu::howtoplay(0), one);
  EXPECT_EQ(cMenu::howtoplay(1), two);
  EXPECT_EQ(cMenu::howtoplay(2), "");
  EXPECT_EQ(cMenu::padhelp(0), "") << "no pad is plugged in here";

  // A block of lines at left edge `x` from `top` down, one line skip apart,
  // each at most `width` wide: the text it shows, lines joined by blanks.
  const auto block = [](int x, int top, int width) {
    std::string shown;
    int y = top;
    for (const Probe::Text &t : Probe::texts()) {
      if (t.x != x) continue;
      EXPECT_EQ(t.y, y);
      EXPECT_LE(Probe::kCharWidth * static_cast<int>(t.text.size()), width) << t.text;
      shown += (shown.empty() ? "" : " ") + t.text;
      y += 16;
    }
    EXPECT_GT(y, top + 16) << "more than one line";
    return shown;
  };

  // The main menu: player one left of the lower entry, player two right of it.
  menu()->setmenustate(cMenu::kStateMain);
  Probe::clearTexts();
  frame();
  EXPECT_EQ(block(12, 326, 226), one);
  EXPECT_EQ(block(414, 326, 214), two);
  ASSERT_NE(Probe::findText("IN A GAME: P PAUSE, ESC LEAVE"), nullptr);

  // The ship screen: the choosing player's keys, broken after commas to fit
  // left of the confirm entry.
  menu()->setmenustate(cMenu::kStateMode);
  click(kPlayers);
  click(kStory);
  for (int player = 0; player < 2; player++) {
    SCOPED_TRACE(player);
    Probe::clearTexts();
    frame();
    EXPECT_EQ(block(12, 318, 226), player == 0 ? one : two);
    click(kConfirm);
  }
}
// The screens name a pad's buttons as the pad shows them: SDL 2 maps every pad
// to one layout with named buttons; SDL 1.2 and a pad SDL cannot map have
// only the device's numbers.
TEST_F(Menu, PadButtonsGoByTheNamesThePadShows) {
  struct Name {
    int button;
    const char *mapped;    // SDL 2
    const char *numbered;  // SDL 1.2
  };
  const Name names[] = {
      {0, "A", "BUTTON 0"},           {1, "B", "BUTTON 1"},           {3, "Y", "BUTTON 3"},
      {4, "LB", "BUTTON 4"},          {5, "RB", "BUTTON 5"},          {6, "BACK", "BUTTON 6"},
      {7, "START", "BUTTON 7"},       {9, "LS", "BUTTON 9"},          {16, "TOUCHPAD", "BUTTON 16"},
      {17, "BUTTON 17", "BUTTON 17"}, {31, "BUTTON 31", "BUTTON 31"},
  };
  for (const Name &n : names) {
    EXPECT_EQ(cGamepad::buttonname(0, n.button), VANTORIX_SDL == 1 ? n.numbered : n.mapped);
  }
  EXPECT_EQ(cMenu::pausehint(), "P TO PLAY ON - ESC TO LEAVE THE GAME") << "no pad plugged in";
  EXPECT_EQ(cOptions::helptext(cOptions::kRowP2PadPause),
            std::string("the second pad's pause button (default ") +
                (VANTORIX_SDL == 1 ? "BUTTON 7" : "START") + ")");
#if SDL_MAJOR_VERSION >= 2
  cPlatform::startpads();
  const int controller =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(controller, 0) << SDL_GetError();
  for (int i = 0; i < 5 && !cKeyboard::getInstance()->pads().plugged(0); i++) frame();
  ASSERT_TRUE(cKeyboard::getInstance()->pads().plugged(0));
  EXPECT_EQ(cMenu::padhelp(0), "PAD: A FIRE, B SPECIAL, START PAUSE");
  EXPECT_EQ(cMenu::pausehint(), "P OR START TO PLAY ON - ESC TO LEAVE THE GAME");
  EXPECT_EQ(cOptions::getInstance()->valuetext(cOptions::kRowP1PadPause), "START");
  // A joystick without a mapping: its buttons by number, the same config value.
  const int plain = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
  ASSERT_GE(plain, 0) << SDL_GetError();
  cKeyboard::getInstance()->pads().open();  // SDL announces controllers only
  ASSERT_TRUE(cKeyboard::getInstance()->pads().plugged(1));
  ASSERT_FALSE(cPads::mapped(1)) << "SDL mapped the plain joystick";
  EXPECT_EQ(cMenu::padhelp(1), "PAD: BUTTON 0 FIRE, BUTTON 1 SPECIAL, BUTTON 7 PAUSE");
  EXPECT_EQ(cMenu::pausehint(), "P, START OR BUTTON 7 TO PLAY ON - ESC TO LEAVE THE GAME");
  EXPECT_EQ(cOptions::getInstance()->valuetext(cOptions::kRowP2PadFire), "BUTTON 0");
  SDL_JoystickDetachVirtual(plain);
  SDL_JoystickDetachVirtual(controller);
  frame();
  cOptions::delInstance();
  cPads::close();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
#endif
}
}  // namespace
