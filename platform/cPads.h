// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The joysticks SDL offers, by the game's pad number 0 .. max-1.
class cPads {
 public:
  // Button numbers as the pads' events and P1_JOY_*/P2_JOY_* give them, the
  // same in both builds: a joystick's own numbers, where the common Linux pad
  // layout has A 0, B 1, X 2, Y 3, LB 4, RB 5, BACK 6, START 7. SDL 2 maps
  // every pad it knows to one named layout and hands its buttons on by those
  // numbers (controllernumber), so Start is 7 on every such pad.
  static const int kButtonA;
  static const int kButtonB;
  static const int kButtonStart;
  // The name the options and hints give a button of a pad SDL maps: "A",
  // "START", "LB" on SDL 2; "BUTTON 7" where buttons have only numbers.
  static const char *buttonname(int button);
  // SDL 2: a controller button (SDL_GameControllerButton) as its number
  // above; -1 for the D-pad's, which come as hat 0. SDL 1.2: the number.
  static int controllernumber(int button);
  // True when pad `pad` speaks through SDL's controller mapping, so its
  // buttons are the named ones; a plain joystick's are only numbered.
  static bool mapped(int pad);

  // Opens up to `max` pads plugged in now and lets their events through; the
  // number open. Without SDL's joystick part nothing opens.
  static int open(int max);
  // Closes every open pad (as long as SDL still runs).
  static void close();
  static bool plugged(int pad);
  // The pad's name as SDL gives it; empty for none.
  static const char *name(int pad);

  // Plugging, which only SDL 2 reports. SDL names a device by its index when
  // it arrives and by its instance id after that.
  // Opens the device that arrived; its pad number, or -1 when all are taken.
  static int plugin(int device);
  // Closes the pad that left; its pad number, or -1 when it was none of ours.
  static int pullout(int instance);
  // The pad number of an instance id; a joystick SDL never announced (a
  // scripted one) is taken by its number.
  static int slot(int instance);
  // True when the instance speaks through SDL's controller mapping.
  static bool iscontroller(int instance);
};
