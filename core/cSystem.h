// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "media/cSprite.h"
#include "platform/Draw.h"
#include "platform/EnumArray.h"
#include "platform/InputEvent.h"
#include "platform/Singleton.h"

class cReplay;

// One player's keys, SDL 1.2 key codes as read from config.cfg.
typedef struct keymap {
  int left;     // default kKeyLeft (276)
  int right;    // default kKeyRight (275)
  int shot;     // default kKeyRCtrl (305)
  int special;  // default kKeyRShift (303)
} KEYMAP;

// Codes a key entry lists after its first ("P1_SHOT=305,32"); each works as
// the key map's own code for the same action.
struct sMoreKeys {
  static constexpr int kMaxCodes = 3;
  struct sCodes {
    int count;
    int code[kMaxCodes];
  };
  sCodes left, right, shot, special;
};

// One player's gamepad buttons; the pad's stick or hat moves the ship.
struct sPadKeys {
  int shot;     // default button 0
  int special;  // default button 1
  int pause;    // default button 7, Start on most pads
};

// What the main loop runs, numbered as the game has always numbered them.
enum class GameState : int { kPlay = 1, kMenu = 2, kQuit = 3 };

// The game modes, numbered as replays and the high score file number them; a
// mode's high score table is its number - 1.
enum class GameMode : int { kNone = 0, kSuicide = 1, kEndless = 2, kStory = 3 };

// The central singleton: the video surface, the overlay banners, the game
// state that selects what the main loop runs, the state of a running match
// and the players' key maps.
class cSystem {
  VTX_SINGLETON(cSystem)

 public:
  // Shown in the window caption and on the main menu.
  static constexpr const char *kVersion = "Final";
  static constexpr int kNumOverlays = 3;  // 0 game over, 1 next wave, 2 suicide timer
  static constexpr int kNumPlayers = 2;
  static constexpr int kNumShipTypes = 3;  // 0 rage, 1 fury, 2 banshee
  // The game states by their older names, as the menus ask for them.
  static constexpr GameState kStatePlay = GameState::kPlay;
  static constexpr GameState kStateMenu = GameState::kMenu;
  static constexpr GameState kStateQuit = GameState::kQuit;
  // The game modes by their older names.
  static constexpr GameMode kModeSuicide = GameMode::kSuicide;
  static constexpr GameMode kModeEndless = GameMode::kEndless;
  static constexpr GameMode kModeStory = GameMode::kStory;
  // Stage group g (0 to kNumStageGroups - 1) begins with wave
  // g * kWavesPerGroup + 1; clearing the last group's last wave ends the game.
  static constexpr int kNumStageGroups = 5;
  static constexpr int kWavesPerGroup = 5;
  static constexpr int firstwave(int group) { return group * kWavesPerGroup + 1; }
  // The stage file that places wave `wave`, with the data directory.
  static std::string stagepath(int wave);
  // A fresh stage and fresh enemy slots, filled by the stage file of wave
  // `wave`; false when that file cannot be loaded.
  static bool loadwave(int wave);
  // The music of stage group `group`, with the data directory.
  static std::string grouptrack(int group);

  cSystem();
  ~cSystem();

