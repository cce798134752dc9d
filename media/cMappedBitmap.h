// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>

#include "platform/Draw.h"

// A bitmap file stored the way the picture is drawn: 16 bits a pixel in the
// frame's 5-6-5 layout, rows from the top (as the game's generator writes
// them). Such a file is mapped into memory and its surface made over the
// mapped rows: loading copies nothing, a picture takes memory only once it is
// drawn, and its pages are the file's own, which evict() lets go until the
// picture is drawn again.
//
// A file cut short under the running game (rewritten in place, truncated)
// would leave pages with nothing behind them, and reading those kills the
// process with SIGBUS. Such a page reads as black instead, and the picture
// says once that it failed, when it is let go or evicted.
class cMappedBitmap {
 public:
  cMappedBitmap() = default;
  ~cMappedBitmap();
  cMappedBitmap(const cMappedBitmap &) = delete;
  cMappedBitmap &operator=(const cMappedBitmap &) = delete;
  cMappedBitmap(cMappedBitmap &&other) noexcept;
  cMappedBitmap &operator=(cMappedBitmap &&other) noexcept;

  // The picture of `path` over the mapped file, owned here; null (nothing
  // mapped) for any other file, which then has to be read and converted.
  SDL_Surface *open(const std::string &path);
  // Frees the surface and unmaps the file.
  void close();
  // Gives the picture's pages back; the next drawing reads them again.
  void evict() const;
  SDL_Surface *surface() const { return picture; }
  // True once the file was found cut short under the picture.
  bool damaged() const;

 private:
  // Prints the failure line of a picture found damaged, once.
  void report() const;

  SDL_Surface *picture = nullptr;
  void *base = nullptr;
  size_t length = 0;
  int slot = -1;       // in the table of guarded mappings
  std::string source;  // for the failure line
  mutable bool reported = false;
};
