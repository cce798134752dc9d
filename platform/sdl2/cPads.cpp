// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPads.h"

#include <SDL.h>

#include <cstdio>

// Pads through SDL_GameController where SDL has a mapping for them (its
// built-in database, SDL_GAMECONTROLLERCONFIG, and gamecontrollerdb.txt in
// the player's config folder, read by cPlatform::startpads), as plain
// joysticks where it has none. Pad numbers are given as pads arrive and
// free again when they leave.
namespace {
constexpr int kMostPads = 8;
struct sPad {
  SDL_GameController *controller = nullptr;
  SDL_Joystick *joystick = nullptr;  // the controller's own, or a plain one
  SDL_JoystickID instance = -1;
};
sPad g_pad[kMostPads];
int g_max = kMostPads;

bool valid(int pad) { return pad >= 0 && pad < kMostPads; }

int freeslot() {
  for (int i = 0; i < g_max && i < kMostPads; ++i) {
    if (g_pad[i].joystick == nullptr) return i;
  }
  return -1;
}

int find(SDL_JoystickID instance) {
  for (int i = 0; i < kMostPads; ++i) {
    if (g_pad[i].joystick != nullptr && g_pad[i].instance == instance) return i;
  }
  return -1;
}
}  // namespace

// A mapped pad's buttons go by the numbers the common Linux pad layout gives
// them as a plain joystick (A 0, B 1, X 2, Y 3, LB 4, RB 5, BACK 6, START 7,
// GUIDE 8, LS 9, RS 10), the numbers P1_JOY_* held on SDL 1.2: one
// config.cfg and one set of replays for both builds, as with the keys.
const int cPads::kButtonA = 0;
const int cPads::kButtonB = 1;
const int cPads::kButtonStart = 7;

namespace {
// The names players read on the pads themselves, by those numbers: not SDL's
// own strings, which are config words such as "leftshoulder".
const char *const kButtonNames[] = {
    "A",  "B",  "X",     "Y",        "LB",       "RB",       "BACK",     "START",    "GUIDE",
    "LS", "RS", "SHARE", "PADDLE 1", "PADDLE 2", "PADDLE 3", "PADDLE 4", "TOUCHPAD",
};
constexpr int kNamedButtons = static_cast<int>(sizeof kButtonNames / sizeof *kButtonNames);

// Every SDL_GameControllerButton but the D-pad's four, which come as hat 0.
constexpr int kDpad = -1;
const int kNumberOf[] = {
    0,     1,     2,     3,     6,  8,  7, 9, 10, 4, 5,  // A B X Y BACK GUIDE START LS RS LB RB
    kDpad, kDpad, kDpad, kDpad,                          // up down left right
    11,    12,    13,    14,    15, 16,                  // SHARE, PADDLE 1-4, TOUCHPAD
};
static_assert(sizeof kNumberOf / sizeof *kNumberOf == SDL_CONTROLLER_BUTTON_MAX,
              "a number for every controller button");
static_assert(SDL_CONTROLLER_BUTTON_START == 6 && SDL_CONTROLLER_BUTTON_LEFTSHOULDER == 9 &&
                  SDL_CONTROLLER_BUTTON_TOUCHPAD == 20,
              "the numbers follow SDL's order");
}  // namespace

int cPads::controllernumber(int button) {
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return -1;
  return kNumberOf[button];
}

const char *cPads::buttonname(int button) {
  static char numbered[32][16];
  if (button >= 0 && button < kNamedButtons) return kButtonNames[button];
  if (button < 0 || button >= 32) return "?";
  std::snprintf(numbered[button], sizeof numbered[button], "BUTTON %d", button);
  return numbered[button];
}

bool cPads::mapped(int pad) { return valid(pad) && g_pad[pad].controller != nullptr; }

int cPads::open(int max) {
  g_max = max;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return 0;
  const int plugged = SDL_NumJoysticks();
  for (int i = 0; i < plugged; ++i) plugin(i);
  int opened = 0;
  for (const sPad &pad : g_pad) opened += pad.joystick != nullptr ? 1 : 0;
  return opened;
}

int cPads::plugin(int device) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return -1;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
  if (find(instance) >= 0) return find(instance);  // open() met it first
  const int pad = freeslot();
  if (pad < 0) return -1;
  sPad &slot = g_pad[pad];
  if (SDL_IsGameController(device)) {
    slot.controller = SDL_GameControllerOpen(device);
    slot.joystick =
        slot.controller != nullptr ? SDL_GameControllerGetJoystick(slot.controller) : nullptr;
  } else {
    slot.joystick = SDL_JoystickOpen(device);
  }
  if (slot.joystick == nullptr) {
    slot = sPad{};
    return -1;
  }
  slot.instance = SDL_JoystickInstanceID(slot.joystick);
  return pad;
}

int cPads::pullout(int instance) {
  const int pad = find(instance);
  if (pad < 0) return -1;
  sPad &slot = g_pad[pad];
  if (slot.controller != nullptr) {
    SDL_GameControllerClose(slot.controller);
  } else {
    SDL_JoystickClose(slot.joystick);
  }
  slot = sPad{};
  return pad;
}

void cPads::close() {
  const bool running = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  for (sPad &pad : g_pad) {
    if (running && pad.joystick != nullptr) pullout(pad.instance);
    pad = sPad{};
  }
}

bool cPads::plugged(int pad) { return valid(pad) && g_pad[pad].joystick != nullptr; }

const char *cPads::name(int pad) {
  if (!plugged(pad)) return "";
  const char *text = g_pad[pad].controller != nullptr
                         ? SDL_GameControllerName(g_pad[pad].controller)
                         : SDL_JoystickName(g_pad[pad].joystick);
  return text != nullptr ? text : "";
}

int cPads::slot(int instance) {
  const int pad = find(instance);
  if (pad >= 0) return pad;
  return instance >= 0 && instance < kMostPads && g_pad[instance].joystick == nullptr ? instance
                                                                                      : -1;
}

bool cPads::iscontroller(int instance) {
  const int pad = find(instance);
  return pad >= 0 && g_pad[pad].controller != nullptr;
}
