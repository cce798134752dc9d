// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cEvents.h"

#include <cstdio>

#include "platform/Draw.h"
#include "platform/cPads.h"
#include "platform/cVideo.h"
#include "platform/sdl2/cKeyCodes.h"

// SDL 2's events as the game's. Keys arrive as SDL 2 keycodes and leave as
// the SDL 1.2 key numbers config.cfg, the options and replays hold; SDL 1.2
// had no key repeat switched on, so repeats are dropped. The wheel was a
// pair of button events in SDL 1.2 and still is. Real controllers speak
// through SDL_GameController (their pad buttons are its buttons, their
// directions its left stick and D-pad, as hat 0); a joystick SDL has no
// controller mapping for, and a scripted one, through its raw events.
namespace {
// SDL 1.2's names of the keys that are not named by their own character.
struct sKeyName {
  int key;
  const char *name;
};
constexpr sKeyName kNames[] = {
    {8, "backspace"},     {9, "tab"},           {12, "clear"},
    {13, "return"},       {19, "pause"},        {27, "escape"},
    {32, "space"},        {127, "delete"},      {256, "[0]"},
    {257, "[1]"},         {258, "[2]"},         {259, "[3]"},
    {260, "[4]"},         {261, "[5]"},         {262, "[6]"},
    {263, "[7]"},         {264, "[8]"},         {265, "[9]"},
    {266, "[.]"},         {267, "[/]"},         {268, "[*]"},
    {269, "[-]"},         {270, "[+]"},         {271, "enter"},
    {272, "equals"},      {273, "up"},          {274, "down"},
    {275, "right"},       {276, "left"},        {277, "insert"},
    {278, "home"},        {279, "end"},         {280, "page up"},
    {281, "page down"},   {282, "f1"},          {283, "f2"},
    {284, "f3"},          {285, "f4"},          {286, "f5"},
    {287, "f6"},          {288, "f7"},          {289, "f8"},
    {290, "f9"},          {291, "f10"},         {292, "f11"},
    {293, "f12"},         {294, "f13"},         {295, "f14"},
    {296, "f15"},         {300, "numlock"},     {301, "caps lock"},
    {302, "scroll lock"}, {303, "right shift"}, {304, "left shift"},
    {305, "right ctrl"},  {306, "left ctrl"},   {307, "right alt"},
    {308, "left alt"},    {309, "right meta"},  {310, "left meta"},
    {311, "left super"},  {312, "right super"}, {313, "alt gr"},
    {314, "compose"},     {315, "help"},        {316, "print screen"},
    {317, "sys req"},     {318, "break"},       {319, "menu"},
    {320, "power"},       {321, "euro"},        {322, "undo"},
};
constexpr int kFirstWorld = 160;  // SDL 1.2's "world 0" .. "world 95"
constexpr int kLastWorld = 255;

// SDL 1.2 named every printable character by itself, apart from these.
bool unnamed(int key) { return key == '%' || (key >= 'A' && key <= 'Z') || key > '~'; }

// The modifier bits are the same; SDL 2 calls the meta keys GUI.
int gamemod(Uint16 mod) { return mod & 0x7FFF; }

// An event the next poll gives before SDL's queue: the wheel's release.
sInputEvent g_pending;
bool g_haspending = false;
// A pad's D-pad as a hat, per pad.
int g_hat[8] = {};

constexpr int kWheelUp = 4;  // SDL 1.2's wheel buttons
constexpr int kWheelDown = 5;

void mouse(int wx, int wy, sInputEvent &to) { cVideo::mapmouse(wx, wy, &to.x, &to.y); }

bool controllerbutton(const SDL_ControllerButtonEvent &e, bool down, sInputEvent &to) {
  const int pad = cPads::slot(e.which);
  if (pad < 0) return false;
  int bit = 0;
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      bit = sInputEvent::kHatUp;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      bit = sInputEvent::kHatDown;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      bit = sInputEvent::kHatLeft;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      bit = sInputEvent::kHatRight;
      break;
    default:
      to.type = down ? sInputEvent::kPadButtonDown : sInputEvent::kPadButtonUp;
      to.pad = pad;
      to.index = cPads::controllernumber(e.button);
      return to.index >= 0;
  }
  int &hat = g_hat[pad];
  hat = down ? (hat | bit) : (hat & ~bit);
  to.type = sInputEvent::kPadHat;
  to.pad = pad;
  to.value = hat;
  return true;
}

