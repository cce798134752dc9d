// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/Monkey.h"

#include "platform/Draw.h"
#include "tests/harness/Input.h"

namespace {
constexpr int kEventsPerFrame = 3;  // at most
constexpr int kEscapeOneIn = 3000;  // keys that are Escape
// Keys a player uses, drawn more often than the rest.
constexpr int kPlayerKeys[] = {
    kKeyLeft,   kKeyRight, kKeyRCtrl,  kKeyRShift, kKeyA,         kKeyD, kKeyLCtrl,
    kKeyLShift, kKeySpace, kKeyReturn, kKeyP,      kKeyBackspace, kKeyQ, kKeyZ,
};
constexpr int kNumPlayerKeys = sizeof kPlayerKeys / sizeof *kPlayerKeys;
// Points inside the menus' hotspots.
constexpr int kHotspots[][2] = {
    {320, 370}, {320, 150}, {120, 260}, {500, 260},              // main menu
    {310, 360}, {110, 50},  {100, 260}, {310, 160}, {500, 260},  // modes
    {100, 260}, {500, 260}, {310, 360},                          // stages and ships
};
constexpr int kNumHotspots = sizeof kHotspots / sizeof *kHotspots;

// The opening, one step every few frames: both title pictures, "NEW GAME",
// two players, the mode, the stage group and two different ships.
constexpr int kStepFrames = 3;
constexpr int kOpeningSteps = 9;
constexpr int kModeSpot[][2] = {{0, 0}, {100, 260}, {500, 260}, {310, 160}};  // by mode
}  // namespace

void Monkey::press(int x, int y, bool down) {
  Input::mouseMove(x, y);
  down ? Input::mouseDown(x, y) : Input::mouseUp(x, y);
  pushed += 2;
}

void Monkey::opening() {
  const int step = static_cast<int>(frames / kStepFrames);
  const bool down = frames % kStepFrames == 0, up = frames % kStepFrames == 1;
  if (!down && !up) return;
  switch (step) {
    case 1:
    case 2:  // the two title pictures
      down ? Input::keyDown(kKeySpace) : Input::keyUp(kKeySpace);
      ++pushed;
      break;
    case 3:
      press(320, 150, down);  // NEW GAME
      break;
    case 4:
      press(110, 50, down);  // two players
      break;
    case 5:
      press(kModeSpot[openingmode][0], kModeSpot[openingmode][1], down);
      break;
    case 6:
      // Story mode skips the stage group.
      if (openingmode != 3) press(310, 360, down);
      break;
    case 7:
      press(310, 360, down);  // first ship
      break;
    case 8:
      press(500, 260, down);  // the second player takes another
      break;
    case 9:
      press(310, 360, down);
      break;
    default:
      break;
  }
}

void Monkey::key(bool down) {
  int sym;
  if (roll(kEscapeOneIn) == 0) {
    sym = kKeyEscape;
  } else if (roll(3) > 0) {
    sym = kPlayerKeys[roll(kNumPlayerKeys)];
  } else {
    sym = static_cast<int>(roll(kKeyLast));
  }
  down ? Input::keyDown(sym) : Input::keyUp(sym);
  ++pushed;
}

void Monkey::click() {
  int x = roll(640), y = roll(480);
  if (roll(2) == 0) {
    const int *spot = kHotspots[roll(kNumHotspots)];
    x = spot[0] - 8 + roll(17);
    y = spot[1] - 8 + roll(17);
  }
  Input::mouseMove(x, y);
  buttondown = !buttondown;
  const Uint8 button = static_cast<Uint8>(roll(4) == 0 ? 1 + roll(5) : SDL_BUTTON_LEFT);
  buttondown ? Input::mouseDown(x, y, button) : Input::mouseUp(x, y, button);
  pushed += 2;
}

void Monkey::frame() {
  ++frames;
  if (stopping) {
    if (frames % 2 == 0) {
      Input::keyDown(kKeyEscape);
      ++pushed;
    }
    return;
  }
  if (frames <= kStepFrames * (kOpeningSteps + 1)) {
    opening();
    return;
  }
  const int n = roll(kEventsPerFrame + 1);
  for (int i = 0; i < n; ++i) {
    switch (roll(3)) {
      case 0:
        key(true);
        break;
      case 1:
        key(false);
        break;
      default:
        click();
        break;
    }
  }
}
