#include <cstdio>

#include "core/cSystem.h"

namespace {
constexpr const char *kSupportAddress = "support@vantorix.invalid";
}

int main() {
  // One line per event: keep the log readable when it goes to a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!cSystem::getInstance()->init()) {
    std::printf("it looks like something was going wrong...\n");
    std::printf("check if you have installed vtx the correct way...\n");
    std::printf("if you don't know what to do check the FAQ or send a mail to %s\n",
                kSupportAddress);
    return -1;
  }
  cSystem::getInstance()->gameLoop();
  cSystem::delInstance();
  std::printf("thanks for playing Vantorix\n");
  std::printf("we hope you enjoyed it!\n");
  return 0;
}
