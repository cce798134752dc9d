/*
 * Turns SDL joystick events into a held state per pad and control, plus a list of presses and
 * releases. handle sorts each event into directions or buttons; both end in setcontrol, which
 * alone changes a single control and records the change. getevent reads that list, while isdown
 * reads the lasting state. held and setheld copy the whole state out and back in without producing
 * events.
 */
#include "media/cGamepad.h"

namespace {
constexpr Uint8 kStickX = 0, kStickY = 1;  // axes of the first stick

bool validpad(int pad) { return pad >= 0 && pad < cGamepad::kMaxPads; }
bool validcontrol(int control) { return control >= 0 && control < cGamepad::kNumControls; }
}  // namespace

cGamepad::cGamepad() : joystick{}, numopen(0), down{}, direction{} {}

cGamepad::~cGamepad() {
  // SDL_Quit closes what is still open; after it the handles are gone.
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  for (SDL_Joystick *&pad : joystick) {
    if (pad != nullptr) SDL_JoystickClose(pad);
    pad = nullptr;
  }
}

int cGamepad::open() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return 0;
  const int plugged = SDL_NumJoysticks();
  numopen = 0;
  for (int i = 0; i < plugged && i < kMaxPads; ++i) {
    // A pad that is already open keeps its handle, so a repeated call opens only what is new,
    // while numopen is counted afresh.
    if (joystick[i] == nullptr) joystick[i] = SDL_JoystickOpen(i);
    if (joystick[i] != nullptr) ++numopen;
  }
  if (numopen > 0) SDL_JoystickEventState(SDL_ENABLE);
  return numopen;
}

bool cGamepad::plugged(int pad) const { return validpad(pad) && joystick[pad] != nullptr; }

const char *cGamepad::name(int pad) const {
  if (!plugged(pad)) return "";
  const char *text = SDL_JoystickName(pad);
  return text != nullptr ? text : "";
}

// Buttons are numbered after the directions, so button 0 is control kButton. The -1 for a button
// out of range is turned away later by validcontrol.
int cGamepad::button(int button) {
  return button >= 0 && button < kMaxButtons ? kButton + button : -1;
}

void cGamepad::handle(const SDL_Event &event) {
  switch (event.type) {
    case SDL_JOYAXISMOTION: {
      const SDL_JoyAxisEvent &axis = event.jaxis;
      if (axis.axis != kStickX && axis.axis != kStickY) break;
      const int low = axis.axis == kStickX ? kLeft : kUp;
      // Both sides are set on every event, so a stick thrown from left straight to right releases
      // left before it presses right. A value of exactly kDeadZone, either way, still counts as
      // centred.
      setdirection(axis.which, kFromStick, low, axis.value < -kDeadZone);
      setdirection(axis.which, kFromStick, low + 1, axis.value > kDeadZone);
      break;
    }
    case SDL_JOYHATMOTION: {
      const SDL_JoyHatEvent &hat = event.jhat;
      if (hat.hat != 0) break;
      // A hat reports its full position each time, so a diagonal such as left and up holds two
      // directions at once.
      setdirection(hat.which, kFromHat, kLeft, (hat.value & SDL_HAT_LEFT) != 0);
      setdirection(hat.which, kFromHat, kRight, (hat.value & SDL_HAT_RIGHT) != 0);
      setdirection(hat.which, kFromHat, kUp, (hat.value & SDL_HAT_UP) != 0);
      setdirection(hat.which, kFromHat, kDown, (hat.value & SDL_HAT_DOWN) != 0);
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      setcontrol(event.jbutton.which, button(event.jbutton.button),
                 event.type == SDL_JOYBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Stick and hat share one control per direction: with both held left, letting go of the hat leaves
// left down until the stick is centred too.
void cGamepad::setdirection(int pad, int source, int dir, bool held) {
  if (!validpad(pad)) return;
  direction[pad][source][dir] = held;
  setcontrol(pad, dir, direction[pad][kFromStick][dir] || direction[pad][kFromHat][dir]);
}

// Only changes are events: a stick wobbling inside one side reports nothing.
void cGamepad::setcontrol(int pad, int control, bool held) {
  if (!validpad(pad) || !validcontrol(control) || down[pad][control] == held) return;
  down[pad][control] = held;
  events.push_back(sPadEvent{pad, control, held ? 1 : -1});
}

// The first match wins: if a press and its release are both in the list, this answers 1 although
// isdown is already false.
int cGamepad::getevent(int pad, int control) const {
  for (const sPadEvent &event : events) {
    if (event.pad == pad && event.control == control) return event.pressed;
  }
  return 0;
}

bool cGamepad::isdown(int pad, int control) const {
  return validpad(pad) && validcontrol(control) && down[pad][control];
}

static_assert(cGamepad::kNumControls <= 64, "sHeld's control bits hold them all");

// The directions are saved by source as well as the controls; without them, the first release
// after setheld could not tell whether the other source still holds.
cGamepad::sHeld cGamepad::held() const {
  static_assert(kNumSources * kButton <= 8, "sHeld's direction bits hold them all");
  sHeld state{};
  for (int pad = 0; pad < kMaxPads; ++pad) {
    for (int control = 0; control < kNumControls; ++control) {
      // The 64-bit one is needed because a plain int could not be shifted to control 32 and
      // beyond.
      if (down[pad][control]) state.controls[pad] |= Uint64{1} << control;
    }
    for (int source = 0; source < kNumSources; ++source) {
      for (int dir = 0; dir < kButton; ++dir) {
        // Each source takes kButton bits in a row, so direction 0 of source 1 is bit kButton.
        if (direction[pad][source][dir]) state.directions[pad] |= 1u << (source * kButton + dir);
      }
    }
  }
  return state;
}

// The arrays are written directly, not through setcontrol, so restored controls do not show up as
// fresh presses; pending events belong to the replaced state and are dropped.
void cGamepad::setheld(const sHeld &state) {
  for (int pad = 0; pad < kMaxPads; ++pad) {
    for (int control = 0; control < kNumControls; ++control)
      down[pad][control] = (state.controls[pad] >> control & 1) != 0;
    for (int source = 0; source < kNumSources; ++source) {
      for (int dir = 0; dir < kButton; ++dir)
        direction[pad][source][dir] = (state.directions[pad] >> (source * kButton + dir) & 1) != 0;
    }
  }
  events.clear();
}
