// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// The player's own folders, after the XDG base directory convention:
// $XDG_CONFIG_HOME/vantorix (default ~/.config/vantorix), $XDG_DATA_HOME/vantorix
// (~/.local/share/vantorix) and $XDG_STATE_HOME/vantorix (~/.local/state/vantorix).
// A relative XDG value is ignored, as the convention asks. Without HOME and
// without the variable there is no player folder: the result is empty.
class cPlayerDir {
 public:
  enum Kind { kConfig, kData, kState };

  // The folder of `kind`, without a trailing '/'; empty when there is none.
  static std::string folder(Kind kind);
  // `name` inside the folder of `kind`; empty when there is no folder.
  static std::string path(Kind kind, const std::string &name);
  // Creates `dir` and its missing parents (new ones 0700); true when it is a
  // folder afterwards.
  static bool make(const std::string &dir);
};
