// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeys.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

constexpr int kUsPerMs = 1000;

bool FakeKeys::available() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
}

unsigned FakeKeys::keycode(const std::string &name) const {
  const KeySym sym = XStringToKeysym(name.c_str());
  return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

void FakeKeys::send(unsigned code, bool down) const {
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XFlush(display);
}

void FakeKeys::tap(unsigned code, int hold_ms) const {
  send(code, true);
  usleep(static_cast<useconds_t>(hold_ms) * kUsPerMs);
  send(code, false);
}

void FakeKeys::pointto(int x, int y) const {
  // A program before may have taken the focus for its own window (SDL 2 does
  // without a window manager); once that window is gone the keys would go to
  // the root. Keys follow the pointer again.
  XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XFlush(display);
}
