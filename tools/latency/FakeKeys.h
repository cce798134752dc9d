// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <X11/Xlib.h>

#include <string>

// Key presses and pointer moves as if from the devices, through the XTEST extension: the X
// server delivers them to the focused window like real ones.
class FakeKeys {
 public:
  explicit FakeKeys(Display *connection) : display(connection) {}

  // False when the server has no XTEST.
  bool available() const;
  // The keycode of an X key name ("Left", "space", "Return"); 0 when unknown.
  unsigned keycode(const std::string &name) const;
  // Sends the key down or up and flushes at once, so it leaves now.
  void send(unsigned code, bool down) const;
  // Moves the pointer to (x, y) on the root: without a window manager the
  // keys go to the window under it.
  void pointto(int x, int y) const;
  // Down, then up after `hold_ms`.
  void tap(unsigned code, int hold_ms) const;

 private:
  Display *display;
};
