// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdio>
#include <string>

// The game's options. Window, full screen and scale apply to this run only;
// nothing of them is saved. Parsed before anything opens a display, so the
// help and the version answer anywhere.
class cCommandLine {
 public:
  // What the run does after parsing.
  enum class eAction { kPlay, kHelp, kVersion, kWrong };
  static constexpr int kExitWrongUsage = 2;  // the usual status of a bad command line

  // Reads argv (argv[0] is the program's name); may be called again.
  void parse(int argc, char **argv);
  eAction action() const { return action_; }
  // Why the command line was refused; empty unless action() is kWrong.
  const std::string &problem() const { return problem_; }

  // Hands the options to the game: the run's config values and the data folder.
  void apply() const;
  // Prints what action() asks for: the usage and version on standard output,
  // a refusal and the usage on standard error. The exit status to end with,
  // or -1 when the game is to start.
  int answer() const;

  static void printusage(FILE *to);

 private:
  void refuse(const std::string &why);

  eAction action_ = eAction::kPlay;
  std::string problem_;
  std::string screen_;  // "1" full screen, "0" window, empty: the config's
  std::string scale_;   // SCALE's value, empty: the config's
  std::string datadir_;
};
