// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/Input.h"

#include "platform/cEvents.h"

namespace {
// Turns each simulated action into one event on the game's queue through cEvents::push. Three
// helpers fill the fields that keys, mouse and pads need, and the public functions choose the
// event type. Nothing is handled here: an event waits until something polls, and a press needs its
// own release call.
void push(sInputEvent::eType type, int key = 0, int mod = 0) {
  sInputEvent e;
  e.type = type;
  e.key = key;
  e.mod = mod;
  cEvents::push(e);
}

void pushMouse(sInputEvent::eType type, int x, int y, int button) {
  sInputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.index = button;
  cEvents::push(e);
}

void pushPad(sInputEvent::eType type, int pad, int index, int value) {
  sInputEvent e;
  e.type = type;
  e.pad = pad;
  e.index = index;
  e.value = value;
  cEvents::push(e);
}
}  // namespace

namespace Input {
void keyDown(int key, int mod) { push(sInputEvent::kKeyDown, key, mod); }
void keyUp(int key) { push(sInputEvent::kKeyUp, key); }
void mouseMove(int x, int y) { pushMouse(sInputEvent::kMouseMotion, x, y, 0); }
void mouseDown(int x, int y, int button) { pushMouse(sInputEvent::kMouseDown, x, y, button); }
void mouseUp(int x, int y, int button) { pushMouse(sInputEvent::kMouseUp, x, y, button); }
void padAxis(int pad, int axis, int value) { pushPad(sInputEvent::kPadAxis, pad, axis, value); }
// The index is fixed at 0, the one hat simulated; letting go is another call with the centred
// value.
void padHat(int pad, int value) { pushPad(sInputEvent::kPadHat, pad, 0, value); }
void padButton(int pad, int button, bool down) {
  pushPad(down ? sInputEvent::kPadButtonDown : sInputEvent::kPadButtonUp, pad, button, 0);
}
void quit() { push(sInputEvent::kQuit); }
void focus(bool gained) { push(gained ? sInputEvent::kFocusGained : sInputEvent::kFocusLost); }

void flush() {
  sInputEvent e;
  // Polling takes events off the queue, so the empty body discards them until none is left.
  while (cEvents::poll(e)) {
  }
}
}  // namespace Input
