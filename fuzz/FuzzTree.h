// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The world a fuzz target runs in: SDL on the dummy video driver with the
// game's 640x480x16 mode (so bitmaps convert), and a throw-away data tree in
// /dev/shm that VANTORIX_DATADIR points at. The tree holds a few real bitmaps
// and a few broken ones under fz/ and stage backgrounds 0..5, so fuzzed paths
// can reach the loaders' success and failure paths. Removed at exit.
//
// When VANTORIX_FUZZ_GFX names the gfx/ folder of a generated data tree, the
// tree's gfx/ links to it instead, so shipped anim files load real frames.
namespace fuzztree {

// Sets everything up once; later calls do nothing. Game output on stdout is
// dropped unless VANTORIX_FUZZ_VERBOSE is set (a reproducer run wants it).
void init();
// Full path of `relative` inside the tree.
std::string path(const std::string &relative);
// Writes the fuzz input byte for byte to `relative` in the tree.
void write(const std::string &relative, const uint8_t *data, size_t size);
// The installed data prefix that anim files name and the game swaps for the tree.
std::string installedprefix();
// The screen surface.
SDL_Surface *screen();
// Ends the run with a message on stderr: libFuzzer records it as a crash.
[[noreturn]] void fail(const char *what);

}  // namespace fuzztree

#define FUZZ_CHECK(cond)                                            \
  do {                                                              \
    if (!(cond)) fuzztree::fail(__FILE__ ": check failed: " #cond); \
  } while (0)
