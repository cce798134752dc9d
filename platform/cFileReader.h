// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <cstdio>
#include <string>

// Every file the game reads is opened here: without blocking (a FIFO must not
// hang the game), only when it is a regular file, and only up to the size cap
// of its kind. Whatever fails any of these counts as unreadable, and each
// reader reports it with its own failure message. A file that is there but
// cannot be opened (no descriptor left, no permission, a disk error) also
// gets one line naming the cause, since the reader's message alone would
// send the player looking for a missing file.
class cFileReader {
 public:
  enum Kind {
    kConfig,
    kScores,
    kCredits,
    kAnim,
    kStage,
    kBitmap,
    kSound,
    kMusic,
    kFont,
    kReplay,
    kKinds
  };

  // The largest file of `kind` that is read, in bytes.
  static long cap(Kind kind);
  // The checked file as a stream in blocking mode; null when unreadable.
  static FILE *open(const std::string &path, Kind kind);
  // The checked file as an SDL stream; closing the stream closes the file.
  // SDL's loaders get this, so they read the very file that was checked.
  static SDL_RWops *openrw(const std::string &path, Kind kind);
  // The whole checked file; false when unreadable or when reading fails.
  static bool readall(const std::string &path, Kind kind, std::string &text);
  // Whether the last refusal of this thread was a file there but not
  // openable, whose cause the line above named.
  static bool lastcausenamed();
};
