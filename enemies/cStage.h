// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "media/cSprite.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"

class cEnemyMan;

// One wave: reads a stage file, places its enemies and draws its background.
class cStage {
  VTX_SINGLETON(cStage)

 public:
  cStage() = default;
  ~cStage() = default;
  cStage(const cStage &) = delete;
  cStage &operator=(const cStage &) = delete;

  // Background number, then records of six integers (x, y, type, ignored,
  // power-up, alive flag). False when the file or its background is missing.
  bool load(const char *path, cEnemyMan *pEnemyMan);
  // Draws nothing without a loaded background.
  void render(SDL_Surface *screen);

 private:
  // Replaced by every load; a failed load leaves it without a picture.
  cSprite gfx_background;
};
