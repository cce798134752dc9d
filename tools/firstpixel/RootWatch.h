// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <string>

// Watches an X server's root window for the first pixel that is not black.
// A program's window shows on the root of a server without a window manager,
// so its first drawn frame is the first non-black pixel there. The root is
// grabbed only when the server reports drawing on it (DAMAGE): a grab of the
// whole root keeps the server busy for most of a millisecond, during which
// the watched program's own requests wait.
class RootWatch {
 public:
  RootWatch();
  ~RootWatch();
  RootWatch(const RootWatch &) = delete;
  RootWatch &operator=(const RootWatch &) = delete;

  // Connects to `display` (DISPLAY when empty); false with a message in error().
  bool open(const std::string &display);
  // True while every sampled pixel of the root is black.
  bool black();
  // Waits up to `wait_ms` for drawing on the root since the last call; true
  // when there was some (always, after the wait, on a server without DAMAGE).
  bool drawn(int wait_ms);
  const std::string &error() const { return message; }
  int width() const { return screen_w; }
  int height() const { return screen_h; }

 private:
  bool grab();
  void releaseshm();

  Display *display;
  Window root;
  int screen_w, screen_h;
  XImage *image;  // the shared-memory image, or the last plain XGetImage
  XShmSegmentInfo shm;
  bool useshm;
  Damage damage;
  int damageevent;  // the DAMAGE extension's first event code
  std::string message;
};
