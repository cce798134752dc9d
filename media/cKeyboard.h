// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <list>
#include <optional>
#include <vector>

#include "media/cGamepad.h"
#include "platform/InputEvent.h"
#include "platform/Keys.h"
#include "platform/Singleton.h"

// One key event of a frame.
typedef struct sKeyEvent {
  int key;      // the game's key number (platform/Keys.h)
  int pressed;  // +1 the key went down, -1 it went up
} KeyEvent;

// The input of one frame: update() drains the event queue once per frame;
// during the next frame the game asks for key events, the mouse and clicks.
class cKeyboard {
  VTX_SINGLETON(cKeyboard)

 public:
  static constexpr int kLastKeySize = 10;

  cKeyboard();
  ~cKeyboard();

  // Collects the events of one frame, replacing the previous frame's.
  void update();
  // The first event of this frame for the key, or nothing. The list is not
  // changed, so every caller in the frame gets the same answer.
  std::optional<sKeyEvent> getkey(int searchkey) const;
  // True when the key's first event of this frame is a press.
  bool keypressed(int searchkey) const;
  int getmousex() const { return mousex; }
  int getmousey() const { return mousey; }
  // True when the mouse moved in the latest update.
  bool mousemoved() const { return mouse_moved; }
  // 1 when a button went down since the last call and is still down, else -1;
  // reading consumes the click.
  int getmousepressed();
  // Name of the last key that went down in the latest update; empty when none.
  // Names of kLastKeySize characters or more are cut to fit.
  const char *getlastkey() const { return clastkey; }
  // The code of that key; -1 when none went down.
  int getlastcode() const { return lastcode; }
  // True once a quit came (the window's close button); it stays set.
  bool quitrequested() const { return bquit; }
  // SDL 1.2's name of a key number; "unknown key" for numbers outside its table.
  static const char *keyname(int code);
  // F11 and Alt+Return: the window's keys, never the game's.
  static bool windowkey(const sInputEvent &event);

  // True while the key is held: it went down in this or an earlier frame and
  // has not come up since.
  bool isdown(int code) const;
  // True when the key's first event of this frame came with a Shift key held.
  bool shifted(int code) const;
  // The gamepads; update() hands them the frame's joystick events.
  cGamepad &pads() { return gamepads; }
  const cGamepad &pads() const { return gamepads; }

  // Takes one event as update() takes what it polls.
  void apply(const sInputEvent &event);
  // The events of this frame that a game reads (keys and pads, the window's
  // keys left out), as applied: what a replay records.
  const std::vector<sInputEvent> &taken() const { return takenevents; }
  // True when the latest update polled any key, click, mouse or pad event.
  bool anyinput() const { return binput; }
  // While a replay plays, what the player presses is not applied: a key, a
  // click or a pad button only ends the replay.
  void setreplaying(bool replaying) { breplaying = replaying; }
  bool interrupted() const { return binterrupted; }

  // The keys and pad controls held: a replay starts from those its game started with.
  struct sHeld {
    std::vector<int> keys;
    cGamepad::sHeld pads;
  };
  sHeld heldstate() const;
  void setheldstate(const sHeld &state);

 private:
  void newframe();
  void addkey(int key, int pressed);
  void track(const sInputEvent &key);
  void releaseheld();

  std::list<sKeyEvent> lKeyEvents;
  int mousex;
  int mousey;
  int mouse_pressed;
  char clastkey[kLastKeySize];
  int lastcode;
  bool bquit;
  bool held[kKeyLast];
  bool mouse_moved;
  // Shift state of each event in lKeyEvents, in the same order.
  std::list<bool> lKeyShift;
  cGamepad gamepads;
  std::vector<sInputEvent> takenevents;
  bool binput;
  bool breplaying;
  bool binterrupted;
};
