// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "platform/Draw.h"
#include "platform/Singleton.h"

// Shared small services: the frame clock that scales motion to the frame
// length, the config.cfg reader, the overlap test of collision rectangles and
// a pixel plotter.
//
// Collision rectangles are SDL_Rects holding two corners: x/y the left/top
// edge, w/h the right/bottom edge (not a size), both edges included.
class cUtil {
  VTX_SINGLETON(cUtil)

 public:
  cUtil();
  ~cUtil();

  // Takes a frame boundary: the time since the previous one becomes the frame
  // length that sync() scales by. Never clamped.
  void updatetime();
  // Waits until the frame's deadline: the previous frame's deadline plus the
  // shortest frame (see kMinFrameMs in cUtil.cpp), so that waking a little
  // late never pushes the frames after it back. Called right after the
  // present and before updatetime(). A frame that already took longer passes
  // unchanged and the deadlines start again from it, as they do from a frame
  // that did not begin at the previous deadline (the first one, one after a
  // load): the frames after a stall get their whole length, none races.
  void pace();
  // A rate per second scaled to the last frame: SyncDiff * Faktor / 1000.
  float sync(float Faktor);
  // Length of the last frame in milliseconds.
  long getsyncdiff() const { return SyncDiff; }
  // A replay gives the frame the length it had when it was recorded.
  void setsyncdiff(long ms) { SyncDiff = ms; }

  // Where the installed config.cfg lives: the defaults, never written.
  static std::string configpath();
  // The player's own config.cfg; empty when there is no player folder.
  static std::string playerconfigpath();
  // The value of the first KEY=VALUE line whose key equals `value`, newline
  // kept; nothing when the file is missing, has no such line, or the line has
  // no text after its '='. A byte order mark at the start of the file and a
  // carriage return before a newline are ignored.
  static std::optional<std::string> getconfigvalue(const std::string &path,
                                                   const std::string &value);
  // The game's setting `key`: a run-only override (cSettings::override) first,
  // then the player's config.cfg when it has the key, else the installed one;
  // newline kept. cSettings reads the same without it, as typed values.
  static std::optional<std::string> configvalue(const std::string &key);
  // A value of `key` for this run only (the command line's options): it wins
  // over both files and is never written to them. Setting or removing the key
  // in the player's config.cfg drops it, so the player's own choice shows.
  static void overrideconfig(const std::string &key, const std::string &value);
  // Sets `key` in the player's config.cfg, replacing its line or appending
  // one and keeping every other line. False, with the old file intact, when
  // the pair cannot be stored or the file cannot be written.
  static bool setconfigvalue(const std::string &key, const std::string &value);
  // Drops every line of `key` from the player's config.cfg, so the installed
  // value applies again. True when none is left (also without a file).
  static bool unsetconfigvalue(const std::string &key);
  // True when the two collision rectangles overlap (touching edges count).
  static bool collision(SDL_Rect objekt1, SDL_Rect objekt2);
  // A collision rectangle from its edges. Edges beyond SDL_Rect's 16 bits
  // saturate instead of wrapping back onto the screen.
  static SDL_Rect edgerect(int left, int top, int right, int bottom);
  // Sets one pixel; (x, y) must lie inside the surface.
  static void drawpixel(SDL_Surface *screen, int x, int y, Uint8 R, Uint8 G, Uint8 B);

 private:
  long LastSyncTime;
  long SyncTime;
  long SyncDiff;
  long PassedTime;
  long NextDeadline;  // where the next frame's wait ends, valid once bPaced
  bool bPaced;
};
