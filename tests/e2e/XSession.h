// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/Picture.h"

// A real X server (Xvfb, one screen, by default 640x480 24-bit, the size of
// the game's picture) with a person at it: keys and buttons through xdotool, held for
// several frames and released in later ones, screenshots through
// ImageMagick's import.
class XSession {
 public:
  // `screen` as Xvfb's -screen takes it: WIDTHxHEIGHTxDEPTH.
  explicit XSession(const std::string &screen = "640x480x24");
  ~XSession();
  XSession(const XSession &) = delete;
  XSession &operator=(const XSession &) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string &display() const { return display_; }

  // Key names as X knows them ("space", "Escape", "Control_R", "a").
  void keydown(const std::string &key);
  void keyup(const std::string &key);
  // Down, held for `ms`, up.
  void press(const std::string &key, int ms = 120);
  void type(const std::string &letters);
  void move(int x, int y);
  int mousex() const { return mousex_; }
  int mousey() const { return mousey_; }
  // Moves there, then presses and releases the left button in separate frames.
  void click(int x, int y);

  // Kills the X server at once, as a crash or the end of a session does;
  // every client loses its connection.
  void killserver();

  Picture screenshot() const;
  // Where the window titled `name` lies on the screen; false when there is none.
  struct Place {
    int x = 0, y = 0, w = 0, h = 0;
  };
  bool window(const std::string &name, Place *place) const;

  // Asks the top-level window whose title contains `title` to close, as a
  // window manager's close button does (WM_DELETE_WINDOW); false when no such
  // window exists. xdotool of Debian 12 can only kill the client.
  bool closewindow(const std::string &title) const;

 private:
  void xdotool(const std::vector<std::string> &args) const;

  pid_t server_ = -1;
  std::string display_;
  int mousex_ = 0;
  int mousey_ = 0;
};

// Polls `condition` on fresh screenshots until it holds or `timeout` passes;
// returns the last screenshot taken and whether the condition held.
struct Seen {
  bool held = false;
  Picture last;
};
Seen waitfor(const XSession &x, const std::function<bool(const Picture &)> &condition,
             std::chrono::milliseconds timeout);

void sleepms(int ms);

// Runs a program to its end; its standard output, or nothing when it failed.
bool run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
         std::string *out);
