// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

// A temporary folder for fixture data, removed with everything in it when the
// object goes. `use_as_datadir()` points VANTORIX_DATADIR at it for the game,
// and the player's folders (XDG_*) at fresh ones inside it.
class TempTree {
 public:
  // The player's files under a tree in use as the data folder.
  static constexpr const char *kPlayerScores = "player/data/vantorix/hscore.dat";
  static constexpr const char *kPlayerConfig = "player/config/vantorix/config.cfg";

  TempTree();
  ~TempTree();
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  const std::string &root() const { return root_; }
  std::string path(const std::string &relative) const { return root_ + "/" + relative; }
  // Writes `content` byte for byte, creating parent folders.
  void write(const std::string &relative, const std::string &content) const;
  // A w x h 24-bit BMP filled with one colour, creating parent folders.
  void bitmap(const std::string &relative, int w, int h, unsigned char r = 200,
              unsigned char g = 200, unsigned char b = 200) const;
  std::string read(const std::string &relative) const;
  bool exists(const std::string &relative) const;
  void remove(const std::string &relative) const;
  void use_as_datadir();

 private:
  void setenvfor(const char *name, const std::string &value);

  std::string root_;
  // What use_as_datadir() replaced, put back when the tree goes.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
