// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays one suicide game through the real menu and main loop, the tuning bot
// at the keys, and keeps its recording: the game's own replay, with no table
// row. It acts after every presented frame (cVideo's present hook), by events
// pushed onto SDL's queue as a player makes them, so the recording holds
// nothing a player could not have done.
#include <SDL.h>

#include <cstddef>
#include <string>

#include "core/cReplay.h"

class DemoRecorder {
 public:
  // Frames the whole run may take: a suicide game is 90 s of 20 ms frames,
  // the menu and the game-over delay a few hundred more.
  static constexpr long kMaxFrames = 8000;

  // Installs the hook and runs the game loop until the game is over; false,
  // after a line on standard error, when it did not get there.
  bool record();
  // The recorded game, set up as the game saw it; valid after record().
  const cReplay &demo() const { return replay; }

 private:
  static void hook();
  void frame();
  void walkmenu();
  void steer();
  void takereplay();
  void fail(const std::string &why);

  // What a player does: a key tapped, a key held or let go, a click.
  static void pushkey(int code, bool down);
  static void tap(int code);
  void click(int x, int y);
  void hold(int code, bool &held, bool want);

  std::size_t menustep = 0;  // the menu's screens passed
  bool bplaying = false;
  bool bdone = false;
  bool bfailed = false;
  long frames = 0;
  bool buttondown = false;  // a click's release is due this frame
  bool left = false, right = false, shot = false, special = false;
  cReplay replay;
};
