#pragma once
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "core/Singleton.h"

// One table row. `name` is a fixed 10-character field: zero-terminated when
// shorter, unterminated when exactly 10 long.
struct struct_ScoreEntry {
  char name[10];
  long score;
  Sint32 waves;
  Sint32 hitratio;
};
typedef struct_ScoreEntry SCOREENTRY;

// Three high score tables of ten rows, one per game mode (table = mode - 1),
// kept in hscore.dat; inserts a finished game's result and lets the player
// type its name.
class cHScore {
  VTX_SINGLETON(cHScore)

 public:
  static const int NUM_TABLES = 3;
  static const int NUM_ROWS = 10;
  static const int NAME_LEN = 10;

  // Reads hscore.dat, or creates and writes dummy tables when it is missing.
  bool load();
  // Writes all three tables; the file on disk is replaced only by a complete one.
  bool save();
  // Offers a finished game's result to table `gmode` (game mode - 1).
  void checkfornewentry(long tscore, int ratio, int waves, int gmode);
  // Shows table `mode` - 1 (mode counted 1..3).
  void setmode(int mode) { showmode = mode - 1; }
  bool entername() const { return bnewscore; }
  // One frame of name entry.
  void update();
  // Ends the name entry with the name as typed so far, as Return does.
  void finishentry();
  void render(SDL_Surface *screen);
  bool createdummytables();

  const SCOREENTRY &getentry(int table, int row) const { return score[table][row]; }
  // The row's name as a string (at most 10 characters).
  std::string getname(int table, int row) const;
  int getshowmode() const { return showmode; }
  int getnamepos() const { return namepos; }
  int getscorepos() const { return scorepos; }
  // The table holding the entry whose name is being typed.
  int getentrytable() const { return entrytable; }

 private:
  cHScore();
  ~cHScore() = default;

  void readline(const std::string &line, SCOREENTRY &entry);
  bool writetables(FILE *file) const;
  void setname(SCOREENTRY &entry, const std::string &text);

  SCOREENTRY score[NUM_TABLES][NUM_ROWS];
  Sint32 showmode;
  bool bnewscore;
  Sint32 namepos;
  Sint32 scorepos;
  // Name entry edits this table, whichever one a click shows meanwhile.
  Sint32 entrytable;
};
