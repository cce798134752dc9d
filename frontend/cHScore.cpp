#include "frontend/cHScore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"
#include "platform/cFileWriter.h"
#include "platform/cPlayerDir.h"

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

const int kTitleX = 240, kTitleY = 80;
// The name entry's prompt, under the picture's hints, and its cursor under
// the letter being typed.
const char kEntryPrompt[] = "TYPE YOUR NAME, RETURN TO SAVE";
const int kPromptRight = 600, kPromptY = 56;  // right-aligned on the table's edge
const int kCursorDrop = 5;                    // pixels below the row's text
const int kNameX = 53, kScoreX = 200, kThirdX = 400;
const int kWatchMarkX = 42;                           // before the name: the row has a replay
const int kEndlessTable = cSystem::kModeEndless - 1;  // a mode's table is mode - 1
const int kShadedRow = 5;                             // drawn in a red of its own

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
// A temporary file this old was left by a save that was killed.
const long kStaleTempSeconds = 60;

std::string playerscores() { return cPlayerDir::path(cPlayerDir::kData, kScoreFile); }

constexpr char kReplayFolder[] = "replays";
constexpr char kReplaySuffix[] = ".vtxr";
// A row's screen band: its text with a little room, its frame clear of the table's edge.
constexpr int kRowLeft = 40, kRowRight = 600, kRowAbove = 6, kRowBelow = 20;  // pixels

std::string replayfolder() { return cPlayerDir::path(cPlayerDir::kData, kReplayFolder); }

// Named by the row, so that a row finds its file and a row pushed out leaves
// a file no row names; the name in hexadecimal, as it may hold any byte.
std::string replayname(int table, const SCOREENTRY &entry) {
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
  return name + kReplaySuffix;
}

std::string infolder(const std::string &folder, const std::string &name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

bool endswith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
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

bool isletter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
      namepos(0),
      scorepos(0),
      entrytable(0),
      numown(0),
      nextid(1),
      lastoffered(0) {
  memset(marked, 0, sizeof marked);
  memset(score, 0, sizeof score);
  memset(disk, 0, sizeof disk);
  memset(owner, 0, sizeof owner);
  memset(own, 0, sizeof own);
}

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
    int at = 0;
    while (mine.written && at < kNumRows && !samerow(table[at], mine.writtenas)) at++;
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
  const int lock =
      open((path + kLockSuffix).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kLockMode);
  bool done = lock >= 0 && flock(lock, LOCK_EX) == 0;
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
      writereplays(merged, mergedowners);
      settables(merged, mergedowners);
    }
  }
  if (lock >= 0) close(lock);  // also lets go of the lock
  if (!done) {
    printf("failed to create hscore.dat\n");
    return false;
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
  // Every row holds a result, so there is always a free record: at most one per row.
  int slot = 0;
  while (slot < numown && rowof(own[slot].id, own[slot].table) >= 0) slot++;
  own[slot] = sOwnEntry{id, gmode, false, entry};
  if (slot == numown) numown++;
}

void cHScore::update() {
  if (!bnewscore) return;
  char *name = score[entrytable][scorepos].name;
  const cKeyboard *keyboard = cKeyboard::getInstance();
  const char *lastkey = keyboard->getlastkey();
  if (strlen(lastkey) == 1 && isletter(lastkey[0])) {
    name[namepos] = lastkey[0];
    if (namepos <= kNameLen - 2) namepos++;
  }
  if (keyboard->keypressed(kKeyBackspace)) {
    name[namepos] = ' ';
    if (namepos > 0) namepos--;
  }
  if (keyboard->keypressed(kKeySpace)) {
    name[namepos] = ' ';
    if (namepos <= kNameLen - 2) namepos++;
  }
  if (keyboard->keypressed(kKeyReturn)) {
    finishentry();
    cSound::getInstance()->playwav(cSound::kSampleName);
  }
}

void cHScore::finishentry() {
  namepos = 0;
  scorepos = 0;
  bnewscore = false;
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
      font->print(screen, kThirdX, y, "%d WAVES", static_cast<int>(entry.waves));
    } else {
      font->print(screen, kThirdX, y, "%d %%HIT RATIO", static_cast<int>(entry.hitratio));
    }
  }
  font->setcolor(255, 255, 255);
}

// ---- replays

void cHScore::keepreplay(const cReplay &replay) {
  if (lastoffered != 0) tapes[lastoffered] = replay.encode();
  lastoffered = 0;
}

std::string cHScore::replaypath(int table, int row) const {
  const std::string folder = replayfolder();
  if (folder.empty()) return "";
  return infolder(folder, replayname(table, score[table][row]));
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
  return (id != 0 && tapes.count(id) != 0) || marked[table][row];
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
  const std::string path = replaypath(table, row);
  cReplay::eRefusal refusal = cReplay::load(path, replay);
  if (refusal == cReplay::eRefusal::kNone && !(replay.row == wanted))
    refusal = cReplay::eRefusal::kOtherRow;
  if (refusal == cReplay::eRefusal::kNone) return true;
  printf("cannot play %s: the replay is %s\n", path.c_str(), cReplay::reason(refusal));
  return false;
}

void cHScore::writereplays(const Tables &merged, const Owners &mergedowners) {
  const std::string folder = replayfolder();
  bool towrite = false;
  for (int t = 0; t < kNumTables; t++) {
    for (Sint32 id : mergedowners[t]) towrite = towrite || (id != 0 && tapes.count(id) != 0);
  }
  // The folder comes with the first replay; without one there is nothing to tidy.
  if (folder.empty() || (towrite && !cPlayerDir::make(folder))) return;
  std::set<std::string> kept;
  for (int t = 0; t < kNumTables; t++) {
    for (int r = 0; r < kNumRows; r++) {
      const std::string name = replayname(t, merged[t][r]);
      kept.insert(name);
      const auto tape = tapes.find(mergedowners[t][r]);
      if (mergedowners[t][r] == 0 || tape == tapes.end()) continue;
      cReplay replay;
      if (cReplay::decode(tape->second, replay) != cReplay::eRefusal::kNone) continue;
      replay.row = replayrow(t, merged[t][r]);
      if (!replay.save(infolder(folder, name)))
        printf("failed to save the replay %s\n", name.c_str());
    }
  }
  // A row pushed out of its table takes its replay with it; so does a write
  // that was killed, once it is old.
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || kept.count(name) != 0) continue;
    const std::string path = infolder(folder, name);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (endswith(name, kReplaySuffix) || now - st.st_mtime > kStaleTempSeconds)
      unlink(path.c_str());
  }
  closedir(dir);
}

void cHScore::markreplays() {
  for (int t = 0; t < kNumTables; t++) {
    for (int r = 0; r < kNumRows; r++) {
      const std::string path = replaypath(t, r);
      struct stat st {};
      marked[t][r] = !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
  }
}

void cHScore::droptapes() {
  for (auto tape = tapes.begin(); tape != tapes.end();) {
    bool held = false;
    for (const auto &table : owner) {
      for (Sint32 id : table) held = held || id == tape->first;
    }
    tape = held ? std::next(tape) : tapes.erase(tape);
  }
}
