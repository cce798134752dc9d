// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPads.h"

#include <SDL.h>

#include <cstdio>

namespace {
constexpr int kMostPads = 8;
SDL_Joystick *g_pad[kMostPads] = {};

bool valid(int pad) { return pad >= 0 && pad < kMostPads; }
}  // namespace

const int cPads::kButtonA = 0;
const int cPads::kButtonB = 1;
const int cPads::kButtonStart = 7;

// SDL 1.2 has no controller mapping: its buttons come as the device numbers them.
int cPads::controllernumber(int button) { return button; }

const char *cPads::buttonname(int button) {
  static char names[32][16];
  if (button < 0 || button >= 32) return "?";
  std::snprintf(names[button], sizeof names[button], "BUTTON %d", button);
  return names[button];
}

// SDL 1.2 knows no controller mapping: a joystick's buttons are its numbers.
bool cPads::mapped(int) { return false; }

// SDL 1.2 has no plugging events: pads are the devices there at start-up,
// pad n being SDL's device n.
int cPads::open(int max) {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
  const int plugged = SDL_NumJoysticks();
  int opened = 0;
  for (int i = 0; i < plugged && i < max && i < kMostPads; ++i) {
    if (g_pad[i] == nullptr) g_pad[i] = SDL_JoystickOpen(i);
    if (g_pad[i] != nullptr) ++opened;
  }
  if (opened > 0) SDL_JoystickEventState(SDL_ENABLE);
  return opened;
}

void cPads::close() {
  // SDL_Quit closes what is still open; after it the handles are gone.
  const bool running = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
  for (SDL_Joystick *&pad : g_pad) {
    if (running && pad != nullptr) SDL_JoystickClose(pad);
    pad = nullptr;
  }
}

bool cPads::plugged(int pad) { return valid(pad) && g_pad[pad] != nullptr; }

const char *cPads::name(int pad) {
  if (!plugged(pad)) return "";
  const char *text = SDL_JoystickName(pad);
  return text != nullptr ? text : "";
}

int cPads::plugin(int) { return -1; }
int cPads::pullout(int) { return -1; }
int cPads::slot(int instance) { return instance; }
bool cPads::iscontroller(int) { return false; }
