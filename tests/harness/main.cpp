#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs headless: SDL's dummy drivers unless the caller chose
// others (the end-to-end runs under X set their own).
int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
