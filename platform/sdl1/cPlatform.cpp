// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPlatform.h"

#include <SDL.h>

#include "platform/cDisplayLoss.h"
#include "platform/cVideo.h"

bool cPlatform::start() {
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) return false;
  cDisplayLoss::watch();
  return true;
}

void cPlatform::startpads() { SDL_InitSubSystem(SDL_INIT_JOYSTICK); }

void cPlatform::stop() {
  // SDL_Quit would close the window and the connection to a display that is gone.
  if (cDisplayLoss::happened()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK);
    return;
  }
  SDL_Quit();
}

void cPlatform::setcaption(const char *text) { cVideo::settitle(text); }