  // Start-up: SDL and video, caption, font, sound and samples, menu, overlays,
  // key maps. True when the game can run.
  bool init();
  // Starts SDL and sets the 640x480x16 video mode.
  bool initSDL();
  // The main loop; returns once the game state is kQuit.
  void gameLoop();
  SDL_Surface *getScreen() { return screen; }
  // kPlay starts a game, kQuit ends the program.
  void setgamestate(GameState wert) { gamestate = wert; }
  GameState getgamestate() const { return gamestate; }
  // Starts a match in `mode`; suicide mode gets its 90-second clock.
  void setgamemode(GameMode mode);
  GameMode getgamemode() const { return gamemode; }
  // Chooses stage group `group` (0 to 4); its first wave is group * 5 + 1.
  void setactstage(int group);
  bool getgameover() const { return bgameover; }
  bool getnextwave() const { return bnextwave; }
  // Clears the pause and a pending next wave, which a game left in those
  // phases would otherwise hand on to the next one. The menu calls it when a
  // mode is chosen.
  void newmatch();
  // Destroys the play managers and brings back the menu music. The caller has
  // set the game and menu states.
  void leavegame();
  // True once the window was closed or a quit signal arrived.
  static bool quitrequested();
  // Ends the program at the end of this frame, as the menu's quit does: a game
  // in play is left as Escape leaves it, and a high score name being typed
  // (or a finished one not yet written) is saved first.
  void quitgame();
  // Every code of each action of `player` (0 or 1), the key map's first.
  const KEYMAP &getkeymap(int player) const { return keymap[player]; }
  const sMoreKeys &getmorekeys(int player) const { return morekeys[player]; }
  const sPadKeys &getpadkeys(int player) const { return padkeys[player]; }
  // Reads the key maps and the pads' buttons again, after the options changed them.
  void reloadkeys();
  // Player `player`'s keys and pad buttons for a replay of a game played with them.
  void setkeys(int player, const KEYMAP &keys, const sMoreKeys &more, const sPadKeys &pad);
  // The suicide clock's last step (ms): it carries over from one game to the next.
  long getsuicidestep() const { return time_suicide_delay; }
  void setsuicidestep(long ms) { time_suicide_delay = ms; }
  // Plays `replay` on the game from its set-up; the menu shows screen `back`
  // once it ends, by itself or at a key. False, after its one line, when the
  // game cannot be set up.
  bool playreplay(const cReplay &replay, int back);
  // Destroys the six managers that belong to one game (players, projectiles,
  // enemies, stage, effects, power-ups), in this order; missing ones are skipped.
  static void dropplaymanagers();

 private:
  friend struct cSystemProbe;  // white-box access for the tests

  bool loadsounds();
  // The start of every frame: keys, pads and mouse, a replay's next frame,
  // the end of a replay, a quit request.
  void pollinput();
  // One frame of a running game: the keys just read, the updates unless
  // paused, the picture back to front.
  void playframe();
  // Escape, pause and the players' keys; every play frame, also while paused.
  void control();
  // After the input is polled: a focus loss in play pauses as P does.
  void pauseonfocusloss();
  // Wave cleared, next-wave pause, next stage; every play frame not paused.
  void check_env();
  // Overlays, bitmaps and the match rules' key maps.
  bool load();
  void loadkeymaps();
  // Opens the pads plugged in and reads their buttons; nothing without pads.
  void loadpads();
  // The buttons of the pads plugged in, from the config.
  void readpadkeys();
  // Overlays and result texts over a running match.
  void sysrender();
  // Suicide clock, end of the game, game-over delay.
  void sysupdate();
  // The steps of the match rules above.
  void wavecleared(long now);
  void startnextwave();
  void renderresults();
  // The game-over banner from `now` on; the game is left after its delay.
  void startgameover(long now);
  void finishgame();
  // A replay ended at a key or at its end: back to the screen it came from.
  void endreplay();
  // The line of a replay that played to its game's end: its score, and the
  // one its table row holds (`fromrow`).
  static void reportreplayend(long score, bool fromrow, long recorded);

  SDL_Surface *screen;
  cSprite gfx_sprite[kNumOverlays];
  GameState gamestate;
  GameMode gamemode;
  int time_suicide;
  long time_suicide_delay;
  bool bgameover;
  bool bnextwave;
  bool bpause;
  long gameover_delay;
  long nextwave_delay;
  int nextwave_time;
  int act_stage;
  int stage_selected;
  KEYMAP keymap[kNumPlayers];
  sMoreKeys morekeys[kNumPlayers];
  sPadKeys padkeys[kNumPlayers];
  // The player's own keys while a replay plays with its recorded ones.
  KEYMAP ownkeymap[kNumPlayers];
  sMoreKeys ownmorekeys[kNumPlayers];
  sPadKeys ownpadkeys[kNumPlayers];
  // The game's input taken while it was paused; the players' keys act on it
  // in the frame the game goes on.
  std::vector<sInputEvent> pausedinput;
};
