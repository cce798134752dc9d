// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPlatform.h"

#include <SDL.h>

#include "platform/cVideo.h"

bool cPlatform::start() { return SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) >= 0; }

void cPlatform::startpads() { SDL_InitSubSystem(SDL_INIT_JOYSTICK); }

void cPlatform::stop() { SDL_Quit(); }

void cPlatform::setcaption(const char *text) { cVideo::settitle(text); }
