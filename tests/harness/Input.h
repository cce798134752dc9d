// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Keys.h"

// Input as a player makes it: events go onto SDL's queue (cEvents::push) and
// reach the game through its own polling, translated on the way as SDL's own.
namespace Input {
constexpr int kButtonLeft = 1;
constexpr int kButtonWheelUp = 4;
// `key` is the game's key number; `mod` the modifier keys held with it.
void keyDown(int key, int mod = kModNone);
void keyUp(int key);
// Positions in the window's pixels.
void mouseMove(int x, int y);
void mouseDown(int x, int y, int button = kButtonLeft);
void mouseUp(int x, int y, int button = kButtonLeft);
// Gamepad `pad` (the game's pad number): stick axis, hat 0 and buttons.
void padAxis(int pad, int axis, int value);
void padHat(int pad, int value);
void padButton(int pad, int button, bool down);
void quit();
void focus(bool gained);
// Drops everything still queued.
void flush();
}  // namespace Input
