#pragma once
#include <SDL/SDL.h>

// The game's one time source, in milliseconds since SDL started. Every timer
// and the frame pacing ask here, so whoever needs another time (the tests'
// fake clock, a benchmark, the play-tester) replaces it in one place: their
// binaries wrap SDL_GetTicks and SDL_Delay at link time.
class cClock {
 public:
  static Uint32 now();
  // Sleeps for `ms` milliseconds; a fake clock advances instead.
  static void wait(Uint32 ms);
};
