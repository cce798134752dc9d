#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <string>

// Watches an X server's root window for the first pixel that is not black.
// A program's window shows on the root of a server without a window manager,
// so its first drawn frame is the first non-black pixel there.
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
  std::string message;
};