bool translate(const SDL_Event &event, sInputEvent &to) {
  to = sInputEvent{};
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat != 0) return false;
      to.type = event.type == SDL_KEYDOWN ? sInputEvent::kKeyDown : sInputEvent::kKeyUp;
      to.key = cKeyCodes::game(event.key.keysym.sym);
      to.mod = gamemod(event.key.keysym.mod);
      return true;
    case SDL_MOUSEMOTION:
      to.type = sInputEvent::kMouseMotion;
      mouse(event.motion.x, event.motion.y, to);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      to.type = event.type == SDL_MOUSEBUTTONDOWN ? sInputEvent::kMouseDown : sInputEvent::kMouseUp;
      to.index = event.button.button;
      mouse(event.button.x, event.button.y, to);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.y == 0) return false;
      int wx = 0, wy = 0;
      SDL_GetMouseState(&wx, &wy);
      to.type = sInputEvent::kMouseDown;
      to.index = event.wheel.y > 0 ? kWheelUp : kWheelDown;
      mouse(wx, wy, to);
      g_pending = to;
      g_pending.type = sInputEvent::kMouseUp;
      g_haspending = true;
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int pad = cPads::slot(event.caxis.which);
      if (pad < 0 || event.caxis.axis > SDL_CONTROLLER_AXIS_LEFTY) return false;
      to.type = sInputEvent::kPadAxis;
      to.pad = pad;
      to.index = event.caxis.axis;  // left stick x 0, y 1, as a joystick's first stick
      to.value = event.caxis.value;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return controllerbutton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN, to);
    case SDL_JOYAXISMOTION:
      if (cPads::iscontroller(event.jaxis.which)) return false;
      to.type = sInputEvent::kPadAxis;
      to.pad = cPads::slot(event.jaxis.which);
      to.index = event.jaxis.axis;
      to.value = event.jaxis.value;
      return to.pad >= 0;
    case SDL_JOYHATMOTION:
      if (cPads::iscontroller(event.jhat.which)) return false;
      to.type = sInputEvent::kPadHat;
      to.pad = cPads::slot(event.jhat.which);
      to.index = event.jhat.hat;
      to.value = event.jhat.value;
      return to.pad >= 0;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (cPads::iscontroller(event.jbutton.which)) return false;
      to.type =
          event.type == SDL_JOYBUTTONDOWN ? sInputEvent::kPadButtonDown : sInputEvent::kPadButtonUp;
      to.pad = cPads::slot(event.jbutton.which);
      to.index = event.jbutton.button;
      return to.pad >= 0;
    case SDL_CONTROLLERDEVICEADDED:
      to.type = sInputEvent::kPadAdded;
      to.pad = cPads::plugin(event.cdevice.which);
      return to.pad >= 0;
    // A pad SDL has no mapping for comes only as a joystick; a mapped one
    // comes both ways and is taken from its controller event above.
    case SDL_JOYDEVICEADDED:
      if (SDL_IsGameController(event.jdevice.which)) return false;
      to.type = sInputEvent::kPadAdded;
      to.pad = cPads::plugin(event.jdevice.which);
      return to.pad >= 0;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      // Whichever of the two comes first closes the pad; the other finds none.
      to.type = sInputEvent::kPadRemoved;
      to.pad = cPads::pullout(event.type == SDL_JOYDEVICEREMOVED ? event.jdevice.which
                                                                 : event.cdevice.which);
      if (to.pad >= 0) g_hat[to.pad] = 0;
      return to.pad >= 0;
    case SDL_QUIT:
      to.type = sInputEvent::kQuit;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          to.type = sInputEvent::kFocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          to.type = sInputEvent::kFocusLost;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          cVideo::exposed();
          return false;
        default:
          return false;
      }
    default:
      return false;
  }
}

