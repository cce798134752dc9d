// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr long kKiB = 1024;
constexpr long kMiB = 1024 * kKiB;

// Text files are small by nature; media caps lie far above the largest
// shipped file (a 614 KiB menu bitmap, a 466 KiB music track, a 136 KiB font).
const long kCaps[] = {
    1 * kMiB,   // kConfig
    1 * kMiB,   // kScores
    1 * kMiB,   // kCredits
    1 * kMiB,   // kAnim
    1 * kMiB,   // kStage
    16 * kMiB,  // kBitmap
    16 * kMiB,  // kSound
    64 * kMiB,  // kMusic
    16 * kMiB,  // kFont
    4 * kMiB,   // kReplay: hours of play
};
static_assert(sizeof kCaps / sizeof *kCaps == cFileReader::kKinds, "one cap per kind of file");

// How the cause line names each kind of file.
const char *const kLabels[] = {
    "config file", "score file", "credits file", "anim file", "stage file",
    "bitmap",      "sound",      "music",        "font",      "replay",
};
static_assert(sizeof kLabels / sizeof *kLabels == cFileReader::kKinds, "one label per kind");

thread_local bool causenamed = false;

// A missing file, or a missing folder on its way, is the readers' ordinary
// case and their own message says it; any other cause is named here.
void reportopenfailure(const std::string &path, cFileReader::Kind kind, int error) {
  causenamed = error != ENOENT && error != ENOTDIR;
  if (!causenamed) return;
  std::printf("%s: %s cannot be opened: %s\n", kLabels[kind], path.c_str(), std::strerror(error));
}

int opencheck(const std::string &path, cFileReader::Kind kind) {
  causenamed = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    reportopenfailure(path, kind, errno);
    return -1;
  }
  struct stat st;
  const bool fits = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kCaps[kind];
  const int flags = fits ? fcntl(fd, F_GETFL) : -1;
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

long cFileReader::cap(Kind kind) { return kCaps[kind]; }

bool cFileReader::lastcausenamed() { return causenamed; }

FILE *cFileReader::open(const std::string &path, Kind kind) {
  const int fd = opencheck(path, kind);
  if (fd < 0) return nullptr;
  FILE *file = fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

SDL_RWops *cFileReader::openrw(const std::string &path, Kind kind) {
  FILE *file = open(path, kind);
  if (file == nullptr) return nullptr;
  SDL_RWops *rw = SDL_RWFromFP(file, SDL_TRUE);
  if (rw == nullptr) fclose(file);
  return rw;
}

bool cFileReader::readall(const std::string &path, Kind kind, std::string &text) {
  FILE *file = open(path, kind);
  if (file == nullptr) return false;
  text.clear();
  char chunk[4096];
  size_t got;
  // A file that grows after the check is still read no further than its cap.
  while ((got = fread(chunk, 1, sizeof chunk, file)) > 0 &&
         static_cast<long>(text.size() + got) <= kCaps[kind]) {
    text.append(chunk, got);
  }
  const bool ok = ferror(file) == 0 && got == 0;
  fclose(file);
  return ok;
}
