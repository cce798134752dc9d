// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process's signal settings. A hang-up, terminate or interrupt asks the
// game to quit, which the main loop carries out within a frame as it does
// the window's close button; a file-size limit or a standard output whose
// reader went away turns into write errors instead of killing the game in the
// middle of a save.
class cSignals {
 public:
  // Before SDL starts: SDL 1.2 sets its own SIGINT and SIGTERM handlers only
  // where none is set, and those post SDL_QUIT from inside the handler, where
  // taking the event queue's lock is not safe.
  static void install();
  // True once one of the quit signals arrived.
  static bool quitrequested();
  // Forgets an earlier request.
  static void clear();
};
