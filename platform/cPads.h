#pragma once

// The joysticks SDL offers, by the game's pad number 0 .. max-1.
class cPads {
 public:
  // Opens up to `max` pads plugged in now and lets their events through; the
  // number open. Without SDL's joystick part nothing opens.
  static int open(int max);
  // Closes every open pad (as long as SDL still runs).
  static void close();
  static bool plugged(int pad);
  // The pad's name as SDL gives it; empty for none.
  static const char *name(int pad);
};
