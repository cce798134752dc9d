// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The game as a packager installs it (cmake --install into a DESTDIR staging
// folder), run on a copy of its staged data with a home of its own for the
// player's files, in a working folder of its own for the tracker's logs.
class InstalledGame {
 public:
  // `name` names the test's folder under the e2e working folder.
  explicit InstalledGame(const std::string &name);
  ~InstalledGame();
  InstalledGame(const InstalledGame &) = delete;
  InstalledGame &operator=(const InstalledGame &) = delete;

  // Empty when the staged install is complete and copied; else what is wrong.
  const std::string &problem() const { return problem_; }
  std::string data(const std::string &relative) const { return data_ + "/" + relative; }
  const std::string &workdir() const { return work_; }

  void write(const std::string &relative, const std::string &text) const;
  std::string read(const std::string &relative) const;
  // The player's high score file, which the game's saves write.
  std::string scores() const;
  // The player's own config.cfg, as the game wrote it under the run's home.
  std::string playerconfig() const;
  // The names of the replays kept beside the player's high score file.
  std::vector<std::string> replays() const;

  // Starts the binary on `display`; an empty one leaves DISPLAY and
  // SDL_VIDEODRIVER unset.
  bool start(const std::string &display);
  // For the next start: a file-size limit (ulimit -f) in bytes. Standard
  // output then goes through a pipe, which the limit does not cover.
  void limitfilesize(long bytes) { fsizelimit_ = bytes; }
  // Sends `sig` to the running game.
  void sendsignal(int sig) const;
  // The exit status once the game has ended, -1 when it is still running after `timeout`.
  int wait(std::chrono::milliseconds timeout);
  bool running();
  // The path of the first file the running game has mapped whose name holds
  // `part`; empty when there is none (yet).
  std::string mapped(const std::string &part) const;
  std::string output();                            // standard output so far
  std::string log(const std::string &name) const;  // a file of the working folder

 private:
  std::string problem_;
  std::string binary_;
  std::string data_;
  std::string work_;
  void drain();

  std::string home_;  // the player's home: their own files land below it
  pid_t pid_ = -1;
  int status_ = -1;
  long fsizelimit_ = -1;
  int outpipe_ = -1;  // read end, while standard output goes through a pipe
  std::string piped_;
};

// The value of KEY in a config file's KEY=VALUE lines, or `fallback`.
int configkey(const std::string &configtext, const std::string &key, int fallback);
// The X name of an SDL 1.2 key code used by the game's key maps; empty when unknown.
std::string xkeyname(int sdlkey);
