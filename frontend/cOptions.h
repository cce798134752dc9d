// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "core/cSettings.h"
#include "media/cSprite.h"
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
  // One row per setting of the registry (core/cSettings.h), in its order,
  // then DEFAULTS; the names are those the tests and tools use.
  enum eRow : int {
    kRowFullScreen = static_cast<int>(Setting::kScreen),
    kRowScale = static_cast<int>(Setting::kScale),
    kRowSound = static_cast<int>(Setting::kSoundSystem),
    kRowMusic = static_cast<int>(Setting::kMusicVolume),
    kRowEffects = static_cast<int>(Setting::kSfxVolume),
    kRowFlash = static_cast<int>(Setting::kFlash),
    kRowP1Left = static_cast<int>(Setting::kP1Left),
    kRowP1Right = static_cast<int>(Setting::kP1Right),
    kRowP1Fire = static_cast<int>(Setting::kP1Shot),
    kRowP1Special = static_cast<int>(Setting::kP1Special),
    kRowP2Left = static_cast<int>(Setting::kP2Left),
    kRowP2Right = static_cast<int>(Setting::kP2Right),
    kRowP2Fire = static_cast<int>(Setting::kP2Shot),
    kRowP2Special = static_cast<int>(Setting::kP2Special),
    kRowP1PadFire = static_cast<int>(Setting::kP1JoyShot),
    kRowP1PadSpecial = static_cast<int>(Setting::kP1JoySpecial),
    kRowP1PadPause = static_cast<int>(Setting::kP1JoyPause),
    kRowP2PadFire = static_cast<int>(Setting::kP2JoyShot),
    kRowP2PadSpecial = static_cast<int>(Setting::kP2JoySpecial),
    kRowP2PadPause = static_cast<int>(Setting::kP2JoyPause),
    kRowDefaults = static_cast<int>(Setting::kCount),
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
  // What the row's setting does, shown under the rows while there is no message.
  static std::string helptext(int row);
  std::string valuetext(int row) const;
  // The row's hotspot: left, top, right and bottom edges, inclusive, where
  // the screen shows it now. More rows than fit above the message line
  // scroll so that the focused one shows.
  SDL_Rect rowrect(int row) const;
  // True when the row is on the screen at the present scroll.
  bool rowshown(int row) const;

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
  void scrolltofocus();

  int focus;
  int scroll;  // pixels the rows are moved up by
  bool bwaiting;
  bool soundatstart;  // SOUNDSYSTEM as the game started with it
  std::string message;
  // The screen's backdrop, read the first time it is shown; without it the
  // screen is a plain dark one with its title printed.
  cSprite gfx_back;
  bool bback = false;
  bool bbackread = false;
};
