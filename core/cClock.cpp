/*
 * Answers time queries from SDL and time(), where a hold changes only the game time and a filter
 * only the wall-clock seconds.
 */
#include "core/cClock.h"

namespace {
bool g_held = false;
Uint32 g_heldms = 0;
cClock::SecondsFilter g_filter = nullptr;
}  // namespace

Uint32 cClock::now() { return g_held ? g_heldms : SDL_GetTicks(); }

Uint32 cClock::real() { return SDL_GetTicks(); }

void cClock::wait(Uint32 ms) { SDL_Delay(ms); }

void cClock::hold(Uint32 ms) {
  g_held = true;
  g_heldms = ms;
}

// The old held value stays behind but is ignored until the next hold() overwrites it.
void cClock::release() { g_held = false; }

std::time_t cClock::seconds() {
  const std::time_t real = std::time(nullptr);
  return g_filter != nullptr ? g_filter(real) : real;
}

void cClock::setsecondsfilter(SecondsFilter filter) { g_filter = filter; }
