// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/players/SampleLog.h"

#include <SDL_mixer.h>

namespace {
// A chunk's position here is its sample index, so the order of loading must follow the order of
// Sample.
std::vector<Mix_Chunk *> g_loaded;
std::vector<Sample> g_played;
}  // namespace

extern "C" {
// With the linker's wrap option, calls go to the __wrap_ name and __real_ reaches the library.
// Both need C linkage to match.
Mix_Chunk *__real_Mix_LoadWAV_RW(SDL_RWops *src, int freesrc);
int __real_Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks);

Mix_Chunk *__wrap_Mix_LoadWAV_RW(SDL_RWops *src, int freesrc) {
  Mix_Chunk *chunk = __real_Mix_LoadWAV_RW(src, freesrc);
  if (chunk != nullptr) g_loaded.push_back(chunk);
  return chunk;
}

int __wrap_Mix_PlayChannelTimed(int channel, Mix_Chunk *chunk, int loops, int ticks) {
  // Stays kCount for an unknown chunk. The loop has no break, so the latest load wins if an
  // address occurs twice.
  Sample index = Sample::kCount;
  for (size_t i = 0; i < g_loaded.size(); i++) {
    if (g_loaded[i] == chunk) index = kindof<Sample>(static_cast<int>(i));
  }
  g_played.push_back(index);
  return __real_Mix_PlayChannelTimed(channel, chunk, loops, ticks);
}
}

namespace SampleLog {
const std::vector<Sample> &played() { return g_played; }
void clear() { g_played.clear(); }
void reset() {
  g_loaded.clear();
  g_played.clear();
}
}  // namespace SampleLog
