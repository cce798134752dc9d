// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/cHScore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>
#include <utility>

#include "core/cSystem.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"
#include "platform/cFileWriter.h"
#include "platform/cPlayerDir.h"
#include "platform/cSignals.h"

namespace {
const char kNewEntryName[] = "NEW ENTRY";
const char kDummyName[] = "QuiLaX@";
const long kDummyScore = 666;
const int kDummyHitRatio = 100;  // percent
const int kDummyWaves = 0;

// Screen rows of the table, y in pixels from the top, one per row.
const int kRowY[] = {
    100,  // row 0
    137,  // row 1
    174,  // row 2
    211,  // row 3
    248,  // row 4
    285,  // row 5
    322,  // row 6
    359,  // row 7
    396,  // row 8
    433,  // row 9, clear of the frame's bottom edge
};
static_assert(sizeof kRowY / sizeof *kRowY == cHScore::kNumRows, "one y per table row");

// The title's text box (16 pixels high) fills the band between the frame's
// border and the first row's stripe, y 78 to 94 of the picture.
const int kTitleX = 240, kTitleY = 78;
// The name entry's prompt, under the picture's hints, and its cursor under
// the letter being typed.
const char kEntryPrompt[] = "TYPE YOUR NAME, RETURN TO SAVE";
const int kPromptRight = 600, kPromptY = 56;  // right-aligned on the table's edge
const int kCursorDrop = 5;                    // pixels below the row's text
const int kNameX = 53, kScoreX = 200, kThirdX = 400;
const int kWatchMarkX = 42;                                // before the name: the row has a replay
const int kEndlessTable = number(GameMode::kEndless) - 1;  // a mode's table is mode - 1
const int kShadedRow = 5;                                  // drawn in a red of its own

const char *const kTitles[] = {
    "GAME MODE: SUICIDE",  // table 0
    "GAME MODE: ENDLESS",  // table 1
    "GAME MODE: STORY",    // table 2
};
static_assert(sizeof kTitles / sizeof *kTitles == cHScore::kNumTables, "one title per table");

const char kSpaces[] = " \t\r\n\v\f";
const char kScoreFile[] = "hscore.dat";
const char kLockSuffix[] = ".lock";  // beside the file; saves take turns on it
const mode_t kLockMode = 0644;
// Another game holding the lock this long is stopped or stuck: the save gives up.
const Uint32 kLockWaitMs = 3000;
const Uint32 kLockPollMs = 25;  // between tries: a quit request is seen within this
// A temporary file this old was left by a save that was killed.
const long kStaleTempSeconds = 60;

cHScore::LockWaitHook g_lockwaithook = nullptr;

std::string playerscores() { return cPlayerDir::path(cPlayerDir::kData, kScoreFile); }

constexpr char kReplayFolder[] = "replays";
constexpr char kReplaySuffix[] = ".vtxr";
constexpr mode_t kReplayFolderMode = 0700;
constexpr mode_t kReplayFileMode = 0600;
constexpr size_t kTempChars = 6;  // after the name and a dot, as the other writes of the game
constexpr int kTempTries = 16;
// Bounds on one save's tidy-up: a folder of many files slows no save down
// much, and what is left waits for the next saves.
constexpr int kTidyLook = 4096;    // directory entries looked at
constexpr size_t kTidyTake = 256;  // files removed
// A row's screen band: its text with a little room, its frame clear of the table's edge.
constexpr int kRowLeft = 40, kRowRight = 600, kRowAbove = 6, kRowBelow = 20;  // pixels

std::string replayfolder() { return cPlayerDir::path(cPlayerDir::kData, kReplayFolder); }

// Named by the row, so that a row finds its file and a row pushed out leaves
// a file no row names; the name in hexadecimal, as it may hold any byte.
// Identical rows are told apart by their order, `twin` 0 for the first: a
// result enters below its equals and the lowest row is the one pushed out,
// so the order of equals never changes.
std::string replayname(int table, const SCOREENTRY &entry, int twin) {
  char head[96];
  std::snprintf(head, sizeof head, "t%d-%ld-%d-%d-", table + 1, entry.score,
                static_cast<int>(entry.hitratio), static_cast<int>(entry.waves));
  std::string name = head;
  static const char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < sizeof entry.name && entry.name[i] != '\0'; i++) {
    const auto c = static_cast<unsigned char>(entry.name[i]);
    name += kHex[c >> 4];
    name += kHex[c & 0xF];
  }
  if (twin > 0) name += "-" + std::to_string(twin + 1);
  return name + kReplaySuffix;
}

