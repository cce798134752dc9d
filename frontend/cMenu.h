// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/cReplay.h"
#include "core/cSystem.h"
#include "media/cSprite.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"
#include "players/ShipTable.h"

// The front end: nine screens, each a background bitmap with mouse
// hotspots, leading from the title pictures to a new game, the high score
// tables and the credits roll. It ends the program; only a quit from outside
// (the window closed, a signal) ends it through the system instead.
// The hotspots can also be chosen by keyboard and gamepad: a highlight marks
// the focused one, which Return, Space and pad button 0 choose as a click would.
class cMenu {
  VTX_SINGLETON(cMenu)

 public:
  // Screens, the values of `menustate`.
  enum {
    kStateTitle = 0,
    kStateMain = 1,
    kStateHighscore = 2,
    kStateMode = 3,
    kStateStage = 4,
    kStateShip = 5,
    kStateCredits = 6,
    kStateMaker = 7,
    kStateOptions = 8,
    kStateHowTo = 9,  // how to play: the gauge, the specials and the power-ups
    kNumStates
  };
  static const int kNumSprites = 11;
  static const int kNumShipTypes = ::kNumShipTypes;
  static const int kNumMainHotspots = 4;
  static const int kNumModeHotspots = 5;
  static const int kNumPowerupKinds = 4;  // gun, special, points, life
  // The title pictures left this long without input play the demo.
  static constexpr Uint32 kAttractIdleMs = 30000;
  static constexpr const char *kDemoFile = "demo.vtxr";

  // Bitmaps, the high score tables and the credits, then the menu music.
  bool load();
  // Stops any music and starts the menu's.
  static void playmusic();
  void update();
  void render(SDL_Surface *screen);
  // A screen entered this way starts with the focus on its main choice.
  void setmenustate(int state) {
    menustate = state;
    focusscreen = -1;
  }

  // Loads everything a game needs once the last ship is confirmed; a game
  // played here is recorded from its first step on.
  bool loadgamedata();
  // The mode, stage and ships of a replay's game, as if chosen on the screens.
  void setupreplay(const cReplay::sSetup &setup);
  // The player's own choice of players and stage comes back after a replay.
  void replayended();
  void evictpictures() const;

  int getmenustate() const { return menustate; }
  int getnumplayer() const { return num_player; }
  int getstageselected() const { return stageselected; }
  int getpselected() const { return pselected; }
  int getscoreselected() const { return scoreselected; }
  // Ship type chosen by `player`, or -1 when no selection is under way.
  int getplayerselected(int player) const;
  bool gettextmain(int i) const { return text_main[i]; }
  bool gettextgmode(int i) const { return text_gmode[i]; }
  // The focused hotspot of the current screen and the one under the shown
  // pointer; -1 on screens without hotspots, with none under the pointer or
  // while it is hidden.
  int getfocus() const;
  int gethovered() const { return hovered; }
  // The pointer is drawn only while the mouse is used: from its first real
  // move until a key or pad button is pressed.
  bool pointershown() const { return bmouseused; }
  // Player `player`'s keys as the key map in force names them, for example
  // "PLAYER ONE: LEFT/RIGHT MOVE, RIGHT CTRL FIRE, RIGHT SHIFT SPECIAL".
  static std::string howtoplay(int player);
  // The buttons of player `player`'s pad by the names the pad shows, empty
  // without one: "PAD: A FIRE, B SPECIAL, START PAUSE".
  static std::string padhelp(int player);
  // Under PAUSE in play: the keys, and the buttons of the pads plugged in,
  // that go on, and the key that leaves: "P OR START TO PLAY ON - ESC TO ...".
  static std::string pausehint();
  // Under player two's ship while it is player one's: that it is taken, and
  // after a refused confirm, what to do; empty otherwise.
  std::string shipnote() const;

 private:
  cMenu();
  ~cMenu();

