// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionWatch.h"

#include <X11/Xutil.h>

#include <cstring>

// Detects change on screen by copying the raw bytes of a root window rectangle and comparing them
// with an earlier copy. The calls build on each other: open makes the connection, watch sets the
// rectangle, remember stores the reference and changed compares a fresh grab with it. The object
// owns the connection, which ends here.
RegionWatch::~RegionWatch() {
  if (display != nullptr) XCloseDisplay(display);
}

bool RegionWatch::open(const std::string &name) {
  display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (display == nullptr) {
    message = "cannot open the X display";
    return false;
  }
  root = DefaultRootWindow(display);
  return true;
}

bool RegionWatch::watch(const sRect &rect) {
  const int screen = DefaultScreen(display);
  if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.w > DisplayWidth(display, screen) ||
      rect.y + rect.h > DisplayHeight(display, screen)) {
    message = "the region lies outside the root window";
    return false;
  }
  region = rect;
  // A picture of the old rectangle must not serve for the new one; until remember runs again, a
  // successful grab counts as changed.
  remembered.clear();
  return true;
}

bool RegionWatch::grab(std::vector<char> *into) {
  XImage *image = XGetImage(display, root, region.x, region.y, static_cast<unsigned>(region.w),
                            static_cast<unsigned>(region.h), AllPlanes, ZPixmap);
  if (image == nullptr) {
    message = "cannot read the root window";
    return false;
  }
  into->assign(image->data,
               image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return true;
}

bool RegionWatch::remember() { return grab(&remembered); }

bool RegionWatch::changed() {
  if (!grab(&latest)) return false;
  // Comparing sizes first keeps memcmp within both buffers.
  return latest.size() != remembered.size() ||
         std::memcmp(latest.data(), remembered.data(), latest.size()) != 0;
}
