// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cDataDir.h"

#include <cstdlib>

namespace {
// Must end in '/' itself: root() returns it unchanged, and path() appends straight to it.
const std::string kInstalled = VANTORIX_INSTALL_DATADIR;
}

std::string cDataDir::root() {
  const char *env = std::getenv("VANTORIX_DATADIR");
  if (env == nullptr || *env == '\0') return kInstalled;
  std::string dir = env;
  // back() is valid because an empty value has returned above; "/tmp/data" becomes "/tmp/data/".
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string cDataDir::path(const std::string &relative) { return root() + relative; }

std::string cDataDir::resolve(const std::string &installedPath) {
  // A path shorter than the prefix compares unequal too, so substr() below stays in range.
  if (installedPath.compare(0, kInstalled.size(), kInstalled) != 0) return installedPath;
  return root() + installedPath.substr(kInstalled.size());
}
