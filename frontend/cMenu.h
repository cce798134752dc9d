#pragma once
#include <SDL/SDL.h>

#include "core/Singleton.h"
#include "media/cSprite.h"

// The front end: eight screens, each a background bitmap with mouse
// hotspots, leading from the title pictures to a new game, the high score
// tables and the credits roll. It ends the program; only a quit from outside
// (the window closed, a signal) ends it through the system instead.
class cMenu {
  VTX_SINGLETON(cMenu)

 public:
  // Screens, the values of `menustate`.
  enum {
    STATE_TITLE = 0,
    STATE_MAIN = 1,
    STATE_HIGHSCORE = 2,
    STATE_MODE = 3,
    STATE_STAGE = 4,
    STATE_SHIP = 5,
    STATE_CREDITS = 6,
    STATE_MAKER = 7,
  };
  static const int NUM_SPRITES = 11;
  static const int NUM_STAGEGROUPS = 5;
  static const int NUM_SHIPTYPES = 3;
  static const int NUM_MAIN_HOTSPOTS = 4;
  static const int NUM_MODE_HOTSPOTS = 5;

  // Bitmaps, the high score tables and the credits, then the menu music.
  bool load();
  // Stops any music and starts the menu's.
  static void playmusic();
  void update();
  void render(SDL_Surface *screen);
  void setmenustate(int state) { menustate = state; }

  // Loads everything a game needs once the last ship is confirmed.
  bool loadgamedata();

  int getmenustate() const { return menustate; }
  int getnumplayer() const { return num_player; }
  int getstageselected() const { return stageselected; }
  int getpselected() const { return pselected; }
  int getscoreselected() const { return scoreselected; }
  // Ship type chosen by `player`, or -1 when no selection is under way.
  int getplayerselected(int player) const;
  bool gettextmain(int i) const { return text_main[i]; }
  bool gettextgmode(int i) const { return text_gmode[i]; }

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

  void render_startbild(SDL_Surface *screen);
  void render_main(SDL_Surface *screen);
  void render_highscore(SDL_Surface *screen);
  void render_modi(SDL_Surface *screen);
  void render_stageselect(SDL_Surface *screen);
  void render_playerselect(SDL_Surface *screen);
  void render_credits(SDL_Surface *screen);
  void render_mirelux(SDL_Surface *screen);

  void choosemode(int mode, int nextstate);
  void newselection();
  void releaseselection();
  void render_hovertext(SDL_Surface *screen, const char *text);
  void render_pressspace(SDL_Surface *screen);
  void render_cursor(SDL_Surface *screen);

  cSprite gfx_sprite[NUM_SPRITES];
  cSprite gfx_stage[NUM_STAGEGROUPS];
  cSprite gfx_player[NUM_SHIPTYPES];
  cSprite gfx_mouse;
  Sint32 menustate;
  bool text_main[NUM_MAIN_HOTSPOTS];
  bool text_gmode[NUM_MODE_HOTSPOTS];
  Sint32 pselected;
  Sint32 num_player;
  Sint32 stageselected;
  Sint32 *playerselected;
  Sint32 scoreselected;
};
