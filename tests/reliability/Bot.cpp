// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/Bot.h"

#include "enemies/cEnemyMan.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/cEvents.h"
#include "players/cPlayerMan.h"
#include "tests/harness/SystemProbe.h"

namespace {
// Points well inside the menu hotspots.
constexpr int kNewGame[] = {320, 150};
constexpr int kOptions[] = {120, 260};
constexpr int kHighScores[] = {500, 260};
constexpr int kPlayers[] = {110, 50};
constexpr int kBack[] = {310, 360};
// Row 0 is a filler that is never clicked, because kGameModes holds only 1 to 3.
constexpr int kModeSpot[][2] = {{0, 0}, {100, 260}, {500, 260}, {310, 160}};  // by mode
constexpr int kPrevious[] = {100, 260};
constexpr int kNext[] = {500, 260};
constexpr int kConfirm[] = {310, 360};
// The order in which games are set up: every mode with one and two players.
constexpr int kGameModes[] = {1, 2, 3, 1, 2, 3};
// Read in step with kGameModes at the same index: kind 4 is mode 2 with two players.
constexpr int kGamePlayers[] = {1, 1, 1, 2, 2, 2};
constexpr int kGameKinds = 6;
static_assert(sizeof kGameModes / sizeof *kGameModes == kGameKinds, "one mode per kind");
static_assert(sizeof kGamePlayers / sizeof *kGamePlayers == kGameKinds, "one count per kind");

constexpr int kAim = 8;              // pixels off target before the ship turns
constexpr int kShipHalf = 25;        // about half a ship's width, pixels
constexpr int kEnemyHalf = 30;       // about half an enemy's width, pixels
constexpr int kSpecialChance = 400;  // one frame in this many throws a special
constexpr int kPauseChance = 3000;
constexpr int kEscapeChance = 60000;
constexpr int kNoiseChance = 6;
constexpr int kLetters[] = {kKeyA, kKeyK, kKeyQ, kKeyZ, kKeySpace, kKeyBackspace};

cMenu *themenu() { return cMenu::getInstance(); }
bool playing() { return cSystemProbe::gamestate() == GameState::kPlay; }
}  // namespace

// `firstkind` must not be negative: menu() takes nextgame % kGameKinds as an array index, and the
// remainder of a negative number can be negative.
Bot::Bot(unsigned seed, long maxgameframes, int firstkind)
    : rng(seed), gamecap(maxgameframes), nextgame(firstkind) {}

Bot::Observer Bot::observer = nullptr;

void Bot::push(const sInputEvent &e) {
  if (observer != nullptr) observer(e);
  cEvents::push(e);
}

// An event that finds the list full is dropped. frame() empties the list before play() or menu()
// adds to it, so it only ever holds the few releases of one frame.
void Bot::afterwards(const sInputEvent &e) {
  if (numlater < kMaxLater) later[numlater++] = e;
}

sInputEvent Bot::keyevent(int key, bool down) {
  sInputEvent e;
  e.type = down ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
  e.key = key;
  return e;
}

// Bypasses held[], so hold() and releaseall() know nothing of a tapped key; its release comes from
// the list that frame() sends.
void Bot::tap(int key) {
  push(keyevent(key, true));
  afterwards(keyevent(key, false));
}

// Pushes an event only when the state changes, so steer() can call it every frame without flooding
// the queue. The range check comes first because `key` indexes held[].
void Bot::hold(int key, bool down) {
  if (key <= kKeyUnknown || key >= kKeyLast || held[key] == down) return;
  held[key] = down;
  push(keyevent(key, down));
}

// The motion goes first so that the pointer is on the spot before the button goes down. One event
// is reused, so the release carries the same position and button.
void Bot::click(int x, int y) {
  sInputEvent e;
  e.type = sInputEvent::kMouseMotion;
  e.x = x;
  e.y = y;
  push(e);
  e.type = sInputEvent::kMouseDown;
  e.index = kLeftButton;
  push(e);
  e.type = sInputEvent::kMouseUp;
  afterwards(e);
}

void Bot::releaseall() {
  for (int k = 0; k < kKeyLast; ++k) hold(k, false);
}

