#include "frontend/cHScore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/cDataDir.h"
#include "core/cSystem.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"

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
static_assert(sizeof kRowY / sizeof *kRowY == cHScore::NUM_ROWS, "one y per table row");

const int kTitleX = 240, kTitleY = 80;
const int kNameX = 53, kScoreX = 200, kThirdX = 400;
const int kEndlessTable = cSystem::kModeEndless - 1;  // a mode's table is mode - 1
const int kShadedRow = 5;                             // drawn in a red of its own

const char *const kTitles[] = {
    "GAME MODE: SUICIDE",  // table 0
    "GAME MODE: ENDLESS",  // table 1
    "GAME MODE: STORY",    // table 2
};
static_assert(sizeof kTitles / sizeof *kTitles == cHScore::NUM_TABLES, "one title per table");

const char kSpaces[] = " \t\r\n\v\f";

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

std::string directoryof(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A score file that is a link (to a shared games folder) is replaced at its target.
std::string targetof(const std::string &path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

// The permissions a plain fopen("wb") would give a new file.
mode_t newfilemode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void syncdirectory(const std::string &dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

VTX_SINGLETON_DEFINE(cHScore)

cHScore::cHScore() : showmode(0), bnewscore(false), namepos(0), scorepos(0), entrytable(0) {
  memset(score, 0, sizeof score);
}

std::string cHScore::getname(int table, int row) const {
  const char *name = score[table][row].name;
  return std::string(name, strnlen(name, NAME_LEN));
}

void cHScore::setname(SCOREENTRY &entry, const std::string &text) {
  memset(entry.name, 0, sizeof entry.name);
  memcpy(entry.name, text.data(), text.size() < sizeof entry.name ? text.size() : NAME_LEN);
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
  char name[NAME_LEN + 1];
  int hitratio, waves;
  const int fields = sscanf(line.c_str(), "%10s %li %i %i", name, &entry.score, &hitratio, &waves);
  if (fields >= 1) setname(entry, name);
  if (fields >= 3) entry.hitratio = hitratio;
  if (fields >= 4) entry.waves = waves;
}

bool cHScore::load() {
  FILE *file = fopen(cDataDir::path("hscore.dat").c_str(), "rb");
  if (file == nullptr) {
    printf("failed to open hscore.dat\n");
    printf("creating dummy highscore tables...\n");
    createdummytables();
    return save();
  }
  std::string line;
  int row = 0;
  while (row < NUM_TABLES * NUM_ROWS && nextline(file, line)) {
    // Blank lines carry no row, as with a whitespace-skipping scan.
    if (line.find_first_not_of(kSpaces) == std::string::npos) continue;
    readline(line, score[row / NUM_ROWS][row % NUM_ROWS]);
    row++;
  }
  fclose(file);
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

bool cHScore::writetables(FILE *file) const {
  for (const auto &table : score) {
    for (const auto &entry : table) {
      if (fprintf(file, "%.*s %ld %d %d\n", static_cast<int>(strnlen(entry.name, NAME_LEN)),
                  entry.name, entry.score, static_cast<int>(entry.hitratio),
                  static_cast<int>(entry.waves)) < 0) {
        return false;
      }
    }
  }
  return true;
}

namespace {
enum class SaveResult { kDone, kFailed, kDirectoryNotWritable };

// Writes a complete new file next to the old one and renames it over it, so
// a full disk or a kill mid-write never leaves a truncated score file.
template <typename Write>
SaveResult savereplacing(const std::string &path, Write write) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) {
    const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
    return denied ? SaveResult::kDirectoryNotWritable : SaveResult::kFailed;
  }
  struct stat old;
  fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newfilemode());
  FILE *file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return SaveResult::kFailed;
  }
  bool ok = write(file) && fflush(file) == 0 && fsync(fd) == 0;
  ok = fclose(file) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return SaveResult::kFailed;
  }
  syncdirectory(directoryof(path));
  return SaveResult::kDone;
}

