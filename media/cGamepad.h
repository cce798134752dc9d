// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/InputEvent.h"

// The gamepads plugged in at start-up (SDL 1.2 has no hot-plug), up to one per
// player, seen through the same per-frame questions as the keyboard: which
// controls went down or up this frame and which are held. cKeyboard owns it
// and hands it the joystick events of each frame.
class cGamepad {
 public:
  static constexpr int kMaxPads = 2;
  static constexpr int kMaxButtons = 32;
  // Stick travel, of 32767, that still counts as centred.
  static constexpr int kDeadZone = 8000;
  // Controls of a pad: four directions (stick or hat), then button n at kButton + n.
  enum { kLeft = 0, kRight, kUp, kDown, kButton, kNumControls = kButton + kMaxButtons };

  cGamepad();
  ~cGamepad();
  cGamepad(const cGamepad &) = delete;
  cGamepad &operator=(const cGamepad &) = delete;

  // Opens SDL's first kMaxPads joysticks plugged in now and lets their events
  // through; pad n is SDL's device n. The number opened.
  int open();
  // Pads plugged in now.
  int count() const;
  bool plugged(int pad) const;
  const char *name(int pad) const;
  // What the screens call button `button` of pad `pad`: the mapped name
  // ("A", "START") on a pad SDL maps or none plugged in, else "BUTTON n".
  static std::string buttonname(int pad, int button);

  // A new frame: the previous frame's events are forgotten, held controls stay.
  void newframe() {
    events.clear();
    bpulled = false;
  }
  // One pad event (axis, hat, button, or a pad pulled out); others are ignored.
  void handle(const sInputEvent &event);
  // True when a pad was pulled out this frame; its held controls came up.
  bool pulledout() const { return bpulled; }

  // +1 when the control's first event of this frame was a press, -1 a
  // release, 0 when it had none.
  int getevent(int pad, int control) const;
  bool pressed(int pad, int control) const { return getevent(pad, control) == 1; }
  // Every press of this frame in the order they came, so that two presses of
  // one control within a frame are two steps of a menu, as two key presses are.
  struct sPress {
    int pad;
    int control;
  };
  std::vector<sPress> presses() const;
  // How many times the control went down this frame.
  int presscount(int pad, int control) const;
  bool isdown(int pad, int control) const;
  // The control of button `button`, or -1 outside the buttons a pad can have.
  static int button(int button);

  // What every pad holds, as bits: a replay starts from the state its game
  // started from. Bit c of `controls` is control c; bit s * 4 + d of
  // `directions` is direction d as stick (s = 0) or hat (s = 1) holds it.
  struct sHeld {
    std::uint64_t controls[kMaxPads];
    std::uint8_t directions[kMaxPads];
  };
  sHeld held() const;
  void setheld(const sHeld &state);

 private:
  struct sPadEvent {
    int pad;
    int control;
    int pressed;
  };
  // Directions come from the stick and the hat; a direction is held while either holds it.
  enum { kFromStick = 0, kFromHat = 1, kNumSources = 2 };

  void setdirection(int pad, int source, int dir, bool held);
  void setcontrol(int pad, int control, bool held);

  int numopen;
  bool bpulled;
  bool down[kMaxPads][kNumControls];
  bool direction[kMaxPads][kNumSources][kButton];
  std::vector<sPadEvent> events;
};
