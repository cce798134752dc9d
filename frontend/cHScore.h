// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/cReplay.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"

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
  static const int kNumTables = 3;
  static const int kNumRows = 10;
  static const int kNameLen = 10;

  // Reads the player's hscore.dat, else the installed one, else creates dummy
  // tables and saves them. Never fails: without a file the tables live in memory.
  bool load();
  // Writes the player's hscore.dat. Under a lock it re-reads the file and
  // enters this game's results into the tables as they are now, so games
  // saving at the same time keep each other's results. A lock that stays
  // taken for a few seconds, or a quit request meanwhile, ends the wait: the
  // results stay in memory for the next save.
  bool save();
  // Offers a finished game's result to table `gmode` (game mode - 1).
  void checkfornewentry(long tscore, int ratio, int waves, int gmode);
  // Shows table `mode` - 1 (mode counted 1..3).
  void setmode(int mode) { showmode = mode - 1; }
  bool entername() const { return bnewscore; }
  // One frame of name entry: each key pressed this frame, in order. The
  // offered name is a placeholder the first character replaces; Return keeps
  // what is shown.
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

  // Ties the recording of the game just offered to the row it took; nothing
  // when it scored too low. Saves keep it beside hscore.dat for as long as
  // the row stays in its table.
  void keepreplay(const cReplay &replay);
  // True when the row has a replay to watch.
  bool haswatch(int table, int row) const;
  // The row's replay; false, after one line saying why, when it cannot be played.
  bool replayof(int table, int row, cReplay &replay) const;
  // Where a row's replay is kept; empty without a player folder.
  std::string replaypath(int table, int row) const;
  // The screen area of table row `row`: where a click chooses it.
  static SDL_Rect rowrect(int row);

  // Called before each pause while a save waits for the lock, with the
  // milliseconds waited so far; tests act there. nullptr for none.
  using LockWaitHook = void (*)(Uint32 waitedms);
  static void setlockwaithook(LockWaitHook hook);

 private:
  cHScore();
  // Results a save could not write for the lock get their last chance here.
  ~cHScore();

  typedef SCOREENTRY Tables[kNumTables][kNumRows];
  typedef Sint32 Owners[kNumTables][kNumRows];
  // A result of this run, until a save has written its final name.
  struct sOwnEntry {
    Sint32 id;
    Sint32 table;
    bool written;          // a save has written it ...
    SCOREENTRY writtenas;  // ... as this row,
    Sint32 twin;           // below this many rows identical to it
  };

  // One key of name entry: a character typed at the cursor, Backspace and
  // Delete, or the cursor moved by Left, Right, Home and End.
  void editname(int code, bool shift, bool caps);
  static void readline(const std::string &line, SCOREENTRY &entry);
  static bool readtables(const std::string &path, Tables &tables);
  static std::string formattables(const Tables &tables);
  static void setname(SCOREENTRY &entry, const std::string &text);
  // Enters `entry` into `table` as a finished game does; the row it took, or
  // -1 when it scores too low.
  static int insert(SCOREENTRY (&table)[kNumRows], Sint32 (&owners)[kNumRows],
                    const SCOREENTRY &entry, Sint32 owner);
  // This run's results entered into `merged`, the tables as the file holds them now.
  void mergeown(Tables &merged, Owners &mergedowners) const;
  // Where an owned row is in the tables; -1 when it is no longer there.
  int rowof(Sint32 id, int table) const;
  void settables(const Tables &merged, const Owners &mergedowners);
  // A replay file that no row names, as it was when the save's lock was held.
  struct sStale {
    std::string name;
    ino_t inode;
    struct timespec changed;
  };
  // The replays folder, opened without following a link at its name; -1
  // when there is none, or when what is there is not the player's own folder
  // (then replays stay in memory for the rest of the run, after one line).
  int openreplays(bool create);
  // The file name of the row's replay: identical rows each have their own.
  static std::string rowfile(const Tables &tables, int table, int row);
  // Writes this run's replays of rows in `merged` and lists in `stale` the
  // game's replay files no row names; under the save's lock. The folder's
  // descriptor, or -1.
  int writereplays(const Tables &merged, const Owners &mergedowners, std::vector<sStale> &stale);
  // Removes the files of `stale` that are still the ones listed; after the lock.
  static void tidy(int folder, const std::vector<sStale> &stale);
  // Which rows have a replay file, after the tables changed.
  void markreplays();
  // Forgets recordings of results no row holds any more.
  void droptapes();

  SCOREENTRY score[kNumTables][kNumRows];
  Sint32 showmode;
  bool bnewscore;
  bool bplaceholder;  // the entry still shows the offered name, nothing typed
  Sint32 namepos;
  Sint32 scorepos;
  // Name entry edits this table, whichever one a click shows meanwhile.
  Sint32 entrytable;

  // The tables as last read from or written to a file: what a save merges
  // into when no file can be read.
  Tables disk;
  // For each row, the id of the own result it holds, 0 for others' rows.
  Owners owner;
  sOwnEntry own[kNumTables * kNumRows];
  Sint32 numown;
  Sint32 nextid;
  // This run's recordings, by the id of the result they earned; encoded, as
  // that is a few KB where the frames themselves take a hundred.
  std::map<Sint32, std::string> tapes;
  Sint32 lastoffered;  // id of the latest result that took a row, else 0
  bool marked[kNumTables][kNumRows];
  // Replays that found no place on disk, by their file name: watchable for
  // the rest of the run.
  std::map<std::string, std::string> unwritten;
  bool replaysrefused;  // the replays folder is not the game's own
  bool bunsaved;        // a save found the lock taken: results wait in memory
};
