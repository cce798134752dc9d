#include "RootWatch.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>

// Every 8th pixel of every row: a menu or title frame is far larger than
// that, and the grab, not the scan, is what each poll costs.
constexpr int kSampleStepPx = 8;
constexpr unsigned long kColourMask = 0xFFFFFF;  // a 24-bit visual's red, green and blue

RootWatch::RootWatch()
    : display(nullptr), root(0), screen_w(0), screen_h(0), image(nullptr), shm{}, useshm(false) {}

RootWatch::~RootWatch() {
  if (useshm) {
    releaseshm();
  } else if (image != nullptr) {
    XDestroyImage(image);
  }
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
