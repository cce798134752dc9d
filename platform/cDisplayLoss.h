// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The display going away under the running game: its X server killed, or
// ended at logout before the hang-up signal comes. Xlib's own answer is to
// print "XIO: fatal IO error" and exit inside SDL's call, which would lose
// the name being typed and the game's replay; here the game's own ending
// runs instead, and what stops SDL afterwards leaves the dead display alone.
class cDisplayLoss {
 public:
  // What ends the program once the display is gone; it must not return, nor
  // draw or poll again.
  using Ending = void (*)();
  static void setending(Ending ending);
  // Catches the X connection's loss; after SDL has started its video part,
  // which sets a handler of its own.
  static void watch();
  // The display is gone: runs the ending. Never returns.
  [[noreturn]] static void lost();
  // True once the display is gone: nothing may talk to it any more.
  static bool happened();
};
