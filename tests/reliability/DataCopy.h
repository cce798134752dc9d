// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <string>

// A throw-away copy of a data tree to break one thing in. Files are hard
// links to the source until changed (plain copies when the temporary folder
// lies on another file system): every change replaces the file with one
// of its own, so the source tree is never touched. hscore.dat is always an
// own copy, since the game writes it. A working folder for the game's logs
// sits next to the data.
class DataCopy {
 public:
  explicit DataCopy(const std::string &source);
  ~DataCopy();
  DataCopy(const DataCopy &) = delete;
  DataCopy &operator=(const DataCopy &) = delete;

  // The data folder, ending without '/'.
  const std::string &root() const { return data_; }
  const std::string &workdir() const { return work_; }
  // The player's home of the run, empty at first.
  const std::string &home() const { return home_; }
  // The player's high score file under that home.
  std::string playerscores() const { return home_ + "/.local/share/vantorix/hscore.dat"; }
  std::string path(const std::string &relative) const { return data_ + "/" + relative; }

  void put(const std::string &relative, const std::string &bytes) const;
  std::string read(const std::string &relative) const;
  bool exists(const std::string &relative) const;
  void remove(const std::string &relative) const;
  void chmod(const std::string &relative, mode_t mode) const;
  // Hands the whole copy (data and working folder) to the unprivileged user;
  // modes stay as they are.
  void givetonobody() const;

 private:
  void own(const std::string &relative) const;

  std::string top_, data_, work_, home_;
};
