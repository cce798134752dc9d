// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPlatform.h"

#include <SDL.h>

#include <string>

#include "platform/cDisplayLoss.h"
#include "platform/cPlayerDir.h"
#include "platform/cVideo.h"

namespace {
// The player's own controller mappings, in SDL's text format; SDL reads
// SDL_GAMECONTROLLERCONFIG itself.
constexpr const char *kMappingFile = "gamecontrollerdb.txt";
}  // namespace

bool cPlatform::start() {
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) return false;
  cDisplayLoss::watch();
  return true;
}

void cPlatform::startpads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) return;
  const std::string mappings = cPlayerDir::path(cPlayerDir::kConfig, kMappingFile);
  // A missing file is the usual case; a broken one leaves SDL's own mappings.
  if (!mappings.empty()) SDL_GameControllerAddMappingsFromFile(mappings.c_str());
}

void cPlatform::stop() {
  // SDL_Quit would close the window and the connection to a display that is gone.
  if (cDisplayLoss::happened()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
    return;
  }
  SDL_Quit();
}

void cPlatform::setcaption(const char *text) { cVideo::settitle(text); }
