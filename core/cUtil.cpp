// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cUtil.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/cSettings.h"
#include "platform/cClock.h"
#include "platform/cConfigLink.h"
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"
#include "platform/cFileWriter.h"
#include "platform/cPlayerDir.h"

// Shortest frame. SDL_Flip does not pace a software surface, and motion is
// truncated to whole pixels per frame: at 20 ms every speed of the game's
// tables is a whole number of pixels per frame.
constexpr long kMinFrameMs = 20;
// A wait ends after its deadline by the sleep's overshoot: a tick on an idle
// machine, a few milliseconds on a busy one. A frame begun that late still
// counts from its deadline, so the late wakes do not add up; one begun
// later than a quarter frame starts the deadlines again from itself.
constexpr long kLateWakeMs = 5;
constexpr const char *kConfigFile = "config.cfg";
// A config line is read in pieces of at most this many characters.
constexpr int kConfigLineChars = 99;
constexpr int kConfigBufferSize = 512;
constexpr char kBom[] = "\xEF\xBB\xBF";  // UTF-8 byte order mark

VTX_SINGLETON_DEFINE(cUtil)

cUtil::cUtil()
    : LastSyncTime(0), SyncTime(0), SyncDiff(0), PassedTime(0), NextDeadline(0), bPaced(false) {}

cUtil::~cUtil() {}

void cUtil::updatetime() {
  LastSyncTime = SyncTime;
  SyncTime = static_cast<long>(cClock::real());
  SyncDiff = SyncTime - LastSyncTime;
}

void cUtil::pace() {
  const long now = static_cast<long>(cClock::real());
  // The deadlines run on from the previous one while this frame began there;
  // otherwise from this frame's start.
  long deadline = NextDeadline;
  const long chainstart = deadline - kMinFrameMs;
  if (!bPaced || SyncTime < chainstart || SyncTime > chainstart + kLateWakeMs)
    deadline = SyncTime + kMinFrameMs;
  if (now > deadline) {
    deadline = now;  // overran: the next frame counts from here
  } else if (deadline > now) {
    cClock::wait(static_cast<Uint32>(deadline - now));
  }
  NextDeadline = deadline + kMinFrameMs;
  bPaced = true;
}

float cUtil::sync(float Faktor) {
  return static_cast<float>(SyncDiff * (static_cast<double>(Faktor) / 1000.0));
}

std::string cUtil::configpath() { return cDataDir::path(kConfigFile); }

std::string cUtil::playerconfigpath() { return cPlayerDir::path(cPlayerDir::kConfig, kConfigFile); }