void Bot::frame() {
  ++count.frames;
  // Last frame's releases go out before any new input, so tapping the same key in two successive
  // frames still arrives as down, up, down.
  for (int i = 0; i < numlater; ++i) push(later[i]);
  numlater = 0;
  const bool now = playing();
  if (now && !wasplaying) {
    ++count.games;
    // The mask keeps the index inside the four slots whatever number the mode has.
    ++count.gamesbymode[number(cSystem::getInstance()->getgamemode()) & 3];
    ++count.gamesbyplayers[cPlayerMan::getInstance()->getnum() == 2 ? 2 : 1];
    gameframes = 0;
    pausefor = 0;
  }
  // steer() no longer runs once play has ended, so a key still held here would stay down in the
  // menus.
  if (!now && wasplaying) releaseall();
  wasplaying = now;
  if (now) {
    play();
  } else {
    menu();
  }
}

void Bot::play() {
  ++count.playframes;
  ++gameframes;
  const bool nextwave = cSystem::getInstance()->getnextwave();
  // Counts only the change from false to true, so a flag that stays up for many frames adds one
  // wave.
  count.wavescleared += nextwave && !wasnextwave;
  wasnextwave = nextwave;
  for (int i = 0; i < cPlayerMan::getInstance()->getnum(); ++i) {
    const long score = cPlayerMan::getInstance()->getscore(i);
    if (score > count.bestscore) count.bestscore = score;
  }
  if (cSystemProbe::bpause()) ++count.pausedframes;
  // Past the cap, or once leaving, this repeats every frame until playing() turns false, so
  // `escapes` counts key presses and not games left.
  if (leaving || gameframes > gamecap || chance(kEscapeChance)) {
    ++count.escapes;
    tap(kKeyEscape);
    return;
  }
  // The same key starts and ends a pause. With pausefor set to 10, the second tap comes ten frames
  // later. noise() leaves P out, as a stray press would put this count out of step.
  if (pausefor > 0 && --pausefor == 0) tap(kKeyP);
  if (pausefor == 0 && chance(kPauseChance)) {
    ++count.pauses;
    pausefor = 10 + roll(200);
    tap(kKeyP);
  }
  cPlayerMan *players = cPlayerMan::getInstance();
  for (int i = 0; i < players->getnum(); ++i) {
    if (players->alive(i)) steer(i);
  }
  noise(true);
}

void Bot::steer(int player) {
  const KEYMAP &keys = cSystem::getInstance()->getkeymap(player);
  const int x = cPlayerMan::getInstance()->getposx(player) + kShipHalf;
  // The diving enemy if there is one, else the nearest by x.
  int target = -1, best = 1 << 30;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *enemy = cEnemyMan::getInstance()->getenemy(i);
    if (enemy == nullptr || !enemy->getalive()) continue;
    const int ex = enemy->getposx() + kEnemyHalf;
    // A diving enemy gets -1, which beats every real distance, and the strict comparison below
    // keeps the first diver found. With x at 300 and enemies at 250 and 420, the target is 250; if
    // the one at 420 dives, it is 420.
    const int distance = enemy->getattack() ? -1 : (ex > x ? ex - x : x - ex);
    if (distance < best) {
      best = distance;
      target = ex;
    }
  }
  // Now and then wander off instead.
  if (target < 0 || chance(20)) target = roll(640);
  const int left = static_cast<int>(keys.left), right = static_cast<int>(keys.right);
  // Within kAim pixels of the target both keys are let go, which stops the ship from jittering
  // around it.
  hold(right, target > x + kAim);
  hold(left, target < x - kAim);
  const int shot = static_cast<int>(keys.shot);
  // A held trigger is let go one frame in 40 and a free one pressed one in 3, giving bursts of
  // about 40 frames with gaps of about 3. The range is tested here too because held[shot] is read
  // before hold() can check it.
  if (shot > kKeyUnknown && shot < kKeyLast) hold(shot, held[shot] ? !chance(40) : chance(3));
  if (chance(kSpecialChance)) {
    ++count.specials;
    tap(static_cast<int>(keys.special));
  }
}

