// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SDL itself: started once for sound and picture, its pads' part on top, and
// stopped at the very end.
class cPlatform {
 public:
  // False when SDL cannot start.
  static bool start();
  // The pads' part; the game runs on the keyboard when it will not start.
  static void startpads();
  static void stop();
  // The window's title.
  static void setcaption(const char *text);
};