// Reads what `pred` accepts at `at`, at least one character; false for none.
template <typename Pred>
bool skipall(const std::string &text, size_t &at, Pred pred) {
  const size_t from = at;
  while (at < text.size() && pred(text[at])) at++;
  return at > from;
}
bool skipchar(const std::string &text, size_t &at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  at++;
  return true;
}
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }
bool ishexchar(char c) { return isdigitchar(c) || (c >= 'a' && c <= 'f'); }
bool istempchar(char c) {
  return isdigitchar(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool number(const std::string &text, size_t &at) {
  skipchar(text, at, '-');
  return skipall(text, at, isdigitchar);
}

// True for a name replayname() gives, or one of its temporary files
// (`temp` then); every other file in the folder is the player's business.
bool isreplayname(const std::string &name, bool &temp) {
  size_t at = 0;
  if (!skipchar(name, at, 't') || at >= name.size() || name[at] < '1' ||
      name[at] >= '1' + cHScore::kNumTables)
    return false;
  at++;
  for (int field = 0; field < 3; field++) {
    if (!skipchar(name, at, '-') || !number(name, at)) return false;
  }
  if (!skipchar(name, at, '-')) return false;
  const size_t hex = at;
  skipall(name, at, ishexchar);
  if ((at - hex) % 2 != 0) return false;
  if (skipchar(name, at, '-') && !skipall(name, at, isdigitchar)) return false;
  const size_t suffix = std::strlen(kReplaySuffix);
  if (name.compare(at, suffix, kReplaySuffix) != 0) return false;
  at += suffix;
  temp = at < name.size();
  if (!temp) return true;
  const size_t random = at + 1;
  return skipchar(name, at, '.') && skipall(name, at, istempchar) && at == name.size() &&
         at - random == kTempChars;
}

bool writeall(int fd, const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Six characters for a temporary name: the process and a count, so that no
// two writes at once pick the same (a name left by a killed run is skipped,
// as the file is made exclusively); nothing drawn from the game's random
// sequence, which replays count.
std::string tempchars() {
  static unsigned long long calls = 0;
  static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned long long mix = static_cast<unsigned long long>(getpid()) * 2654435761ULL + ++calls;
  std::string chars;
  for (size_t i = 0; i < kTempChars; i++) {
    chars += kChars[mix % (sizeof kChars - 1)];
    mix /= sizeof kChars - 1;
  }
  return chars;
}

// Replaces `name` in `folder` crash-safely: a fresh temporary file beside it,
// flushed and renamed over the name, all relative to the folder opened.
bool writeat(int folder, const std::string &name, const std::string &bytes) {
  std::string temp;
  int fd = -1;
  for (int i = 0; i < kTempTries && fd < 0; i++) {
    temp = name + "." + tempchars();
    fd = openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                kReplayFileMode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = writeall(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && renameat(folder, temp.c_str(), folder, name.c_str()) == 0;
  if (!ok) {
    unlinkat(folder, temp.c_str(), 0);
    return false;
  }
  fsync(folder);
  return true;
}

// Reads and decodes the replay `name` of `folder` by the rules for outside
// files: a regular file, not through a link, at most the replay's cap.
cReplay::eRefusal loadat(int folder, const std::string &name, cReplay &replay) {
  const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cReplay::eRefusal::kUnreadable;
  struct stat st {};
  cReplay::eRefusal refusal = cReplay::eRefusal::kNone;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    refusal = cReplay::eRefusal::kUnreadable;
  } else if (st.st_size > static_cast<off_t>(cReplay::kMaxFileBytes)) {
    refusal = cReplay::eRefusal::kTooLarge;
  }
  std::string bytes;
  char block[16384];
  while (refusal == cReplay::eRefusal::kNone) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) refusal = cReplay::eRefusal::kUnreadable;
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
    if (bytes.size() > cReplay::kMaxFileBytes) refusal = cReplay::eRefusal::kTooLarge;
  }
  close(fd);
  return refusal != cReplay::eRefusal::kNone ? refusal : cReplay::decode(bytes, replay);
}

bool sametime(const struct timespec &a, const struct timespec &b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

enum class eLock { kGot, kBusy, kFailed };

// The save's lock file. Opened for reading only: a lock needs no more, so
// players sharing the folder through a group take turns on one file whoever
// made it; made group-writable where the folder is, as the folder's owner
// meant it to be shared.
int openlock(const std::string &folder, const std::string &path) {
  struct stat dir {};
  const mode_t mode =
      kLockMode | (stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_IWGRP) ? S_IWGRP : 0);
  const std::string lockpath = path + kLockSuffix;
  int fd = open(lockpath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd >= 0) {
    fchmod(fd, mode);  // past the umask
  } else if (errno == EEXIST) {
    fd = open(lockpath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  return fd;
}

// Tries the lock until it is got, a few seconds pass or a quit is asked for:
// a game stopped inside its save must not keep this one from ending. The
// pauses are real ones, as the other game's save runs in real time whatever
// clock this one is on; a quit signal cuts a pause short.
eLock takelock(int fd) {
  const Uint32 start = cClock::real();
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return eLock::kGot;
    if (errno != EWOULDBLOCK && errno != EINTR) return eLock::kFailed;
    const Uint32 waited = cClock::real() - start;
    if (cSignals::quitrequested() || waited >= kLockWaitMs) return eLock::kBusy;
    if (g_lockwaithook != nullptr) g_lockwaithook(waited);
    const struct timespec pause = {0, static_cast<long>(kLockPollMs) * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

std::string infolder(const std::string &folder, const std::string &name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

cReplay::sRow replayrow(int table, const SCOREENTRY &entry) {
  cReplay::sRow row;
  row.table = table;
  row.name.assign(entry.name, strnlen(entry.name, cHScore::kNameLen));
  row.score = entry.score;
  row.hitratio = entry.hitratio;
  row.waves = entry.waves;
  return row;
}
std::string installedscores() { return cDataDir::path(kScoreFile); }

// The character a key types into a name, 0 for keys that type none. Letters
// come in capitals with Shift or Caps Lock (not both); digits, '-' and '.' from
// the main keys unshifted, as Shift turns those into other signs, and from the
// keypad either way.
char namechar(int code, bool shift, bool caps) {
  if (code >= kKeyA && code <= kKeyZ) {
    const char letter = static_cast<char>('a' + (code - kKeyA));
    return shift != caps ? static_cast<char>(letter - 'a' + 'A') : letter;
  }
  if (code >= kKeyKp0 && code <= kKeyKp9) return static_cast<char>('0' + (code - kKeyKp0));
  if (code == kKeyKpMinus) return '-';
  if (code == kKeyKpPeriod) return '.';
  if (code == kKeySpace) return ' ';
  if (shift) return 0;
  if (code >= kKey0 && code <= kKey9) return static_cast<char>('0' + (code - kKey0));
  if (code == kKeyMinus) return '-';
  if (code == kKeyPeriod) return '.';
  return 0;
}

bool allblank(const std::string &text) { return text.find_first_not_of(' ') == std::string::npos; }

// One whole token as an integer with base detection (0x hex, 0 octal).
bool parsenumber(const std::string &token, long &value) {
  errno = 0;
  char *end = nullptr;
  value = strtol(token.c_str(), &end, 0);
  return end != token.c_str() && *end == '\0' && errno == 0;
}

// Reads one line without its line feed; false at the end of the file.
bool nextline(FILE *file, std::string &line) {
  line.clear();
  int c;
  while ((c = getc(file)) != EOF) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}
}  // namespace

VTX_SINGLETON_DEFINE(cHScore)

cHScore::cHScore()
    : showmode(0),
      bnewscore(false),
      bplaceholder(false),
      namepos(0),
      scorepos(0),
      entrytable(0),
      numown(0),
      nextid(1),
      lastoffered(0),
      replaysrefused(false),
      bunsaved(false) {
  memset(marked, 0, sizeof marked);
  memset(score, 0, sizeof score);
  memset(disk, 0, sizeof disk);
  memset(owner, 0, sizeof owner);
  memset(own, 0, sizeof own);
}

cHScore::~cHScore() {
  if (bunsaved) save();
}

void cHScore::setlockwaithook(LockWaitHook hook) { g_lockwaithook = hook; }

std::string cHScore::getname(int table, int row) const {
  const char *name = score[table][row].name;
  return std::string(name, strnlen(name, kNameLen));
}

void cHScore::setname(SCOREENTRY &entry, const std::string &text) {
  memset(entry.name, 0, sizeof entry.name);
  memcpy(entry.name, text.data(), text.size() < sizeof entry.name ? text.size() : kNameLen);
}

// A line as save() writes it: the name, a blank, then score, hit ratio and
// waves. Taking the last three numbers lets a name hold blanks or be empty;
// a line without that shape is read field by field as far as it goes.
void cHScore::readline(const std::string &line, SCOREENTRY &entry) {
  long values[3];
  size_t pos = line.find_last_not_of(kSpaces);
  bool shaped = pos != std::string::npos;
  size_t start = 0;
  for (int k = 2; shaped && k >= 0; k--) {
    start = line.find_last_of(kSpaces, pos);
    start = start == std::string::npos ? 0 : start + 1;
    shaped = parsenumber(line.substr(start, pos - start + 1), values[k]);
    if (shaped && k > 0) {
      shaped = start > 0 && (pos = line.find_last_not_of(kSpaces, start - 1)) != std::string::npos;
    }
  }
  if (shaped && start > 0) {
    setname(entry, line.substr(0, start - 1));
    entry.score = values[0];
    entry.hitratio = static_cast<Sint32>(values[1]);
    entry.waves = static_cast<Sint32>(values[2]);
    return;
  }
  char name[kNameLen + 1];
  int hitratio, waves;
  const int fields = sscanf(line.c_str(), "%10s %li %i %i", name, &entry.score, &hitratio, &waves);
  if (fields >= 1) setname(entry, name);
  if (fields >= 3) entry.hitratio = hitratio;
  if (fields >= 4) entry.waves = waves;
}

bool cHScore::readtables(const std::string &path, Tables &tables) {
  FILE *file = path.empty() ? nullptr : cFileReader::open(path, cFileReader::kScores);
  if (file == nullptr) return false;
  memset(tables, 0, sizeof tables);
  std::string line;
  int row = 0;
  while (row < kNumTables * kNumRows && nextline(file, line)) {
    // Blank lines carry no row, as with a whitespace-skipping scan.
    if (line.find_first_not_of(kSpaces) == std::string::npos) continue;
    readline(line, tables[row / kNumRows][row % kNumRows]);
    row++;
  }
  fclose(file);
  return true;
}

bool cHScore::load() {
  const bool read = readtables(playerscores(), score) || readtables(installedscores(), score);
  memset(owner, 0, sizeof owner);
  if (!read) {
    printf("failed to open hscore.dat\n");
    printf("creating dummy highscore tables...\n");
    createdummytables();
    memcpy(disk, score, sizeof disk);
    save();  // without a place for the file the tables simply stay in memory
    return true;
  }
  memcpy(disk, score, sizeof disk);
  markreplays();
  printf("hishcores loaded\n");
  return true;
}

bool cHScore::createdummytables() {
  for (auto &table : score) {
    for (auto &entry : table) {
      setname(entry, kDummyName);
      entry.score = kDummyScore;
      entry.hitratio = kDummyHitRatio;
      entry.waves = kDummyWaves;
    }
  }
  printf("dummy tables generated,saving to hscore.dat\n");
  return true;
}

std::string cHScore::formattables(const Tables &tables) {
  std::string text;
  char line[kNameLen + 3 * 24];
  for (const auto &table : tables) {
    for (const auto &entry : table) {
      snprintf(line, sizeof line, "%.*s %ld %d %d\n",
               static_cast<int>(strnlen(entry.name, kNameLen)), entry.name, entry.score,
               static_cast<int>(entry.hitratio), static_cast<int>(entry.waves));
      text += line;
    }
  }
  return text;
}

int cHScore::insert(SCOREENTRY (&table)[kNumRows], Sint32 (&owners)[kNumRows],
                    const SCOREENTRY &entry, Sint32 id) {
  if (entry.score < table[kNumRows - 1].score) return -1;
  table[kNumRows - 1] = entry;
  owners[kNumRows - 1] = id;
  // Passes until nothing moves; a result rises above every lower score and
  // stays below older equal ones.
  int row = kNumRows - 1;
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int n = kNumRows - 1; n >= 1; n--) {
      if (table[n].score <= table[n - 1].score) continue;
      std::swap(table[n], table[n - 1]);
      std::swap(owners[n], owners[n - 1]);
      if (row == n) {
        row = n - 1;
      } else if (row == n - 1) {
        row = n;
      }
      exchanged = true;
    }
  }
  return row;
}

int cHScore::rowof(Sint32 id, int table) const {
  for (int row = 0; row < kNumRows; row++) {
    if (owner[table][row] == id) return row;
  }
  return -1;
}

namespace {
bool samerow(const SCOREENTRY &a, const SCOREENTRY &b) {
  return strncmp(a.name, b.name, cHScore::kNameLen) == 0 && a.score == b.score &&
         a.waves == b.waves && a.hitratio == b.hitratio;
}
}  // namespace

void cHScore::mergeown(Tables &merged, Owners &mergedowners) const {
  memset(mergedowners, 0, sizeof mergedowners);
  for (int i = 0; i < numown; i++) {
    const sOwnEntry &mine = own[i];
    const int row = rowof(mine.id, mine.table);
    if (row < 0) continue;  // a later result of this run pushed it out
    SCOREENTRY(&table)[kNumRows] = merged[mine.table];
    // Where its earlier save is: among identical rows, the one of its order.
    int at = kNumRows;
    for (int n = 0, twins = 0; mine.written && n < kNumRows && twins <= mine.twin; n++) {
      if (!samerow(table[n], mine.writtenas)) continue;
      at = n;
      twins++;
    }
    // Unchanged since, it keeps its place: among identical rows that is what
    // names each one's replay.
    if (mine.written && at < kNumRows && samerow(score[mine.table][row], mine.writtenas)) {
      mergedowners[mine.table][at] = mine.id;
      continue;
    }
    // Its earlier save still in the file gives way to the row as it is now. Without
    // it (pushed out, or the file replaced) the row enters anew if it still scores.
    if (mine.written && at < kNumRows) {
      for (int n = at; n < kNumRows - 1; n++) {
        table[n] = table[n + 1];
        mergedowners[mine.table][n] = mergedowners[mine.table][n + 1];
      }
      memset(&table[kNumRows - 1], 0, sizeof table[kNumRows - 1]);
      table[kNumRows - 1].score = LONG_MIN;  // a free row, whatever the entry scores
      mergedowners[mine.table][kNumRows - 1] = 0;
    }
    insert(table, mergedowners[mine.table], score[mine.table][row], mine.id);
  }
}

void cHScore::settables(const Tables &merged, const Owners &mergedowners) {
  const Sint32 naming = bnewscore ? owner[entrytable][scorepos] : 0;
  memcpy(score, merged, sizeof score);
  memcpy(owner, mergedowners, sizeof owner);
  memcpy(disk, merged, sizeof disk);
  // Results whose name is final are in the file for good; the one being
  // named is written again by the next save.
  int kept = 0;
  for (int i = 0; i < numown; i++) {
    sOwnEntry mine = own[i];
    const int row = rowof(mine.id, mine.table);
    if (row < 0 || mine.id != naming) continue;
    mine.written = true;
    mine.writtenas = score[mine.table][row];
    mine.twin = 0;
    for (int above = 0; above < row; above++)
      mine.twin += samerow(score[mine.table][above], mine.writtenas);
    own[kept++] = mine;
    scorepos = row;
  }
  numown = kept;
  if (naming != 0 && kept == 0) {
    // Other games' results pushed it out of the table: nothing is left to name.
    bnewscore = false;
    namepos = 0;
    scorepos = 0;
  }
}

bool cHScore::save() {
  const std::string folder = cPlayerDir::folder(cPlayerDir::kData);
  if (!cPlayerDir::make(folder)) {
    printf("no folder for the player's hscore.dat: the high scores stay in memory\n");
    return false;
  }
  const std::string path = playerscores();
  // Saves of several games at once take turns, each merging into the file the
  // previous one wrote.
  const int lock = openlock(folder, path);
  const eLock got = lock >= 0 ? takelock(lock) : eLock::kFailed;
  bool done = got == eLock::kGot;
  std::vector<sStale> stale;
  int replays = -1;
  if (done) {
    cFileWriter::removestale(path, kStaleTempSeconds);
    Tables merged;
    if (!readtables(path, merged) && !readtables(installedscores(), merged)) {
      memcpy(merged, disk, sizeof merged);
    }
    Owners mergedowners;
    mergeown(merged, mergedowners);
    done = cFileWriter::replace(path, formattables(merged)) == cFileWriter::kDone;
    if (done) {
      replays = writereplays(merged, mergedowners, stale);
      settables(merged, mergedowners);
    }
  }
  if (lock >= 0) close(lock);  // also lets go of the lock
  if (got == eLock::kBusy) {
    printf("hscore.dat is locked by another game: the results are saved at the next chance\n");
    bunsaved = true;
    return false;
  }
  if (!done) {
    printf("failed to create hscore.dat\n");
    return false;
  }
  bunsaved = false;
  if (replays >= 0) {
    tidy(replays, stale);
    close(replays);
  }
  droptapes();
  markreplays();
  printf("highscores saved\n");
  return true;
}

void cHScore::checkfornewentry(long tscore, int ratio, int waves, int gmode) {
  if (gmode < 0 || gmode >= kNumTables) return;
  SCOREENTRY entry;
  memset(&entry, 0, sizeof entry);
  setname(entry, kNewEntryName);
  entry.score = tscore;
  entry.waves = waves;
  entry.hitratio = ratio;
  const Sint32 id = nextid++;
  const int row = insert(score[gmode], owner[gmode], entry, id);
  lastoffered = row < 0 ? 0 : id;
  markreplays();
  if (row < 0) return;
  bnewscore = true;
  scorepos = row;
  entrytable = gmode;
  // The offered name is a placeholder: the first character typed replaces it.
  bplaceholder = true;
  namepos = 0;
  // Every row holds a result, so there is always a free record: at most one per row.
  int slot = 0;
  while (slot < numown && rowof(own[slot].id, own[slot].table) >= 0) slot++;
  own[slot] = sOwnEntry{id, gmode, false, entry, 0};
  if (slot == numown) numown++;
}

void cHScore::update() {
  if (!bnewscore) return;
  const cKeyboard *keyboard = cKeyboard::getInstance();
  // Every press of the frame in the order made, so that quick typing loses no letter.
  for (const sInputEvent &event : keyboard->taken()) {
    if (event.type != sInputEvent::kKeyDown) continue;
    const int code = event.key;
    if (code == kKeyReturn || code == kKeyKpEnter) {
      finishentry();
      cSound::getInstance()->playwav(Sample::kName);
      return;
    }
    editname(code, keyboard->shifted(code), (event.mod & kModCaps) != 0);
  }
}

void cHScore::editname(int code, bool shift, bool caps) {
  SCOREENTRY &entry = score[entrytable][scorepos];
  std::string name = bplaceholder ? std::string() : getname(entrytable, scorepos);
  size_t at = std::min(static_cast<size_t>(namepos), name.size());
  const std::string before = name;
  const size_t from = at;
  switch (code) {
    case kKeyBackspace:
      if (at > 0) name.erase(--at, 1);
      break;
    case kKeyDelete:
      if (at < name.size()) name.erase(at, 1);
      break;
    case kKeyLeft:
      if (at > 0) at--;
      break;
    case kKeyRight:
      if (at < name.size()) at++;
      break;
    case kKeyHome:
      at = 0;
      break;
    case kKeyEnd:
      at = name.size();
      break;
    default: {
      const char c = namechar(code, shift, caps);
      if (c != 0 && name.size() < static_cast<size_t>(kNameLen)) name.insert(at++, 1, c);
      break;
    }
  }
  if (name == before && at == from) return;
  // With every character gone the placeholder is back, and the next one typed replaces it.
  bplaceholder = name.empty();
  setname(entry, bplaceholder ? kNewEntryName : name);
  namepos = static_cast<Sint32>(at);
  // The name's own table comes back into view, its cursor with it.
  showmode = entrytable;
}

void cHScore::finishentry() {
  // A name of blanks alone would leave the row nameless: it keeps the placeholder.
  if (bnewscore && allblank(getname(entrytable, scorepos)))
    setname(score[entrytable][scorepos], kNewEntryName);
  namepos = 0;
  scorepos = 0;
  bnewscore = false;
  bplaceholder = false;
}

void cHScore::render(SDL_Surface *screen) {
  cFont *font = cFont::getInstance();
  font->setcolor(255, 0, 0);
  if (showmode < 0 || showmode >= kNumTables) {
    font->setcolor(255, 255, 255);
    return;
  }
  font->print(screen, kTitleX, kTitleY, "%s", kTitles[showmode]);
  const bool editing = bnewscore && showmode == entrytable;
  if (editing) {
    font->setcolor(0, 255, 255);
    font->print(screen, kPromptRight - font->textwidth(kEntryPrompt), kPromptY, "%s", kEntryPrompt);
  }
  for (int j = 0; j < kNumRows; j++) {
    const SCOREENTRY &entry = score[showmode][j];
    const int y = kRowY[j];
    if (editing && j == scorepos) {
      font->setcolor(0, 255, 255);
    } else {
      font->setcolor(255, 0, j == kShadedRow ? 5 : 0);
    }
    const std::string name = getname(showmode, j);
    font->print(screen, kNameX, y, "%s", name.c_str());
    if (haswatch(showmode, j)) {
      font->setcolor(255, 255, 0);
      font->print(screen, kWatchMarkX, y, ">");
      font->setcolor(255, 0, j == kShadedRow ? 5 : 0);
    }
    if (editing && j == scorepos) {
      std::string typed = name.substr(0, static_cast<size_t>(namepos));
      typed.resize(static_cast<size_t>(namepos), ' ');
      font->print(screen, kNameX + font->textwidth(typed), y + kCursorDrop, "_");
    }
    font->print(screen, kScoreX, y, "%ld", entry.score);
    if (showmode == kEndlessTable) {
      const int waves = static_cast<int>(entry.waves);
      font->print(screen, kThirdX, y, "%d %s", waves, waves == 1 ? "WAVE" : "WAVES");
    } else {
      font->print(screen, kThirdX, y, "%d%% HIT RATIO", static_cast<int>(entry.hitratio));
    }
  }
  font->setcolor(255, 255, 255);
}

// ---- replays

void cHScore::keepreplay(const cReplay &replay) {
  // No frames: the recorder said why there is no replay to keep.
  if (lastoffered != 0 && !replay.lengths.empty()) tapes[lastoffered] = replay.encode();
  lastoffered = 0;
}

std::string cHScore::rowfile(const Tables &tables, int table, int row) {
  int twin = 0;
  for (int above = 0; above < row; above++)
    twin += samerow(tables[table][above], tables[table][row]);
  return replayname(table, tables[table][row], twin);
}

std::string cHScore::replaypath(int table, int row) const {
  const std::string folder = replayfolder();
  if (folder.empty()) return "";
  return infolder(folder, rowfile(score, table, row));
}

int cHScore::openreplays(bool create) {
  const std::string folder = replayfolder();
  if (folder.empty() || replaysrefused) return -1;
  if (create && cPlayerDir::make(cPlayerDir::folder(cPlayerDir::kData)))
    mkdir(folder.c_str(), kReplayFolderMode);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return -1;  // made with the first replay
  struct stat st {};
  // Files are removed in there: a link to somewhere else, or a folder
  // somebody else owns, is not ours to tidy.
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) return fd;
  if (fd >= 0) close(fd);
  replaysrefused = true;
  printf("%s is not the game's own folder: replays are kept in memory this run\n", folder.c_str());
  return -1;
}

SDL_Rect cHScore::rowrect(int row) {
  SDL_Rect rect;
  rect.x = kRowLeft;
  rect.y = static_cast<Sint16>(kRowY[row] - kRowAbove);
  rect.w = kRowRight;
  rect.h = static_cast<Uint16>(kRowY[row] + kRowBelow);
  return rect;
}

bool cHScore::haswatch(int table, int row) const {
  if (table < 0 || table >= kNumTables || row < 0 || row >= kNumRows) return false;
  const Sint32 id = owner[table][row];
  return (id != 0 && tapes.count(id) != 0) || marked[table][row] ||
         (!unwritten.empty() && unwritten.count(rowfile(score, table, row)) != 0);
}

bool cHScore::replayof(int table, int row, cReplay &replay) const {
  if (!haswatch(table, row)) return false;
  const cReplay::sRow wanted = replayrow(table, score[table][row]);
  const auto tape = tapes.find(owner[table][row]);
  if (owner[table][row] != 0 && tape != tapes.end() &&
      cReplay::decode(tape->second, replay) == cReplay::eRefusal::kNone) {
    replay.row = wanted;
    return true;
  }
  const std::string name = rowfile(score, table, row);
  const auto kept = unwritten.find(name);
  if (kept != unwritten.end() && cReplay::decode(kept->second, replay) == cReplay::eRefusal::kNone)
    return true;
  const int folder = const_cast<cHScore *>(this)->openreplays(false);
  cReplay::eRefusal refusal =
      folder >= 0 ? loadat(folder, name, replay) : cReplay::eRefusal::kUnreadable;
  if (folder >= 0) close(folder);
  if (refusal == cReplay::eRefusal::kNone && !(replay.row == wanted))
    refusal = cReplay::eRefusal::kOtherRow;
  if (refusal == cReplay::eRefusal::kNone) return true;
  printf("cannot play %s: the replay is %s\n", replaypath(table, row).c_str(),
         cReplay::reason(refusal));
  return false;
}

int cHScore::writereplays(const Tables &merged, const Owners &mergedowners,
                          std::vector<sStale> &stale) {
  bool towrite = false;
  for (int t = 0; t < kNumTables; t++) {
    for (Sint32 id : mergedowners[t]) towrite = towrite || (id != 0 && tapes.count(id) != 0);
  }
  // The folder comes with the first replay; without one there is nothing to tidy.
  const int folder = openreplays(towrite);
  std::set<std::string> kept;
  for (int t = 0; t < kNumTables; t++) {
    for (int r = 0; r < kNumRows; r++) {
      const std::string name = rowfile(merged, t, r);
      kept.insert(name);
      const auto tape = tapes.find(mergedowners[t][r]);
      if (mergedowners[t][r] == 0 || tape == tapes.end()) continue;
      cReplay replay;
      if (cReplay::decode(tape->second, replay) != cReplay::eRefusal::kNone) continue;
      replay.row = replayrow(t, merged[t][r]);
      const std::string bytes = replay.encode();
      if (folder >= 0 && writeat(folder, name, bytes)) {
        unwritten.erase(name);
        continue;
      }
      if (folder >= 0) printf("failed to save the replay %s\n", name.c_str());
      unwritten[name] = bytes;
    }
  }
  if (folder < 0) return -1;
  // A row pushed out of its table leaves a file no row names; so does a
  // write that was killed, once it is old. Listed while the lock keeps other
  // games' saves out, removed once it is let go.
  const int listing = dup(folder);
  DIR *dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    if (listing >= 0) close(listing);
    return folder;
  }
  const time_t now = time(nullptr);
  int looked = 0;
  while (looked < kTidyLook && stale.size() < kTidyTake) {
    const dirent *entry = readdir(dir);
    if (entry == nullptr) break;
    looked++;
    const std::string name = entry->d_name;
    bool temp = false;
    if (!isreplayname(name, temp) || (!temp && kept.count(name) != 0)) continue;
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (temp && now - st.st_mtime <= kStaleTempSeconds) continue;  // perhaps a save running now
    stale.push_back(sStale{name, st.st_ino, st.st_ctim});
  }
  closedir(dir);
  return folder;
}

void cHScore::tidy(int folder, const std::vector<sStale> &stale) {
  // Only the very file listed: another game may have written that name since.
  for (const sStale &file : stale) {
    struct stat st {};
    if (fstatat(folder, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        st.st_ino == file.inode && sametime(st.st_ctim, file.changed))
      unlinkat(folder, file.name.c_str(), 0);
  }
}

void cHScore::markreplays() {
  const int folder = openreplays(false);
  for (int t = 0; t < kNumTables; t++) {
    for (int r = 0; r < kNumRows; r++) {
      struct stat st {};
      marked[t][r] = folder >= 0 &&
                     fstatat(folder, rowfile(score, t, r).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISREG(st.st_mode);
    }
  }
  if (folder >= 0) close(folder);
}

void cHScore::droptapes() {
  for (auto tape = tapes.begin(); tape != tapes.end();) {
    bool held = false;
    for (const auto &table : owner) {
      for (Sint32 id : table) held = held || id == tape->first;
    }
    tape = held ? std::next(tape) : tapes.erase(tape);
  }
  std::set<std::string> named;
  for (int t = 0; t < kNumTables; t++) {
    for (int r = 0; r < kNumRows; r++) named.insert(rowfile(score, t, r));
  }
  for (auto kept = unwritten.begin(); kept != unwritten.end();)
    kept = named.count(kept->first) != 0 ? std::next(kept) : unwritten.erase(kept);
}