SDL_Event native(const sInputEvent &from) {
  SDL_Event e{};
  switch (from.type) {
    case sInputEvent::kKeyDown:
    case sInputEvent::kKeyUp:
      e.type = from.type == sInputEvent::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = from.type == sInputEvent::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = cKeyCodes::sdl(from.key);
      e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
      e.key.keysym.mod = static_cast<Uint16>(from.mod);
      break;
    case sInputEvent::kMouseMotion:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = from.x;
      e.motion.y = from.y;
      break;
    case sInputEvent::kMouseDown:
    case sInputEvent::kMouseUp:
      e.type = from.type == sInputEvent::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(from.index);
      e.button.state = from.type == sInputEvent::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = from.x;
      e.button.y = from.y;
      break;
    // Pads as a raw joystick of that number, as one without a controller mapping speaks.
    case sInputEvent::kPadAxis:
      e.type = SDL_JOYAXISMOTION;
      e.jaxis.which = from.pad;
      e.jaxis.axis = static_cast<Uint8>(from.index);
      e.jaxis.value = static_cast<Sint16>(from.value);
      break;
    case sInputEvent::kPadHat:
      e.type = SDL_JOYHATMOTION;
      e.jhat.which = from.pad;
      e.jhat.hat = static_cast<Uint8>(from.index);
      e.jhat.value = static_cast<Uint8>(from.value);
      break;
    case sInputEvent::kPadButtonDown:
    case sInputEvent::kPadButtonUp:
      e.type = from.type == sInputEvent::kPadButtonDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.which = from.pad;
      e.jbutton.button = static_cast<Uint8>(from.index);
      e.jbutton.state = from.type == sInputEvent::kPadButtonDown ? SDL_PRESSED : SDL_RELEASED;
      break;
    case sInputEvent::kQuit:
      e.type = SDL_QUIT;
      break;
    case sInputEvent::kFocusGained:
    case sInputEvent::kFocusLost:
      e.type = SDL_WINDOWEVENT;
      e.window.event = from.type == sInputEvent::kFocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                              : SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    default:
      break;
  }
  return e;
}
}  // namespace

namespace {
// Whether the queue being drained, and the last one drained, held a focus loss.
bool g_unfocusing = false;
bool g_unfocused = false;
}  // namespace

bool cEvents::poll(sInputEvent &event) {
  if (g_haspending) {
    event = g_pending;
    g_haspending = false;
    return true;
  }
  SDL_Event polled;
  while (SDL_PollEvent(&polled)) {
    if (!translate(polled, event)) continue;
    if (event.type == sInputEvent::kFocusLost) g_unfocusing = true;
    return true;
  }
  g_unfocused = g_unfocusing;
  g_unfocusing = false;
  return false;
}

bool cEvents::focuslost() { return g_unfocused; }

bool cEvents::push(const sInputEvent &event) {
  SDL_Event e = native(event);
  if (e.type == 0) return false;
  return SDL_PushEvent(&e) == 1;
}

const char *cEvents::keyname(int key) {
  if (key < 0 || key >= kKeyLast) return "unknown key";
  for (const sKeyName &entry : kNames) {
    if (entry.key == key) return entry.name;
  }
  // Made once: callers keep several names at a time.
  static char world[kLastWorld - kFirstWorld + 1][sizeof "world 95"];
  static char single[128][2];
  if (key >= kFirstWorld && key <= kLastWorld) {
    char *name = world[key - kFirstWorld];
    if (name[0] == '\0') std::snprintf(name, sizeof world[0], "world %d", key - kFirstWorld);
    return name;
  }
  if (key <= ' ' || key > '~' || unnamed(key)) return "unknown key";
  char *name = single[key];
  name[0] = static_cast<char>(key);
  return name;
}