namespace {
// kUnreadable: the file is there but could not be opened, and the reader
// named why; whatever else keeps its file refused reads as kNoFile.
enum class Lookup { kNoFile, kUnreadable, kNoKey, kFound };

// Some editors begin a UTF-8 file with a byte order mark; it is no part of the first key.
void skipbom(FILE *file) {
  unsigned char head[sizeof kBom - 1];
  if (std::fread(head, 1, sizeof head, file) != sizeof head ||
      std::memcmp(head, kBom, sizeof head) != 0) {
    std::rewind(file);
  }
}

// A line as Windows editors end it reads as the same line with a plain newline.
void dropcarriagereturn(char *line) {
  const size_t len = std::strlen(line);
  if (len >= 2 && line[len - 2] == '\r' && line[len - 1] == '\n') {
    line[len - 2] = '\n';
    line[len - 1] = '\0';
  }
}

Lookup lookup(const std::string &path, const std::string &value,
              std::optional<std::string> &found) {
  found.reset();
  FILE *file = cFileReader::open(path, cFileReader::kConfig);
  if (file == nullptr) return cFileReader::lastcausenamed() ? Lookup::kUnreadable : Lookup::kNoFile;
  skipbom(file);
  char line[kConfigBufferSize];
  while (!std::feof(file) && !std::ferror(file)) {
    std::memset(line, 0, sizeof line);
    if (std::fgets(line, kConfigLineChars + 1, file) == nullptr) continue;
    if (line[0] == '#') continue;
    dropcarriagereturn(line);
    char *rest = nullptr;
    const char *key = strtok_r(line, "=", &rest);
    if (key == nullptr || value != key) continue;
    const char *text = strtok_r(nullptr, "=", &rest);
    if (text != nullptr) found = std::string(text);
    std::fclose(file);
    return Lookup::kFound;
  }
  std::fclose(file);
  return Lookup::kNoKey;
}

// The key of a config line by the reader's rules: leading '=' skipped, up to
// the next '=' or the end of the line.
std::string keyof(const std::string &line) {
  const size_t start = line.find_first_not_of('=');
  if (start == std::string::npos) return "";
  const size_t end = line.find('=', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Text that the reader gives back unchanged as a KEY=VALUE line.
bool storable(const std::string &key, const std::string &value) {
  const bool keyok =
      !key.empty() && key[0] != '#' && key.find_first_of("=\r\n") == std::string::npos;
  const bool valueok = value.find_first_of("=\r\n") == std::string::npos;
  return keyok && valueok && key.size() + 1 + value.size() + 1 <= kConfigLineChars;
}
}  // namespace

void cUtil::overrideconfig(const std::string &key, const std::string &value) {
  cSettings::override(key, value);
}

std::optional<std::string> cUtil::configvalue(const std::string &key) {
  // A run-only value comes first, written as a file's line would give it.
  if (const std::optional<std::string> value = cSettings::overridden(key)) return *value + "\n";
  std::optional<std::string> found;
  const std::string player = playerconfigpath();
  const Lookup own = player.empty() ? Lookup::kNoFile : lookup(player, key, found);
  if (own == Lookup::kFound) return found;
  const Lookup installed = lookup(configpath(), key, found);
  if (installed == Lookup::kNoFile && own != Lookup::kNoKey) {
    std::printf("config file: %s doesn't exist\n", configpath().c_str());
  }
  return found;
}

std::optional<std::string> cUtil::getconfigvalue(const std::string &path,
                                                 const std::string &value) {
  std::optional<std::string> found;
  if (lookup(path, value, found) == Lookup::kNoFile) {
    std::printf("config file: %s doesn't exist\n", path.c_str());
  }
  return found;
}

namespace {
// A settings change that cannot be kept is said once per file, not at every
// toggle of a key that keeps failing the same way.
bool writefailed(const std::string &path, const char *reason) {
  static std::string reported;
  if (path != reported) {
    std::printf("config file: %s cannot be written: %s\n", path.c_str(), reason);
    reported = path;
  }
  return false;
}

const char *errnoreason() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

// The player's config.cfg with `key`'s first line replaced by KEY=`value`
// (appended when missing), or with every line of `key` dropped when there is
// no value; every other line is kept as it was.
bool rewriteconfig(const std::string &key, const std::optional<std::string> &value) {
  cSettings::dropoverride(key);
  const std::string path = cUtil::playerconfigpath();
  if (!storable(key, value.value_or("")) || path.empty()) return false;
  std::string text;
  if (!cFileReader::readall(path, cFileReader::kConfig, text)) {
    struct stat st;
    errno = 0;
    if (lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
      // There, but unreadable: rewriting it would lose the lines it holds.
      return writefailed(path, errno != 0 ? errnoreason() : "the file cannot be read");
    }
    if (!value) return true;  // nothing to remove
    text.clear();
  }
  errno = 0;
  if (!cPlayerDir::make(cPlayerDir::folder(cPlayerDir::kConfig))) {
    return writefailed(path, errnoreason());
  }
  const bool bom = text.compare(0, sizeof kBom - 1, kBom) == 0;
  std::string out = bom ? std::string(kBom) : std::string();
  bool replaced = false;
  size_t pos = out.size();
  while (pos < text.size()) {
    const size_t newline = text.find('\n', pos);
    const size_t end = newline == std::string::npos ? text.size() : newline + 1;
    std::string line = text.substr(pos, end - pos);
    pos = end;
    std::string bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    const bool ours = !bare.empty() && bare[0] != '#' && keyof(bare) == key;
    if (ours && !value) continue;
    if (ours && !replaced) {
      // The pair takes the line's place; its line end stays as it was.
      out += key;
      out += '=';
      out += *value;
      out += line.substr(bare.size());
      replaced = true;
      continue;
    }
    out += line;
  }
  if (value && !replaced) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += key;
    out += '=';
    out += *value;
    out += '\n';
  }
  errno = 0;
  switch (cFileWriter::replace(path, out)) {
    case cFileWriter::kDone:
      return true;
    case cFileWriter::kWriteProtected:
      return writefailed(path, "write-protected");
    case cFileWriter::kFailed:
      break;
  }
  return writefailed(path, errnoreason());
}
}  // namespace

bool cUtil::setconfigvalue(const std::string &key, const std::string &value) {
  return rewriteconfig(key, value);
}

bool cUtil::unsetconfigvalue(const std::string &key) { return rewriteconfig(key, std::nullopt); }

bool cUtil::collision(SDL_Rect objekt1, SDL_Rect objekt2) {
  // Right and bottom edges live in SDL_Rect's unsigned fields; an edge left of
  // or above the screen wraps there and must read back as negative.
  const Sint16 right1 = static_cast<Sint16>(objekt1.w);
  const Sint16 bottom1 = static_cast<Sint16>(objekt1.h);
  const Sint16 right2 = static_cast<Sint16>(objekt2.w);
  const Sint16 bottom2 = static_cast<Sint16>(objekt2.h);
  if (bottom1 < objekt2.y) return false;
  if (objekt1.y > bottom2) return false;
  if (right1 < objekt2.x) return false;
  if (objekt1.x > right2) return false;
  return true;
}

namespace {
Sint16 saturate(int v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<Sint16>(v);
}
}  // namespace

SDL_Rect cUtil::edgerect(int left, int top, int right, int bottom) {
  SDL_Rect r;
  r.x = saturate(left);
  r.y = saturate(top);
  // Stored as the signed value's bits, which collision() reads back as signed.
  r.w = static_cast<Uint16>(saturate(right));
  r.h = static_cast<Uint16>(saturate(bottom));
  return r;
}

void cUtil::drawpixel(SDL_Surface *screen, int x, int y, Uint8 R, Uint8 G, Uint8 B) {
  const Uint32 color = SDL_MapRGB(screen->format, R, G, B);
  const bool locked = SDL_MUSTLOCK(screen);
  if (locked && SDL_LockSurface(screen) < 0) return;
  Uint8 *row = static_cast<Uint8 *>(screen->pixels) + y * screen->pitch;
  switch (screen->format->BytesPerPixel) {
    case 1:
      row[x] = static_cast<Uint8>(color);
      break;
    case 2:
      reinterpret_cast<Uint16 *>(row)[x] = static_cast<Uint16>(color);
      break;
    case 3:
      row[3 * x] = static_cast<Uint8>(color);
      row[3 * x + 1] = static_cast<Uint8>(color >> 8);
      row[3 * x + 2] = static_cast<Uint8>(color >> 16);
      break;
    case 4:
      reinterpret_cast<Uint32 *>(row)[x] = color;
      break;
    default:
      break;
  }
  if (locked) SDL_UnlockSurface(screen);
}

namespace {
// platform/ and media/ name a setting by its key; unknown keys keep their fallback.
bool linkedflag(const std::string &key, bool fallback) {
  const std::optional<Setting> setting = cSettings::find(key);
  return setting ? cSettings::flag(*setting) : fallback;
}
int linkednumber(const std::string &key, int fallback) {
  const std::optional<Setting> setting = cSettings::find(key);
  return setting ? cSettings::number(*setting) : fallback;
}
// The settings reach platform/ and media/ from here, before main runs: every
// program that links the game links this file with it.
[[maybe_unused]] const bool g_settingsprovided =
    (cConfigLink::provide(&linkedflag, &linkednumber, &cUtil::setconfigvalue), true);
}  // namespace
