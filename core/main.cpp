// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstdlib>

#include "core/cCommandLine.h"
#include "core/cSystem.h"
#include "platform/cDisplayLoss.h"
#include "platform/cSignals.h"

namespace {
constexpr const char *kSupportAddress = "support@vantorix.invalid";

void farewell() {
  std::printf("thanks for playing Vantorix\n");
  std::printf("we hope you enjoyed it!\n");
}

// The display went away under the game: it ends as a quit request ends it
// (a name being typed is saved, a running game dropped), without drawing.
void enddisplaylost() {
  cSystem::getInstance()->quitgame();
  cSystem::delInstance();
  farewell();
}
}  // namespace

int main(int argc, char **argv) {
  // One line per event: keep the log readable when it goes to a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Help, version and a refused command line answer before anything looks
  // for a display.
  cCommandLine options;
  options.parse(argc, argv);
  const int answered = options.answer();
  if (answered >= 0) return answered;
  options.apply();
  // SDL opens an X input method, for which Xlib reads the locale's whole
  // Compose table (about 10 ms of a 30 ms start-up on a UTF-8 locale). The
  // game types no composed characters: names take plain letter keys. A
  // Compose file the player chose is kept.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  cSignals::install();
  cDisplayLoss::setending(enddisplaylost);
  if (!cSystem::getInstance()->init()) {
    std::printf("it looks like something was going wrong...\n");
    std::printf("check if you have installed vtx the correct way...\n");
    std::printf("if you don't know what to do check the FAQ or send a mail to %s\n",
                kSupportAddress);
    return -1;
  }
  cSystem::getInstance()->gameLoop();
  cSystem::delInstance();
  farewell();
  return 0;
}

#ifdef main
// The tests build this file with main renamed and start the game as a run
// without options.
int main() {
  char name[] = "vantorix";
  char *argv[] = {name, nullptr};
  return main(1, argv);
}
#endif
