// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/XSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {
// Runs a private Xvfb server and plays the person at it. The XSession constructor forks the server
// and learns its display number through a pipe; after that, input, window lookup and screenshots
// each start a separate program aimed at that display and wait for it in run(), so they happen in
// the order of the calls. closewindow() talks to the server through Xlib instead. display_ stays
// empty when no number arrived, so check ok() before using a session.
constexpr int kServerStartMs = 20000;
constexpr int kButtonHoldMs = 100;  // five frames of the game's 20 ms
constexpr int kSettleMs = 60;       // between moving and pressing, and after letting go
constexpr int kKeyGapMs = 80;
constexpr int kPollMs = 100;

// The pointers lead into the strings of `v`, which must stay alive and unchanged until exec has
// read them. The closing null ends the list for execvp().
std::vector<char *> cstrings(std::vector<std::string> &v) {
  std::vector<char *> out;
  for (std::string &s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}
}  // namespace

void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// `out` receives what was read even when the program failed, so go by the return value: true only
// for a normal exit with status 0. A failed exec ends the child with status 127 and so gives
// false.
bool run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
         std::string *out) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return false;
  std::vector<std::string> args = argv;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], STDOUT_FILENO);
    close(pipefd[0]);
    close(pipefd[1]);
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> a = cstrings(args);
    execvp(a[0], a.data());
    _exit(127);
  }
  // While the parent held a write end, read() would never report the end of the output.
  close(pipefd[1]);
  std::string data;
  char buf[65536];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting comes after reading: a child with more output than the pipe holds would block in
  // write() and never exit.
  waitpid(pid, &status, 0);
  if (out != nullptr) *out = std::move(data);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

XSession::XSession(const std::string &screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  server_ = fork();
  if (server_ == 0) {
    // -noreset: like a desktop, where other clients stay connected, the
    // server does not start over each time its last client leaves.
    dup2(fds[1], 3);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0",
           screen.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  // With this end closed, a server that dies early ends the loop at once with a read of 0 bytes
  // instead of a full timeout.
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  std::string number;
  // The timeout starts again for each byte. The number ends with a newline, so "99" and a newline
  // make the display ":99".
  while (poll(&p, 1, kServerStartMs) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XSession::~XSession() {
  // A pid of -1 must not reach kill(), where it means every process the caller may signal.
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

void XSession::killserver() {
  if (server_ <= 0) return;
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
  // Keeps the destructor from signalling a pid that has been reaped and may belong to another
  // process by then.
  server_ = -1;
}

void XSession::xdotool(const std::vector<std::string> &args) const {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  run(argv, {"DISPLAY=" + display_}, nullptr);
}

void XSession::keydown(const std::string &key) { xdotool({"keydown", key}); }
void XSession::keyup(const std::string &key) { xdotool({"keyup", key}); }

void XSession::press(const std::string &key, int ms) {
  keydown(key);
  sleepms(ms);
  keyup(key);
  sleepms(kKeyGapMs);
}

void XSession::type(const std::string &letters) {
  for (char c : letters) press(std::string(1, c), kKeyGapMs);
}

void XSession::move(int x, int y) {
  xdotool({"mousemove", std::to_string(x), std::to_string(y)});
  mousex_ = x;
  mousey_ = y;
}

void XSession::click(int x, int y) {
  move(x, y);
  sleepms(kSettleMs);
  xdotool({"mousedown", "1"});
  sleepms(kButtonHoldMs);
  xdotool({"mouseup", "1"});
  sleepms(kSettleMs);
}

Picture XSession::screenshot() const {
  std::string ppm;
  if (!run({"import", "-display", display_, "-window", "root", "-depth", "8", "ppm:-"}, {}, &ppm)) {
    return Picture();
  }
  return Picture::parseppm(ppm);
}

namespace {
// Depth first, a window before its children, since a window manager may have put the wanted window
// inside a frame of its own. Returns 0 when no title matches.
Window findtitled(Display *display, Window window, const std::string &title) {
  char *name = nullptr;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    const bool hit = std::strstr(name, title.c_str()) != nullptr;
    XFree(name);
    if (hit) return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = findtitled(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}
}  // namespace

bool XSession::closewindow(const std::string &title) const {
  Display *display = XOpenDisplay(display_.c_str());
  if (display == nullptr) return false;
  const Window window = findtitled(display, DefaultRootWindow(display), title);
  if (window != 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the message goes to the client that created the window. True from
    // closewindow() therefore means asked, not closed.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return window != 0;
}

Seen waitfor(const XSession &x, const std::function<bool(const Picture &)> &condition,
             std::chrono::milliseconds timeout) {
  Seen seen;
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The time is tested last, so even a zero timeout gets one screenshot. An empty picture from a
  // failed screenshot never reaches `condition`.
  do {
    seen.last = x.screenshot();
    if (!seen.last.empty() && condition(seen.last)) {
      seen.held = true;
      return seen;
    }
    sleepms(kPollMs);
  } while (std::chrono::steady_clock::now() < end);
  return seen;
}

bool XSession::window(const std::string &name, Place *place) const {
  std::string out;
  if (!run({"xdotool", "search", "--name", name, "getwindowgeometry"}, {"DISPLAY=" + display_},
           &out))
    return false;
  const size_t at = out.find("Position: ");
  const size_t size = out.find("Geometry: ");
  if (at == std::string::npos || size == std::string::npos) return false;
  return std::sscanf(out.c_str() + at, "Position: %d,%d", &place->x, &place->y) == 2 &&
         std::sscanf(out.c_str() + size, "Geometry: %dx%d", &place->w, &place->h) == 2;
}
