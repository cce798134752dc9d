// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// How platform/ and media/ read and keep the player's settings: config.cfg and
// its registry are core's (cSettings), which sits above them, so core hands its
// typed readers down here when it is linked in. Without them every reading is
// the caller's fallback and nothing is kept.
class cConfigLink {
 public:
  using Flag = bool (*)(const std::string &key, bool fallback);
  using Number = int (*)(const std::string &key, int fallback);
  using Store = bool (*)(const std::string &key, const std::string &value);

  static void provide(Flag flag, Number number, Store store);
  // The setting `key` as the registry reads it (its type, range and its own
  // fallback); `fallback` when no registry is linked or it has no such key.
  static bool flag(const std::string &key, bool fallback);
  static int number(const std::string &key, int fallback);
  static bool store(const std::string &key, const std::string &value);
};
