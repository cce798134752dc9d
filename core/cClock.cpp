#include "core/cClock.h"

Uint32 cClock::now() { return SDL_GetTicks(); }

void cClock::wait(Uint32 ms) { SDL_Delay(ms); }
