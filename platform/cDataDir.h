// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Where the game's data lives. Installed builds read VANTORIX_INSTALL_DATADIR;
// the environment variable VANTORIX_DATADIR, when set and not empty, replaces
// it in every path the game opens or prints, so a staged or test tree is
// self-contained.
class cDataDir {
 public:
  // The data directory, always ending in '/'.
  static std::string root();
  // `relative` (no leading '/') under the data directory.
  static std::string path(const std::string &relative);
  // A path as the installed game knows it (anim files hold such full paths):
  // the installed data directory prefix is swapped for root(); any other path
  // passes unchanged.
  static std::string resolve(const std::string &installedPath);
};