void Bot::noise(bool inplay) {
  if (!chance(kNoiseChance)) return;
  ++count.noise;
  sInputEvent e;
  // In play, rolls 2 and 3 both land on the buttons, half of all noise. In the menus only 0 and 1
  // come up, so no random click can pick an entry.
  switch (roll(inplay ? 4 : 2)) {
    case 0: {  // any key but the two that end or freeze things
      int key;
      // Draws from 1 to kKeyLast - 1 and repeats until the key is neither Escape nor P.
      do key = static_cast<int>(1 + roll(kKeyLast - 1));
      while (key == kKeyEscape || key == kKeyP);
      e = keyevent(key, chance(2));
      break;
    }
    case 1:
      e.type = sInputEvent::kMouseMotion;
      e.x = static_cast<int>(roll(700));
      e.y = static_cast<int>(roll(520));
      break;
    default:  // buttons, only where they change nothing but the pending click
      e.type = chance(2) ? sInputEvent::kMouseDown : sInputEvent::kMouseUp;
      e.index = static_cast<int>(1 + roll(5));
      e.x = static_cast<int>(roll(640));
      e.y = static_cast<int>(roll(480));
      break;
  }
  push(e);
}

void Bot::highscores() {
  cHScore *tables = cHScore::getInstance();
  if (tables->entername()) {
    // -1 means that no length has been drawn for this name. A draw of 2 types two letters in two
    // calls, then the third presses Return and resets to -1; a draw of 0 presses Return at once.
    // This comes before the test of `leaving`, so a name is finished even on the way out.
    if (lettersleft < 0) lettersleft = roll(14);
    if (lettersleft-- > 0) {
      tap(kLetters[roll(sizeof kLetters / sizeof *kLetters)]);
    } else {
      ++count.names;
      tap(kKeyReturn);
      lettersleft = -1;
    }
    return;
  }
  if (!leaving && chance(3)) {
    click(320, 240);  // shows the next table
  } else {
    tap(kKeyEscape);
  }
}

void Bot::menu() {
  cMenu *menu = themenu();
  // The options screen is only looked at: the bot's noise keys would change settings.
  if (menu->getmenustate() == cMenu::kStateOptions) {
    if (wait > 0) {
      --wait;
    } else {
      tap(kKeyEscape);
      wait = 2;
    }
    return;
  }
  noise(false);
  if (wait > 0) {
    --wait;
    return;
  }
  // Leaves the game time to react before the next action: a wait of 2 to 4 means acting again on
  // the third to fifth frame from now.
  wait = 2 + roll(3);
  const int kind = nextgame % kGameKinds;
  switch (menu->getmenustate()) {
    case cMenu::kStateMaker:
    case cMenu::kStateTitle:
      tap(leaving ? kKeyEscape : kKeySpace);
      break;
    case cMenu::kStateMain:
      if (leaving) {
        tap(kKeyEscape);
      } else if (chance(12)) {
        click(kHighScores[0], kHighScores[1]);
      } else if (chance(12)) {
        click(kOptions[0], kOptions[1]);
      } else {
        click(kNewGame[0], kNewGame[1]);
      }
      break;
    case cMenu::kStateHighscore:
      highscores();
      break;
    case cMenu::kStateMode:
      if (leaving || chance(30)) {
        click(kBack[0], kBack[1]);
      } else if (menu->getnumplayer() != kGamePlayers[kind]) {
        click(kPlayers[0], kPlayers[1]);
      } else {
        const int mode = kGameModes[kind];
        click(kModeSpot[mode][0], kModeSpot[mode][1]);
        ++nextgame;
      }
      break;
    case cMenu::kStateStage:
      if (leaving) {
        tap(kKeyEscape);
      } else if (chance(3)) {
        // Both arrows lie at the same height, so one y serves either.
        click(chance(2) ? kPrevious[0] : kNext[0], kPrevious[1]);
      } else {
        click(kConfirm[0], kConfirm[1]);
      }
      break;
    case cMenu::kStateShip: {
      const int chooser = menu->getpselected();
      // The second player's choice matches the first's, so it is moved before any confirm.
      // Stepping forward from 0 or 1 and back from 2 keeps the choice in range.
      const bool clash = chooser == 1 && menu->getplayerselected(1) == menu->getplayerselected(0);
      if (leaving) {
        tap(kKeyEscape);
      } else if (clash) {
        click(menu->getplayerselected(1) < 2 ? kNext[0] : kPrevious[0], kNext[1]);
      } else if (chance(3)) {
        click(chance(2) ? kPrevious[0] : kNext[0], kPrevious[1]);
      } else {
        click(kConfirm[0], kConfirm[1]);
      }
      break;
    }
    default:  // the credits: only escape leaves them, and it ends the program
      tap(kKeyEscape);
      break;
  }
}
