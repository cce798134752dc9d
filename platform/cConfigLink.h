// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

// How platform/ and media/ read and keep the player's settings: config.cfg is
// core's (cUtil), which sits above them, so core hands its two functions down
// here when it is linked in. Without them nothing is set and nothing is kept.
class cConfigLink {
 public:
  using Lookup = std::optional<std::string> (*)(const std::string &key);
  using Store = bool (*)(const std::string &key, const std::string &value);

  static void provide(Lookup lookup, Store store);
  // The value of `key`, newline kept, as config.cfg holds it.
  static std::optional<std::string> value(const std::string &key);
  static bool store(const std::string &key, const std::string &value);
};
