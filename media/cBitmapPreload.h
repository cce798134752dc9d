#pragma once
#include <SDL/SDL.h>

#include <string>
#include <vector>

// Reads bitmaps on a thread of its own while the main thread opens the window
// (mostly waiting for the X server) and starts the font and the sound: the
// pictures the menu and the overlays load next are then ready, and the first
// frame comes sooner. It starts once SDL has: run beside SDL's own start, it
// slowed that by more than it saved. The thread only reads and decodes files (no allocation of the
// game's, no output), and an SDL thread keeps SDL errors of its own, so
// cSprite::loadBMP still prints every message in its order, and the main
// thread's SDL_GetError() stays its own.
class cBitmapPreload {
 public:
  // Starts reading `paths`; whatever an earlier start read and nobody took
  // is freed first.
  static void start(const std::vector<std::string> &paths);
  // The picture read for `path`, handed over once (the caller frees it);
  // null when `path` was not asked for, could not be read, or was taken.
  // Waits for the thread on first use.
  static SDL_Surface *take(const std::string &path);
  // Waits for the thread and frees whatever was not taken.
  static void finish();
};
