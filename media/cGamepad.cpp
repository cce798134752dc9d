// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cGamepad.h"

#include "platform/cPads.h"

namespace {
constexpr int kStickX = 0, kStickY = 1;  // axes of the first stick

// Event pad numbers index down and direction directly, so every path to those arrays from an event
// or a query passes this check first.
bool validpad(int pad) { return pad >= 0 && pad < cGamepad::kMaxPads; }
bool validcontrol(int control) { return control >= 0 && control < cGamepad::kNumControls; }
}  // namespace

cGamepad::cGamepad() : numopen(0), bpulled(false), down{}, direction{} {}

cGamepad::~cGamepad() { cPads::close(); }

int cGamepad::open() {
  numopen = cPads::open(kMaxPads);
  return numopen;
}

int cGamepad::count() const {
  int plugged = 0;
  for (int pad = 0; pad < kMaxPads; ++pad) plugged += cPads::plugged(pad) ? 1 : 0;
  return plugged;
}

bool cGamepad::plugged(int pad) const { return validpad(pad) && cPads::plugged(pad); }

const char *cGamepad::name(int pad) const { return validpad(pad) ? cPads::name(pad) : ""; }

std::string cGamepad::buttonname(int pad, int button) {
  // An unmapped joystick numbers its buttons as the device does.
  if (cPads::plugged(pad) && !cPads::mapped(pad)) return "BUTTON " + std::to_string(button);
  return cPads::buttonname(button);
}

// With kButton at 4, button 3 is control 7; the -1 for button 32 and up is dropped later by
// setcontrol.
int cGamepad::button(int button) {
  return button >= 0 && button < kMaxButtons ? kButton + button : -1;
}

void cGamepad::handle(const sInputEvent &event) {
  switch (event.type) {
    case sInputEvent::kPadAxis: {
      if (event.index != kStickX && event.index != kStickY) break;
      // Left/right and up/down are neighbours in the enum, so low + 1 is the opposite side. Both
      // sides are set on each event: a stick that jumps from -9000 to 9000 releases left before it
      // presses right, and exactly 8000 still counts as centred.
      const int low = event.index == kStickX ? kLeft : kUp;
      setdirection(event.pad, kFromStick, low, event.value < -kDeadZone);
      setdirection(event.pad, kFromStick, low + 1, event.value > kDeadZone);
      break;
    }
    case sInputEvent::kPadHat:
      if (event.index != 0) break;
      // A hat value carries all four directions at once, so each is set or cleared; a diagonal
      // holds two.
      setdirection(event.pad, kFromHat, kLeft, (event.value & sInputEvent::kHatLeft) != 0);
      setdirection(event.pad, kFromHat, kRight, (event.value & sInputEvent::kHatRight) != 0);
      setdirection(event.pad, kFromHat, kUp, (event.value & sInputEvent::kHatUp) != 0);
      setdirection(event.pad, kFromHat, kDown, (event.value & sInputEvent::kHatDown) != 0);
      break;
    case sInputEvent::kPadButtonDown:
    case sInputEvent::kPadButtonUp:
      setcontrol(event.pad, button(event.index), event.type == sInputEvent::kPadButtonDown);
      break;
    case sInputEvent::kPadRemoved:
      if (!validpad(event.pad)) break;
      bpulled = true;
      // The sources are cleared before the controls come up: a stale stick entry would press its
      // direction again at the next hat event, since setdirection combines both.
      for (int source = 0; source < kNumSources; ++source) {
        for (int dir = 0; dir < kButton; ++dir) direction[event.pad][source][dir] = false;
      }
      // Going through setcontrol queues a release for each control that was held, and nothing for
      // the rest.
      for (int control = 0; control < kNumControls; ++control)
        setcontrol(event.pad, control, false);
      break;
    default:
      break;
  }
}

void cGamepad::setdirection(int pad, int source, int dir, bool held) {
  if (!validpad(pad)) return;
  direction[pad][source][dir] = held;
  // With left held on both stick and hat, centring the stick leaves the control down and queues no
  // event.
  setcontrol(pad, dir, direction[pad][kFromStick][dir] || direction[pad][kFromHat][dir]);
}

// Only changes are events: a stick wobbling inside one side reports nothing.
void cGamepad::setcontrol(int pad, int control, bool held) {
  if (!validpad(pad) || !validcontrol(control) || down[pad][control] == held) return;
  down[pad][control] = held;
  events.push_back(sPadEvent{pad, control, held ? 1 : -1});
}

// The first match decides, so a press and release within one frame still answers 1.
int cGamepad::getevent(int pad, int control) const {
  for (const sPadEvent &event : events) {
    if (event.pad == pad && event.control == control) return event.pressed;
  }
  return 0;
}

std::vector<cGamepad::sPress> cGamepad::presses() const {
  std::vector<sPress> list;
  for (const sPadEvent &event : events) {
    if (event.pressed == 1) list.push_back(sPress{event.pad, event.control});
  }
  return list;
}

int cGamepad::presscount(int pad, int control) const {
  int count = 0;
  for (const sPadEvent &event : events) {
    count += event.pad == pad && event.control == control && event.pressed == 1 ? 1 : 0;
  }
  return count;
}

bool cGamepad::isdown(int pad, int control) const {
  return validpad(pad) && validcontrol(control) && down[pad][control];
}

static_assert(cGamepad::kNumControls <= 64, "sHeld's control bits hold them all");

cGamepad::sHeld cGamepad::held() const {
  // Two sources of four directions fill the eight bits exactly.
  static_assert(kNumSources * kButton <= 8, "sHeld's direction bits hold them all");
  sHeld state{};
  for (int pad = 0; pad < kMaxPads; ++pad) {
    for (int control = 0; control < kNumControls; ++control) {
      // The one must be 64 bits wide: button 28 is already control 32.
      if (down[pad][control]) state.controls[pad] |= std::uint64_t{1} << control;
    }
    for (int source = 0; source < kNumSources; ++source) {
      for (int dir = 0; dir < kButton; ++dir) {
        // Up on the hat is bit 1 * 4 + 2 = 6.
        if (direction[pad][source][dir]) state.directions[pad] |= 1u << (source * kButton + dir);
      }
    }
  }
  return state;
}

// Writes the arrays directly, bypassing setcontrol, so restored controls are held without counting
// as pressed. Controls are not recomputed from the directions; both must come from the same held()
// state.
void cGamepad::setheld(const sHeld &state) {
  for (int pad = 0; pad < kMaxPads; ++pad) {
    for (int control = 0; control < kNumControls; ++control)
      down[pad][control] = (state.controls[pad] >> control & 1) != 0;
    for (int source = 0; source < kNumSources; ++source) {
      for (int dir = 0; dir < kButton; ++dir)
        direction[pad][source][dir] = (state.directions[pad] >> (source * kButton + dir) & 1) != 0;
    }
  }
  // Events queued before the restore belong to the replaced state.
  events.clear();
}
