// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <random>

#include "platform/InputEvent.h"
#include "platform/Keys.h"

// A player for the real main loop: after every flip it looks at the game and
// queues the input of the next frame. It walks the menus to every mode with
// one and two players in turn, steers each ship under the enemies while
// firing, throws specials, pauses, sometimes leaves a game with Escape, types
// names into the high score table, and mixes in random keys and mouse events.
// Seeded, so a run can be repeated.
class Bot {
 public:
  struct Counts {
    long frames = 0, playframes = 0, pausedframes = 0;
    long games = 0, gamesbymode[4] = {}, gamesbyplayers[3] = {};
    long escapes = 0, pauses = 0, specials = 0, names = 0, noise = 0;
    long wavescleared = 0, bestscore = 0;
  };

  // `maxgameframes`: frames after which a game is left with Escape at the
  // latest. `firstkind` 0..5 picks the first game: suicide, endless, story
  // with one player, then the same with two; later games follow in turn.
  Bot(unsigned seed, long maxgameframes, int firstkind = 0);
  // After every flip.
  void frame();
  // From now on the bot heads for the end of the program.
  void wrapup() { leaving = true; }
  const Counts &counts() const { return count; }
  // Sees every event the bots push, before SDL does; null for none.
  using Observer = void (*)(const sInputEvent &event);
  static void setobserver(Observer seen) { observer = seen; }

 private:
  static constexpr int kLeftButton = 1;
  void push(const sInputEvent &e);
  void menu();
  void highscores();
  void play();
  void steer(int player);
  void noise(bool playing);
  void releaseall();

  void afterwards(const sInputEvent &e);
  static sInputEvent keyevent(int key, bool down);
  void tap(int key);
  void hold(int key, bool down);
  void click(int x, int y);
  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int n) { return roll(n) == 0; }

  std::mt19937 rng;
  long gamecap;
  bool leaving = false;
  bool wasplaying = false;
  bool wasnextwave = false;
  int wait = 0;          // frames until the next menu action
  int nextgame = 0;      // which mode and player count comes next
  long gameframes = 0;   // frames of the running game
  int pausefor = 0;      // frames until a pause is ended, 0 when not paused by us
  int lettersleft = -1;  // letters still to type into a new high score name
  // Releases, pushed a frame after their press. A fixed array: the soak
  // counts the game's live blocks, and the bot's own must not move.
  static constexpr int kMaxLater = 64;
  static Observer observer;
  sInputEvent later[kMaxLater];
  int numlater = 0;
  bool held[kKeyLast] = {};
  Counts count;
};