// For a folder we may not create files in: overwrite the file itself and
// only then cut it to the new length.
template <typename Write>
bool saveinplace(const std::string &path, Write write) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd < 0) return false;
  FILE *file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool ok = write(file) && fflush(file) == 0;
  const long length = ok ? ftell(file) : -1;
  ok = ok && length >= 0 && ftruncate(fd, length) == 0 && fsync(fd) == 0;
  return fclose(file) == 0 && ok;
}
}  // namespace

bool cHScore::save() {
  const std::string path = targetof(cDataDir::path("hscore.dat"));
  auto write = [this](FILE *file) { return writetables(file); };
  SaveResult result = savereplacing(path, write);
  if (result == SaveResult::kDirectoryNotWritable) {
    result = saveinplace(path, write) ? SaveResult::kDone : SaveResult::kFailed;
  }
  if (result != SaveResult::kDone) {
    printf("failed to create hscore.dat\n");
    return false;
  }
  printf("highscores saved\n");
  return true;
}

void cHScore::checkfornewentry(long tscore, int ratio, int waves, int gmode) {
  if (gmode < 0 || gmode >= NUM_TABLES) return;
  SCOREENTRY *table = score[gmode];
  if (tscore < table[NUM_ROWS - 1].score) return;

  SCOREENTRY &last = table[NUM_ROWS - 1];
  setname(last, kNewEntryName);
  last.score = tscore;
  last.waves = waves;
  last.hitratio = ratio;
  bnewscore = true;

  int newrow = NUM_ROWS - 1;
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int n = NUM_ROWS - 1; n >= 1; n--) {
      if (table[n].score <= table[n - 1].score) continue;
      const SCOREENTRY swap = table[n];
      table[n] = table[n - 1];
      table[n - 1] = swap;
      if (newrow == n) {
        newrow = n - 1;
      } else if (newrow == n - 1) {
        newrow = n;
      }
      exchanged = true;
    }
  }
  scorepos = newrow;
  entrytable = gmode;
}

void cHScore::update() {
  if (!bnewscore) return;
  char *name = score[entrytable][scorepos].name;
  const cKeyboard *keyboard = cKeyboard::getInstance();
  const char *lastkey = keyboard->getlastkey();
  if (strlen(lastkey) == 1 && isletter(lastkey[0])) {
    name[namepos] = lastkey[0];
    if (namepos <= NAME_LEN - 2) namepos++;
  }
  if (keyboard->keypressed(SDLK_BACKSPACE)) {
    name[namepos] = ' ';
    if (namepos > 0) namepos--;
  }
  if (keyboard->keypressed(SDLK_SPACE)) {
    name[namepos] = ' ';
    if (namepos <= NAME_LEN - 2) namepos++;
  }
  if (keyboard->keypressed(SDLK_RETURN)) {
    namepos = 0;
    scorepos = 0;
    bnewscore = false;
    cSound::getInstance()->playwav(cSound::kSampleName);
  }
}

void cHScore::render(SDL_Surface *screen) {
  cFont *font = cFont::getInstance();
  font->setcolor(255, 0, 0);
  if (showmode < 0 || showmode >= NUM_TABLES) {
    font->setcolor(255, 255, 255);
    return;
  }
  font->print(screen, kTitleX, kTitleY, "%s", kTitles[showmode]);
  const bool editing = bnewscore && showmode == entrytable;
  for (int j = 0; j < NUM_ROWS; j++) {
    const SCOREENTRY &entry = score[showmode][j];
    const int y = kRowY[j];
    if (editing && j == scorepos) {
      font->setcolor(0, 255, 255);
    } else {
      font->setcolor(255, 0, j == kShadedRow ? 5 : 0);
    }
    font->print(screen, kNameX, y, "%s", getname(showmode, j).c_str());
    font->print(screen, kScoreX, y, "%ld", entry.score);
    if (showmode == kEndlessTable) {
      font->print(screen, kThirdX, y, "%d WAVES", static_cast<int>(entry.waves));
    } else {
      font->print(screen, kThirdX, y, "%d %%HIT RATIO", static_cast<int>(entry.hitratio));
    }
  }
  font->setcolor(255, 255, 255);
}
