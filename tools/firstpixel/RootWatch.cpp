// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RootWatch.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdint>

// Every 8th pixel of every row: a menu or title frame is far larger than
// that, and the grab, not the scan, is what each poll costs.
constexpr int kSampleStepPx = 8;
constexpr unsigned long kColourMask = 0xFFFFFF;  // a 24-bit visual's red, green and blue

RootWatch::RootWatch()
    : display(nullptr),
      root(0),
      screen_w(0),
      screen_h(0),
      image(nullptr),
      shm{},
      useshm(false),
      damage(0),
      damageevent(0) {}

RootWatch::~RootWatch() {
  if (useshm) {
    releaseshm();
  } else if (image != nullptr) {
    XDestroyImage(image);
  }
  if (damage != 0) XDamageDestroy(display, damage);
  if (display != nullptr) XCloseDisplay(display);
}

void RootWatch::releaseshm() {
  XShmDetach(display, &shm);
  XDestroyImage(image);
  shmdt(shm.shmaddr);
  image = nullptr;
}

bool RootWatch::open(const std::string &name) {
  display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (display == nullptr) {
    message = "cannot open display " + name;
    return false;
  }
  const int screen = DefaultScreen(display);
  root = RootWindow(display, screen);
  screen_w = DisplayWidth(display, screen);
  screen_h = DisplayHeight(display, screen);
  int damageerror = 0;
  if (XDamageQueryExtension(display, &damageevent, &damageerror))
    damage = XDamageCreate(display, root, XDamageReportNonEmpty);
  if (!XShmQueryExtension(display)) return true;
  // A shared-memory grab is a copy inside the server: the polls then take
  // little of the server's time, which the watched program shares.
  image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                          ZPixmap, nullptr, &shm, screen_w, screen_h);
  if (image == nullptr) return true;
  shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                     IPC_CREAT | 0600);
  shm.shmaddr = image->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(display, &shm);
  XSync(display, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  useshm = true;
  return true;
}

bool RootWatch::grab() {
  if (useshm) return XShmGetImage(display, root, image, 0, 0, AllPlanes) != 0;
  if (image != nullptr) XDestroyImage(image);
  image = XGetImage(display, root, 0, 0, static_cast<unsigned>(screen_w),
                    static_cast<unsigned>(screen_h), AllPlanes, ZPixmap);
  return image != nullptr;
}

bool RootWatch::black() {
  if (!grab()) return true;
  const bool direct = image->bits_per_pixel == 32;  // a 24-bit root: read the words themselves
  for (int y = 0; y < screen_h; ++y) {
    const auto *row =
        reinterpret_cast<const std::uint32_t *>(image->data + y * image->bytes_per_line);
    for (int x = 0; x < screen_w; x += kSampleStepPx) {
      const unsigned long pixel = direct ? row[x] : XGetPixel(image, x, y);
      if ((pixel & kColourMask) != 0) return false;
    }
  }
  return true;
}

bool RootWatch::drawn(int wait_ms) {
  if (damage == 0) {
    usleep(static_cast<useconds_t>(wait_ms) * 1000);
    return true;
  }
  if (XPending(display) == 0) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (poll(&fd, 1, wait_ms) <= 0) return false;
  }
  bool any = false;
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    any = any || event.type == damageevent + XDamageNotify;
  }
  // Each report covers everything since the last subtraction: the next
  // drawing reports anew.
  if (any) XDamageSubtract(display, damage, None, None);
  return any;
}
