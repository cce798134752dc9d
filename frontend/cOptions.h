#pragma once
#include <string>

#include "platform/Draw.h"
#include "platform/Singleton.h"

// The options screen behind the main menu's OPTIONS: one row per setting,
// walked with Up/Down, Tab or the pad and changed with Left/Right, Return,
// Space, pad button 0 or a click. Every change takes effect at once and is
// stored in the player's config.cfg; DEFAULTS drops the player's values so
// the installed ones apply again.
class cOptions {
  VTX_SINGLETON(cOptions)

 public:
  enum eRow {
    kRowFullScreen = 0,
    kRowScale,
    kRowSound,
    kRowMusic,
    kRowEffects,
    kRowFlash,
    kRowP1Left,
    kRowP1Right,
    kRowP1Fire,
    kRowP1Special,
    kRowP2Left,
    kRowP2Right,
    kRowP2Fire,
    kRowP2Special,
    kRowP1PadFire,
    kRowP1PadSpecial,
    kRowP1PadPause,
    kRowP2PadFire,
    kRowP2PadSpecial,
    kRowP2PadPause,
    kRowDefaults,
    kNumRows
  };
  static constexpr int kVolumeStep = 16;  // of cSound's 0..128

  cOptions();
  ~cOptions();
  cOptions(const cOptions &) = delete;
  cOptions &operator=(const cOptions &) = delete;

  // The screen is entered: the focus on the first row, no message.
  void open();
  // One frame of input; false once Escape leaves the screen.
  bool update();
  void render(SDL_Surface *screen);

  int getfocus() const { return focus; }
  // True while a key or pad button is awaited for the focused row.
  bool waiting() const { return bwaiting; }
  // The line under the rows: a prompt, a refusal or a confirmation.
  const std::string &getmessage() const { return message; }
  // The row's name and its value as the screen shows them.
  static const char *label(int row);
  std::string valuetext(int row) const;
  // The row's hotspot: left, top, right and bottom edges, inclusive.
  static SDL_Rect rowrect(int row);

  // A value moved `step` places (Left -1, Right +1); key rows ignore it.
  void change(int row, int step);
  // Return, Space or a click on `row`: values step forward, wrapping round;
  // key and pad rows wait for the new key; DEFAULTS restores.
  void choose(int row);
  // The key or pad row's new first code; false, with a message, when another
  // action has it already.
  bool bindkey(int row, int code);
  bool bindbutton(int row, int button);
  void restoredefaults();

 private:
  void move(int steps);
  void waitinput();

  int focus;
  bool bwaiting;
  bool soundatstart;  // SOUNDSYSTEM as the game started with it
  std::string message;
};
