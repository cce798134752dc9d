// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Singleton.h"

// One line of the credits roll.
struct textline {
  std::string line;
};
typedef textline TEXTLINE;

// The credits text, read once at start-up and scrolled upward over the
// credits screen, centred line by line, restarting from the bottom.
class cCredits {
  VTX_SINGLETON(cCredits)

 public:
  static const int kLineHeight = 15;  // pixels between lines
  static const int kPieceLen = 255;   // longest piece of a file line, in characters

  bool load();
  void update();
  void render(SDL_Surface *screen);

  int getnumlines() const { return numlines; }
  int getposy() const { return posy; }
  void setposy(int wert) { posy = wert; }
  const char *getline(int i) const { return text[i].line.c_str(); }

 private:
  cCredits();
  ~cCredits() = default;
  void release();

  Sint32 numlines;
  Sint32 posy;
  std::vector<TEXTLINE> text;
};
