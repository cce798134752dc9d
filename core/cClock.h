#pragma once
#include <SDL/SDL.h>

#include <ctime>

// The game's one time source, in milliseconds since SDL started. Every timer
// and the frame pacing ask here, so whoever needs another time (the tests'
// fake clock, a benchmark, the play-tester) replaces it in one place: their
// binaries wrap SDL_GetTicks and SDL_Delay at link time.
//
// While a game is recorded or played back, its time is held: every timer of
// the game reads the time of the frame, which the replay can give again.
class cClock {
 public:
  // The held game time, else the real time.
  static Uint32 now();
  // The real time, for pacing frames; never held.
  static Uint32 real();
  // Sleeps for `ms` milliseconds; a fake clock advances instead.
  static void wait(Uint32 ms);
  static void hold(Uint32 ms);
  static void release();

  // The wall-clock second, as time() gives it: what the random sequence is
  // seeded with. A replay being recorded or played back sees each answer.
  static std::time_t seconds();
  // Called with the real second, returns the one to use; nullptr for none.
  using SecondsFilter = std::time_t (*)(std::time_t real);
  static void setsecondsfilter(SecondsFilter filter);
};