  void update_startbild();
  void update_main();
  void update_highscore();
  void update_modi();
  void update_stageselect();
  void update_playerselect();
  void update_credits();
  void update_mirelux();
  void update_options();
  void update_howto();

  void render_startbild(SDL_Surface *screen);
  void render_main(SDL_Surface *screen);
  void render_highscore(SDL_Surface *screen);
  void render_modi(SDL_Surface *screen);
  void render_stageselect(SDL_Surface *screen);
  void render_playerselect(SDL_Surface *screen);
  void render_credits(SDL_Surface *screen);
  void render_mirelux(SDL_Surface *screen);
  void render_options(SDL_Surface *screen);
  void render_howto(SDL_Surface *screen);
  // The game's own pictures of the power-ups and the gauge, read the first
  // time the page is shown; a tree without them shows the texts alone.
  void loadhowto();

  // On the title pictures: counts the time without input and plays the demo
  // once it is long enough; true when the demo took over this frame.
  bool attract();
  void playdemo();

  void choosemode(GameMode mode, int nextstate);
  // What a recording of the game about to start begins with.
  cReplay::sSetup recordedsetup(int group) const;
  void newselection();
  void createships() const;
  // Player two's ship screen opens on a ship player one did not take.
  Sint32 freeship(Sint32 from) const;
  bool shiptaken() const;
  void releaseselection();
  void render_hovertext(SDL_Surface *screen, const char *text);
  void render_pressspace(SDL_Surface *screen);
  // The high score screen: tables paged, rows with a replay walked and watched.
  void pagetables(int steps);
  int watchablerow(int table) const;
  bool steprow(int table, int steps);
  void watch(int table, int row);
  void render_cursor(SDL_Surface *screen);
  void trackpointer();

  // Hover, moves and choice of the current screen's focus, one frame; the
  // hotspot chosen this frame by keyboard or pad, or -1.
  int focuschoice();
  void render_focus(SDL_Surface *screen);
  // The lines of `text`, broken to fit `width` pixels, from (x, y) down.
  static void render_wrapped(SDL_Surface *screen, const std::string &text, int x, int y, int width);

  cSprite gfx_sprite[kNumSprites];
  cSprite gfx_stage[cSystem::kNumStageGroups];
  cSprite gfx_player[kNumShipTypes];
  cSprite gfx_mouse;
  // The how-to-play page: its backdrop, the power-ups' frames, a full gauge.
  cSprite gfx_howto;
  bool bhowtopicture = false;
  cSpriteAnim gfx_powerup[kNumPowerupKinds];
  cAnim anim_powerup[kNumPowerupKinds];
  bool bpowerup[kNumPowerupKinds] = {};
  cSprite gfx_gauge;
  bool bgauge = false;
  bool bhowtoloaded = false;
  Sint32 menustate;
  bool text_main[kNumMainHotspots];
  bool text_gmode[kNumModeHotspots];
  Sint32 pselected;
  Sint32 num_player;
  Sint32 stageselected;
  Sint32 *playerselected;
  Sint32 scoreselected;
  Sint32 focus;
  Sint32 focusscreen;  // the screen `focus` belongs to; any other starts afresh
  Sint32 hovered;
  Sint32 scorerow;     // the high score row with a replay the focus is on, or -1
  bool brefused;       // a replay was refused; the hint says so until the screen is left
  bool brefusedship;   // player two confirmed player one's ship; the note says why
  bool bpointermoved;  // the pointer came to another place this frame
  bool bmouseused;     // moved since the last key or pad press: the pointer is drawn
  Sint32 lastmousex, lastmousey;
  struct sChoice {
    Sint32 players;
    Sint32 stage;
  };
  sChoice ownchoice;  // what the player chose, while a replay's game runs
  Uint32 idlesince;   // ms, the last input on a title picture
  bool bidle;         // idlesince counts: a title picture was shown the frame before
  bool bnodemo;       // the demo was refused once; it will be again
};
