// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the real game (LD_PRELOAD) so a test can drive it headless:
// input events are fed from a script by frame number, and the main thread
// runs on a fake clock that only its sleeps advance, so frames take no wall
// time and every run sees the same times. Plain static arrays only: nothing
// here goes through the game's allocation tracker.
//
//   VTX_SCRIPT            items "F:key:KEY", "F:move:X,Y", "F:click:X,Y" (KEY a
//                         game's key number); frame F is the input polled after
//                         the F-th frame was presented; a key or
//                         button goes down at F and up at F+1
//   VTX_SCRIPT_MAXFRAMES  the game must have ended by then (default 3000); past
//                         it the run ends with status 86 as a hang
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if SDL_MAJOR_VERSION >= 2
#include "platform/sdl2/cKeyCodes.h"
#endif

namespace {
constexpr int kHangStatus = 86;
constexpr int kBadScriptStatus = 87;
constexpr long kDefaultMaxFrames = 3000;
constexpr int kMaxEvents = 8192;

struct Scheduled {
  long frame;
  SDL_Event event;
};

pthread_t mainthread;
Scheduled events[kMaxEvents];  // sorted by frame, stable
int numevents = 0;
int nextevent = 0;
long frames = 0;
long maxframes = kDefaultMaxFrames;
Uint32 faketicks = 0;

template <typename F>
F real(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool onmain() { return pthread_equal(pthread_self(), mainthread) != 0; }

[[noreturn]] void badscript(const char *item) {
  std::fprintf(stderr, "script: cannot use item \"%s\"\n", item);
  std::_Exit(kBadScriptStatus);
}

void schedule(long frame, const SDL_Event &event, const char *item) {
  if (numevents == kMaxEvents) badscript(item);
  int at = numevents;
  while (at > 0 && events[at - 1].frame > frame) {
    events[at] = events[at - 1];
    --at;
  }
  events[at] = Scheduled{frame, event};
  ++numevents;
}

// `key` is the game's key number, SDL 1.2's.
SDL_Event keyevent(Uint32 type, int key) {
  SDL_Event e{};
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
#if SDL_MAJOR_VERSION >= 2
  e.key.keysym.sym = cKeyCodes::sdl(key);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
#else
  e.key.keysym.sym = static_cast<SDLKey>(key);
#endif
  return e;
}

SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  return e;
}

SDL_Event button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.button.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  return e;
}

void parseitem(const char *item) {
  long frame = 0;
  char what[16] = {};
  int a = 0, b = 0;
  const int got = std::sscanf(item, "%ld:%15[a-z]:%d,%d", &frame, what, &a, &b);
  if (got >= 3 && std::strcmp(what, "key") == 0) {
    schedule(frame, keyevent(SDL_KEYDOWN, a), item);
    schedule(frame + 1, keyevent(SDL_KEYUP, a), item);
  } else if (got == 4 && std::strcmp(what, "move") == 0) {
    schedule(frame, motion(a, b), item);
  } else if (got == 4 && std::strcmp(what, "click") == 0) {
    schedule(frame, motion(a, b), item);
    schedule(frame, button(SDL_MOUSEBUTTONDOWN, a, b), item);
    schedule(frame + 1, button(SDL_MOUSEBUTTONUP, a, b), item);
  } else {
    badscript(item);
  }
}

__attribute__((constructor)) void setup() {
  mainthread = pthread_self();
  if (const char *limit = std::getenv("VTX_SCRIPT_MAXFRAMES")) maxframes = std::atol(limit);
  const char *script = std::getenv("VTX_SCRIPT");
  if (script == nullptr) return;
  static char item[64];
  while (*script != '\0') {
    script += std::strspn(script, " \t\n");
    const size_t len = std::strcspn(script, " \t\n");
    if (len == 0) break;
    if (len >= sizeof item) badscript(script);
    std::memcpy(item, script, len);
    item[len] = '\0';
    parseitem(item);
    script += len;
  }
}
}  // namespace

extern "C" {

// A frame's input is one run of polls until the queue is empty: the first
// poll after an empty answer begins the next frame (the game polls once per
// frame, after presenting it).
int SDL_PollEvent(SDL_Event *event) {
  static auto next = real<int (*)(SDL_Event *)>("SDL_PollEvent");
  static bool drained = true;
  if (!onmain()) return next(event);
  if (drained && ++frames > maxframes) {
    std::fprintf(stderr, "script: the game still runs after %ld frames\n", maxframes);
    std::fflush(stdout);
    std::_Exit(kHangStatus);
  }
  drained = false;
  if (nextevent < numevents && events[nextevent].frame <= frames) {
    if (event != nullptr) *event = events[nextevent++].event;
    return 1;
  }
  const int got = next(event);
  drained = got == 0;
  return got;
}

// The game's clock stands on CLOCK_MONOTONIC (platform/MonotonicClock.cpp):
// the main thread's readings of it are the fake clock, its sleeps advance it.
int clock_gettime(clockid_t clock, struct timespec *tp) {
  static auto next = real<int (*)(clockid_t, struct timespec *)>("clock_gettime");
  if (clock != CLOCK_MONOTONIC || !onmain()) return next(clock, tp);
  tp->tv_sec = faketicks / 1000;
  tp->tv_nsec = static_cast<long>(faketicks % 1000) * 1000000L;
  return 0;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec *request,
                    struct timespec *remain) {
  static auto next =
      real<int (*)(clockid_t, int, const struct timespec *, struct timespec *)>("clock_nanosleep");
  if (clock != CLOCK_MONOTONIC || flags != 0 || !onmain())
    return next(clock, flags, request, remain);
  faketicks += static_cast<Uint32>(request->tv_sec * 1000 + request->tv_nsec / 1000000);
  return 0;
}

}  // extern "C"
