/*
 * Runs the stored hook after the real SDL_Flip has returned and the flip is counted, then passes
 * the real result on; an empty hook is skipped, and time() stands still until settime() changes
 * it.
 */
#include "tests/reliability/FlipHook.h"

#include <SDL/SDL.h>

#include <utility>

namespace {
std::function<void()> g_hook;
time_t g_time = 1766000000;  // seconds, any fixed moment
long g_flips = 0;
}  // namespace

extern "C" {
int __real_SDL_Flip(SDL_Surface *screen);

int __wrap_SDL_Flip(SDL_Surface *screen) {
  const int result = __real_SDL_Flip(screen);
  ++g_flips;
  if (g_hook) g_hook();
  return result;
}

time_t __wrap_time(time_t *out) {
  if (out != nullptr) *out = g_time;
  return g_time;
}
}

namespace FlipHook {
void set(std::function<void()> hook) { g_hook = std::move(hook); }
void settime(time_t seconds) { g_time = seconds; }
long flips() { return g_flips; }
}  // namespace FlipHook
