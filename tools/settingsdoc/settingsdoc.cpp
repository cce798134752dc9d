// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes what the documentation and the fuzzer say about config.cfg from the
// settings registry itself, so that a new option is its row and nothing more:
//   vtx_settingsdoc man <page> <out>  the page with its entries line replaced
//   vtx_settingsdoc dict <out>        the libFuzzer dictionary of config.cfg
//   vtx_settingsdoc config <out>      the installed config.cfg: each shipped value under its help
//   line
// The registry is compiled in from core/cSettings.h; nothing of the game is linked.
#include <fstream>
#include <iostream>
#include <string>

#include "core/cSettings.h"

namespace {
using settingstable::kSettings;
using Row = cSettings::sRow;

// The man page's line that the entries take the place of (a roff comment, so
// the page reads as a page before too).
constexpr const char *kEntriesLine = ".\\\" CONFIGURATION-ENTRIES";
// What config.cfg is made of besides its keys.
constexpr const char *kSeparators[] = {"\",\"", "\"=\"", "\"#\"", "\"\\x0d\\x0a\""};

// The installed file's opening; split so that licence scanners read only this file's own tags.
constexpr const char *kConfigHead =
    "# SPDX-"
    "FileCopyrightText: 2024 Mirelux Interactive\n"
    "# SPDX-"
    "License-Identifier: GPL-3.0-or-later\n"
    "# Vantorix configuration: the settings every player starts with, read at start-up. Your own\n"
    "# ~/.config/vantorix/config.cfg wins key by key; the OPTIONS screen writes it.\n"
    "# One KEY=VALUE a line, no blanks around \"=\", and keep every line under 99 characters.\n"
    "# Lines starting with # are comments. The man page vantorix(6) describes every key.\n";
// Said once, above the first key setting.
constexpr const char *kKeysNote =
    "#\n"
    "# Player keys are SDL 1.2 key codes (SDLKey numbers): 276 left arrow, 275 right arrow,\n"
    "# 305 right Ctrl, 303 right Shift, 306 left Ctrl, 304 left Shift, 32 space, 97 a ... 122 z.\n"
    "# Give each action its own key. An entry may list several codes, separated by commas.\n";
// The reader takes a line in pieces of 99 characters, its newline included.
constexpr std::size_t kMaxConfigLine = 97;

bool hasvalue(const Row &r) { return r.type != cSettings::eType::kKeys; }

// One .TP entry per row with a text of its own, headed by its key and its
// fallback, or by every key of the rows that share the text.
std::string entries() {
  std::string out;
  const Row *begin = kSettings.begin();
  for (const Row *r = begin; r != kSettings.end();) {
    const Row *next = r + 1;
    while (next != kSettings.end() && next->manual == nullptr) ++next;
    out += ".TP\n";
    if (next == r + 1 && hasvalue(*r)) {
      out += std::string(".BI ") + r->key + "= " + std::to_string(r->fallback) + "\n";
    } else {
      out += std::string(".BR ") + r->key;
      for (const Row *k = r + 1; k != next; ++k) out += std::string(" \", \" ") + k->key;
      out += "\n";
    }
    out += r->manual != nullptr ? r->manual : "";
    out += "\n";
    r = next;
  }
  return out;
}

std::string dictionary() {
  std::string out = "# config.cfg keys and separators\n";
  for (const Row &r : kSettings) out += std::string("\"") + r.key + "\"\n";
  for (const char *s : kSeparators) out += std::string(s) + "\n";
  return out;
}

// Empty when a line is too long for the reader to take in one piece.
std::string configfile() {
  std::string out = kConfigHead;
  bool keysnoted = false;
  for (const Row &r : kSettings) {
    if (r.shipped == nullptr) continue;
    if (r.type == cSettings::eType::kKeys && !keysnoted) {
      out += kKeysNote;
      keysnoted = true;
    }
    if (r.manual != nullptr) out += "#\n";
    out += std::string("# ") + r.key + ": " + r.help + "\n";
    out += std::string(r.key) + "=" + r.shipped + "\n";
  }
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find('\n', start);
    if (end - start > kMaxConfigLine) {
      std::cerr << "vtx_settingsdoc: config.cfg line too long: " << out.substr(start, end - start)
                << "\n";
      return "";
    }
    start = end + 1;
  }
  return out;
}

bool writefile(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "vtx_settingsdoc: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

int man(const std::string &pagepath, const std::string &outpath) {
  std::ifstream in(pagepath);
  if (!in) {
    std::cerr << "vtx_settingsdoc: cannot read " << pagepath << "\n";
    return 1;
  }
  std::string page;
  int found = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == kEntriesLine) {
      page += entries();
      ++found;
    } else {
      page += line + "\n";
    }
  }
  if (found != 1) {
    std::cerr << "vtx_settingsdoc: " << pagepath << " needs the line " << kEntriesLine
              << " once, not " << found << " times\n";
    return 1;
  }
  return writefile(outpath, page) ? 0 : 1;
}
}  // namespace

int main(int argc, char **argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "man" && argc == 4) return man(argv[2], argv[3]);
  if (mode == "dict" && argc == 3) return writefile(argv[2], dictionary()) ? 0 : 1;
  if (mode == "config" && argc == 3) {
    const std::string text = configfile();
    return !text.empty() && writefile(argv[2], text) ? 0 : 1;
  }
  std::cerr << "usage: vtx_settingsdoc man <page> <out> | dict <out> | config <out>\n";
  return 2;
}
