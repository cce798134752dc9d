// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

// One rectangle of an X server's root window, grabbed on demand and compared
// with a remembered picture of it. Without a window manager a program's
// window is drawn straight onto the root, so the rectangle is what the
// player sees there.
class RegionWatch {
 public:
  struct sRect {
    int x, y, w, h;
  };

  RegionWatch() = default;
  ~RegionWatch();
  RegionWatch(const RegionWatch &) = delete;
  RegionWatch &operator=(const RegionWatch &) = delete;

  // Connects to `display` (DISPLAY when empty); false with a message in error().
  bool open(const std::string &display);
  Display *connection() const { return display; }
  // The rectangle to watch from now on; false when it leaves the root.
  bool watch(const sRect &rect);
  // Grabs the rectangle as the picture later grabs are compared with.
  bool remember();
  // Grabs it again: true when it differs from the remembered picture.
  bool changed();
  const std::string &error() const { return message; }

 private:
  bool grab(std::vector<char> *into);

  Display *display = nullptr;
  Window root = 0;
  sRect region{0, 0, 0, 0};
  std::vector<char> remembered;
  std::vector<char> latest;
  std::string message;
};
