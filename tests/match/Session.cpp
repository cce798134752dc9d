// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted session for the real program (match_session = the game's main
// plus this): several games played and left in every way the game allows,
// then the program ends from the menu. The script is installed when the
// start-up starts SDL_ttf, right after the window caption, so main() runs unchanged.
#include <cstdio>
#include <string>

#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/Draw.h"
#include "tests/harness/SystemProbe.h"
#include "tests/match/Play.h"
#include "tests/match/Script.h"

using namespace Play;

namespace {
int menustate() { return cMenu::getInstance()->getmenustate(); }
bool inmainmenu() { return !playing() && menustate() == cMenu::kStateMain; }

void clearwaves(Script &s, int waves) {
  for (int w = 0; w < waves; ++w) {
    s.during(nextwave, snipe, 50, "a wave cleared");
    s.until([] { return !nextwave(); }, 200, "the next wave");
  }
}

void build(Script &s) {
  // Story: three waves, all lives lost, the high score screen with a name.
  startgame(s, {GameMode::kStory});
  s.until(playing, 5, "story");
  clearwaves(s, 3);
  s.act([] { kill(0); }).until([] { return !playing(); }, 200, "the high score screen");
  for (int letter : {kKeyA, kKeyB, kKeyC}) s.tap(letter).frames(1);
  s.tap(kKeyReturn).until([] { return !cHScore::getInstance()->entername(); }, 5, "the name");
  s.tap(kKeyEscape).until(inmainmenu, 5, "the main menu");

  // Endless, two players: left by Escape during the pause after wave 2.
  newgame(s, {GameMode::kEndless, 2, 1, {ShipType::kRage, ShipType::kFury}});
  s.until(playing, 5, "endless");
  clearwaves(s, 1);
  s.during(nextwave, snipe, 50, "wave cleared").frames(10);
  s.tap(kKeyEscape).until(inmainmenu, 5, "the main menu");

  // Suicide: left by Escape while paused.
  newgame(s, {GameMode::kSuicide, 1, 3});
  s.until(playing, 5, "suicide").frames(30).tap(kKeyP).frames(10);
  s.tap(kKeyEscape).until(inmainmenu, 5, "the main menu");

  // Suicide in the last group, whose first stage file is missing: the set-up fails.
  newgame(s, {GameMode::kSuicide, 1, 4});
  s.until(inmainmenu, 5, "the main menu after the failed set-up").frames(5);

  // Story: all lives lost, then Escape during the game-over delay.
  newgame(s, {GameMode::kStory});
  s.until(playing, 5, "story");
  clearwaves(s, 1);
  s.act([] { kill(0); }).until(gameover, 5, "game over").frames(50);
  s.tap(kKeyEscape).until(inmainmenu, 5, "the main menu");

  // The end, from the main menu.
  s.act([] { std::printf("session played\n"); }).tap(kKeyEscape);
  s.until([] { return cSystemProbe::gamestate() == GameState::kQuit; }, 5, "the end");
}
}  // namespace

extern "C" {
int __real_TTF_Init(void);

int __wrap_TTF_Init(void) {
  const int result = __real_TTF_Init();
  static Script session;
  static bool built = false;
  if (built) return result;
  built = true;
  Script::onfailure(
      [](const std::string &what) { std::printf("session failed: %s\n", what.c_str()); });
  build(session);
  session.install();
  return result;
}
}
