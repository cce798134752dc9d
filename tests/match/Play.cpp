// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/match/Play.h"

#include <functional>
#include <memory>
#include <string>

#include "enemies/cEnemyMan.h"
#include "frontend/cMenu.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/Input.h"
#include "tests/harness/SystemProbe.h"

namespace {
// Menu hotspots, points well inside them.
constexpr int kNewGame[] = {320, 150};
constexpr int kPlayers[] = {100, 50};
// The mode's number picks the row, so the rows must stay in the order of those numbers.
constexpr int kModes[][2] = {{0, 0}, {100, 260}, {500, 260}, {310, 160}};  // by mode
constexpr int kPrevious[] = {100, 260};
constexpr int kNext[] = {500, 260};
constexpr int kConfirm[] = {310, 360};

constexpr int kSnipeType = 7;       // a player's normal shot
constexpr int kSnipeEnergy = 1000;  // more than any enemy has
constexpr int kTapGapFrames = 6;    // > 100 ms between firing steps

cMenu *menu() { return cMenu::getInstance(); }

// Clicks the previous or next hotspot until `value` reads `wanted`.
void pick(Script &s, const std::function<int()> &value, int wanted) {
  // Null while the button is up, otherwise the hotspot held down. A bare pointer will do because
  // kPrevious and kNext live as long as the program.
  auto down = std::make_shared<const int *>(nullptr);
  auto clicks = std::make_shared<int>(0);
  // Press and release take separate frames, and the value is read again only after a release. If
  // each click moves it by one, going from 0 to 2 takes press, release, press, release, and the
  // fifth call reads 2 and ends.
  s.step([=, &s] {
    if (*down != nullptr) {
      Input::mouseUp((*down)[0], (*down)[1]);
      *down = nullptr;
      return false;
    }
    const int now = value();
    if (now == wanted) return true;
    // Ten clicks are allowed; the eleventh fails the script, which then stops calling this step.
    if (++*clicks > 10) s.fail("could not pick " + std::to_string(wanted));
    *down = now < wanted ? kNext : kPrevious;
    Input::mouseMove((*down)[0], (*down)[1]);
    Input::mouseDown((*down)[0], (*down)[1]);
    return false;
  });
}
}  // namespace

namespace Play {
// P2_RIGHT and P2_SHOT must agree with kP2Right and kP2Shot in the header, or a test would press
// keys that player two does not use.
const char kConfig[] = "SCREEN=0\nP2_LEFT=97\nP2_RIGHT=100\nP2_SHOT=119\nP2_SPECIAL=115\n";

bool playing() { return cSystemProbe::gamestate() == GameState::kPlay; }
bool nextwave() { return cSystem::getInstance()->getnextwave(); }
bool gameover() { return cSystem::getInstance()->getgameover(); }

// `width` counts the blanks themselves, not a column to fill: "Shots", 3 and "12" give "Shots
// 12". It must not be negative, since it converts to an unsigned length.
std::string field(const std::string &label, int width, const std::string &value) {
  return label + std::string(width, ' ') + value;
}

void tomainmenu(Script &s) {
  s.tap(kKeySpace)
      .until([] { return menu()->getmenustate() == cMenu::kStateTitle; }, 5, "title")
      .tap(kKeySpace)
      .until([] { return menu()->getmenustate() == cMenu::kStateMain; }, 5, "main menu");
}

// Only queues steps; nothing is clicked until the script ticks. What the steps need from `setup`
// is copied or worked out here, so a temporary may be passed.
void newgame(Script &s, const Setup &setup) {
  s.click(kNewGame[0], kNewGame[1])
      .until([] { return menu()->getmenustate() == cMenu::kStateMode; }, 5, "mode screen");
  // The menu keeps the number of players from the last game: toggle on demand.
  const int players = setup.players;
  auto down = std::make_shared<bool>(false);
  // This step has no click count of its own: if the number never matches, the script's frame limit
  // ends it.
  s.step([players, down] {
    if (*down) {
      Input::mouseUp(kPlayers[0], kPlayers[1]);
      *down = false;
      return false;
    }
    if (menu()->getnumplayer() == players) return true;
    Input::mouseMove(kPlayers[0], kPlayers[1]);
    Input::mouseDown(kPlayers[0], kPlayers[1]);
    *down = true;
    return false;
  });
  const int mode = number(setup.mode);
  s.click(kModes[mode][0], kModes[mode][1]);
  if (setup.mode != GameMode::kStory) {
    s.until([] { return menu()->getmenustate() == cMenu::kStateStage; }, 5, "stage screen");
    // The stage screen opens on the group chosen last.
    pick(
        s, [] { return menu()->getstageselected(); }, setup.group);
    s.click(kConfirm[0], kConfirm[1]);
  }
  s.until([] { return menu()->getmenustate() == cMenu::kStateShip; }, 5, "ship screen");
  // `ships` needs an entry for each player; the default holds just one.
  for (int p = 0; p < setup.players; ++p) {
    pick(
        s, [p] { return menu()->getplayerselected(p); }, number(setup.ships[p]));
    s.click(kConfirm[0], kConfirm[1]);
  }
  s.until([] { return playing() || menu()->getmenustate() == cMenu::kStateMain; }, 5,
          "the game or the main menu");
}

void startgame(Script &s, const Setup &setup) {
  tomainmenu(s);
  newgame(s, setup);
}

void snipe() {
  cEnemyMan *enemies = cEnemyMan::getInstance();
  cWeaponMan *weapons = cWeaponMan::getInstance();
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *e = enemies->getenemy(i);
    if (e == nullptr || !e->getalive()) continue;
    // This only adds the projectile. The enemy stays alive until the hit rules run, so living()
    // called straight afterwards still counts it.
    weapons->add(kSnipeType, e->getposx() + 10, e->getposy() + 10, 0, 0, 0, kSnipeEnergy);
  }
}

void clearwave() {
  cEnemyMan *enemies = cEnemyMan::getInstance();
  for (int i = 0; i < kEnemySlots; ++i) {
    if (cEnemy *e = enemies->getenemy(i)) e->setalive(false);
  }
}

int living() {
  cEnemyMan *enemies = cEnemyMan::getInstance();
  int n = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *e = enemies->getenemy(i);
    n += e != nullptr && e->getalive();
  }
  return n;
}

void kill(int player) {
  for (int i = 0; i < 3; ++i) cPlayerMan::getInstance()->dellife(player);
}

void fire(Script &s, int player, int key, int shots) {
  // 0 idle, 1 key down, then frames since the release.
  auto phase = std::make_shared<int>(kTapGapFrames);
  s.step([=, &s] {
    cPlayerMan *players = cPlayerMan::getInstance();
    // Comes before every return, so it is set again in each frame the step runs; it is not cleared
    // at the end.
    cEnemyMan::getInstance()->setenemyattack(true);
    const int fired = players->getshot_anzahl(player);
    // The release comes before the count is checked, so the step cannot end with the key still
    // down.
    if (*phase == 1) {
      Input::keyUp(key);
      *phase = 2;
      return false;
    }
    if (fired >= shots) {
      if (fired > shots) s.fail("player " + std::to_string(player) + " fired more than asked");
      return true;
    }
    // With charge left, a press on call 1 is released on call 2, calls 3 to 6 raise the phase from
    // 2 to 6, and call 7 may press again. Without charge the phase just keeps counting.
    if (*phase >= kTapGapFrames && players->getplayer(player)->getcharge() > 0) {
      Input::keyDown(key);
      *phase = 1;
      return false;
    }
    ++*phase;
    return false;
  });
}
}  // namespace Play
