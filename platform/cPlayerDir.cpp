// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPlayerDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {
const char kGameFolder[] = "vantorix";
// The convention's fallback for new folders: private to the player.
const mode_t kFolderMode = 0700;

struct sBase {
  const char *variable;
  const char *underhome;
};
// Indexed by Kind in folder(), so the rows must keep the enum's order.
const sBase kBases[] = {
    {"XDG_CONFIG_HOME", ".config"},      // kConfig
    {"XDG_DATA_HOME", ".local/share"},   // kData
    {"XDG_STATE_HOME", ".local/state"},  // kState
};
static_assert(sizeof kBases / sizeof *kBases == cPlayerDir::kState + 1, "one base per kind");

// An unset, empty or relative value fails alike, so folder() treats each as missing.
bool absolute(const char *dir) { return dir != nullptr && dir[0] == '/'; }

// Trims "/data//" to "/data" so that joins add a single slash; a lone "/" stays.
std::string withoutslash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// stat() follows links, so a symbolic link to a folder counts as one.
bool isfolder(const std::string &dir) {
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string cPlayerDir::folder(Kind kind) {
  const sBase &base = kBases[kind];
  const char *xdg = std::getenv(base.variable);
  if (absolute(xdg)) return withoutslash(xdg) + "/" + kGameFolder;
  const char *home = std::getenv("HOME");
  if (!absolute(home)) return "";
  return withoutslash(home) + "/" + base.underhome + "/" + kGameFolder;
}

std::string cPlayerDir::path(Kind kind, const std::string &name) {
  const std::string dir = folder(kind);
  return dir.empty() ? dir : dir + "/" + name;
}

bool cPlayerDir::make(const std::string &dir) {
  if (dir.empty()) return false;
  if (isfolder(dir)) return true;
  const size_t slash = dir.rfind('/');
  // Parents come first, since mkdir() makes one level: "/a/b" first makes "/a", whose slash at 0
  // ends the recursion.
  if (slash != std::string::npos && slash > 0 && !make(dir.substr(0, slash))) return false;
  // EEXIST is accepted because another process may create it after the check above; isfolder()
  // then rejects a plain file.
  return (mkdir(dir.c_str(), kFolderMode) == 0 || errno == EEXIST) && isfolder(dir);
}
