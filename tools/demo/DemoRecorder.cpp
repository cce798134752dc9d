// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoRecorder.h"

#include <cstddef>
#include <cstdio>

#include "WavePlay.h"
#include "core/cSystem.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/cEvents.h"
#include "platform/cVideo.h"
#include "players/cPlayerMan.h"

namespace {
// Plays the game from inside its own main loop by pushing input events as frames are presented.
// record() publishes the object through a file-level pointer, because the present hook is a static
// function without an instance. frame() then passes control to walkmenu() until play has begun,
// and afterwards to steer(), which turns the bot's wishes into key changes. At the high-score
// screen takereplay() copies the recording; success and failure both set the quit state to end the
// loop.
constexpr int kLeftButton = 1;

// Points well inside the menu's hotspots.
constexpr int kNewGameX = 320, kNewGameY = 150;
constexpr int kSuicideX = 100, kSuicideY = 260;
constexpr int kConfirmX = 310, kConfirmY = 360;

DemoRecorder *active = nullptr;

}  // namespace

bool DemoRecorder::record() {
  active = this;
  cVideo::setpresenthook(hook);
  cSystem::getInstance()->gameLoop();
  cVideo::setpresenthook(nullptr);
  active = nullptr;
  return bdone;
}

void DemoRecorder::hook() {
  if (active != nullptr) active->frame();
}

void DemoRecorder::frame() {
  // Frames presented after the outcome is settled must not push more input or take the replay
  // twice.
  if (bdone || bfailed) return;
  if (++frames > kMaxFrames) {
    fail("the game did not end within " + std::to_string(kMaxFrames) + " frames");
    return;
  }
  // A click's release comes one frame after its press and has that frame to itself, before any
  // menu step or steering.
  if (buttondown) {
    sInputEvent e;
    e.type = sInputEvent::kMouseUp;
    e.index = kLeftButton;
    cEvents::push(e);
    buttondown = false;
    return;
  }
  if (bplaying) {
    steer();
  } else {
    walkmenu();
  }
}

void DemoRecorder::walkmenu() {
  // The title pictures to a one-player suicide game in the first sector
  // (where the stage screen opens) with the first ship: on each screen in
  // turn, what a player presses there.
  struct sMenuStep {
    int screen;
    int key;  // tapped, or 0 for a click at (x, y)
    int x, y;
  };
  static const sMenuStep kSteps[] = {
      {cMenu::kStateMaker, kKeySpace, 0, 0},         {cMenu::kStateTitle, kKeySpace, 0, 0},
      {cMenu::kStateMain, 0, kNewGameX, kNewGameY},  {cMenu::kStateMode, 0, kSuicideX, kSuicideY},
      {cMenu::kStateStage, 0, kConfirmX, kConfirmY}, {cMenu::kStateShip, 0, kConfirmX, kConfirmY},
  };
  constexpr std::size_t kNumSteps = sizeof kSteps / sizeof *kSteps;
  const cMenu *menu = cMenu::getInstance();
  // All steps are sent; steering waits until the game reports the play state.
  if (menustep >= kNumSteps) {
    if (cSystem::getInstance()->getgamestate() == cSystem::kStatePlay) bplaying = true;
    return;
  }
  const sMenuStep &next = kSteps[menustep];
  // Waits as many frames as the screen needs to appear, since menustep moves only after input was
  // sent. A screen that never comes ends in the kMaxFrames failure.
  if (menu->getmenustate() != next.screen) return;
  if (next.screen == cMenu::kStateMode && menu->getnumplayer() != 1) {
    fail("the menu offers a game of two");
    return;
  }
  if (next.key != 0) {
    tap(next.key);
  } else {
    click(next.x, next.y);
  }
  ++menustep;
}

void DemoRecorder::steer() {
  cSystem *system = cSystem::getInstance();
  if (system->getgamestate() == cSystem::kStateMenu) {
    if (cMenu::getInstance()->getmenustate() == cMenu::kStateHighscore) {
      takereplay();
    } else {
      fail("the game was left before its end");
    }
    return;
  }
  cPlayerMan *players = cPlayerMan::getInstance();
  waveplay::sControls want;
  // special still holds the key's state from the previous frame here; hold() updates it only
  // below.
  if (players->alive(0)) want = waveplay::skilledcontrols(players, special);
  const KEYMAP &keys = system->getkeymap(0);
  hold(keys.left, left, want.dir < 0);
  hold(keys.right, right, want.dir > 0);
  hold(keys.shot, shot, want.shot);
  hold(keys.special, special, want.special);
}

void DemoRecorder::takereplay() {
  const cHScore *hscore = cHScore::getInstance();
  if (!hscore->entername()) {
    fail("the bot's game scored too low for its table");
    return;
  }
  // The replay must be filled before its row is changed below, as the copy would overwrite the
  // table and name.
  if (!hscore->replayof(hscore->getentrytable(), hscore->getscorepos(), replay)) {
    fail("the game's recording was not kept");
    return;
  }
  // A demo belongs to no table; the result stays, for whoever checks the playback.
  replay.row.table = -1;
  replay.row.name.clear();
  bdone = true;
  // Nothing of the run is saved: the loop ends before the name entry would.
  cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
}

void DemoRecorder::fail(const std::string &why) {
  std::fprintf(stderr, "no demo recorded: %s\n", why.c_str());
  bfailed = true;
  cSystem::getInstance()->setgamestate(cSystem::kStateQuit);
}

void DemoRecorder::pushkey(int code, bool down) {
  sInputEvent e;
  e.type = down ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
  e.key = code;
  cEvents::push(e);
}

void DemoRecorder::tap(int code) {
  pushkey(code, true);
  pushkey(code, false);
}

// The motion goes first, so the pointer is at the target when the press arrives. The press reuses
// the same event and carries the same x and y; buttondown makes the next frame() send the release.
void DemoRecorder::click(int x, int y) {
  sInputEvent e;
  e.type = sInputEvent::kMouseMotion;
  e.x = x;
  e.y = y;
  cEvents::push(e);
  e.type = sInputEvent::kMouseDown;
  e.index = kLeftButton;
  cEvents::push(e);
  buttondown = true;
}

// Pushes an event only on a change and records it in the caller's flag. If want.dir stays -1 for
// ten frames, the left key gets one key-down; the first frame with 0 sends its key-up.
void DemoRecorder::hold(int code, bool &held, bool want) {
  if (held == want) return;
  pushkey(code, want);
  held = want;
}
