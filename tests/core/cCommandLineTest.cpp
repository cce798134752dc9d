// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/cCommandLine.h"
#include "core/cUtil.h"
#include "tests/harness/TempTree.h"

namespace {

struct sCase {
  std::vector<std::string> args;
  cCommandLine::eAction action;
  int status;          // what answer() returns
  const char *screen;  // SCREEN afterwards, nullptr: none
  const char *scale;   // SCALE afterwards
  // VANTORIX_DATADIR afterwards (nullptr: as before); for a refused command
  // line, what the refusal must say instead.
  const char *datadir;
};

using A = cCommandLine::eAction;
const sCase kCases[] = {
    {{}, A::kPlay, -1, "0\n", "3\n", nullptr},
    {{"--fullscreen"}, A::kPlay, -1, "1\n", "3\n", nullptr},
    {{"--window"}, A::kPlay, -1, "0\n", "3\n", nullptr},
    {{"--window", "--fullscreen"}, A::kPlay, -1, "1\n", "3\n", nullptr},  // the last one wins
    {{"--full"}, A::kPlay, -1, "1\n", "3\n", nullptr},                    // a unique abbreviation
    {{"--scale=2"}, A::kPlay, -1, "0\n", "2\n", nullptr},
    {{"--scale", "4"}, A::kPlay, -1, "0\n", "4\n", nullptr},
    {{"--scale=fit"}, A::kPlay, -1, "0\n", "FIT\n", nullptr},
    // The installed config.cfg is now read from there: none.
    {{"--datadir=/some/tree"}, A::kPlay, -1, nullptr, nullptr, "/some/tree"},
    {{"--help"}, A::kHelp, 0, nullptr, nullptr, nullptr},
    {{"-h", "--fullscreen"}, A::kHelp, 0, nullptr, nullptr, nullptr},
    {{"--version"}, A::kVersion, 0, nullptr, nullptr, nullptr},
    {{"--version", "--help"}, A::kVersion, 0, nullptr, nullptr, nullptr},
    {{"--bogus"}, A::kWrong, 2, nullptr, nullptr, "unknown option '--bogus'"},
    {{"--help", "--bogus"}, A::kWrong, 2, nullptr, nullptr, "unknown option '--bogus'"},
    {{"--window", "-x"}, A::kWrong, 2, nullptr, nullptr, "unknown option '-x'"},
    {{"--scale=0"}, A::kWrong, 2, nullptr, nullptr, "not '0'"},
    {{"--scale=5"}, A::kWrong, 2, nullptr, nullptr, "not '5'"},
    {{"--scale=2x"}, A::kWrong, 2, nullptr, nullptr, "not '2x'"},
    {{"--scale"}, A::kWrong, 2, nullptr, nullptr, "option '--scale' needs a value"},
    {{"--datadir="}, A::kWrong, 2, nullptr, nullptr, "--datadir needs a folder"},
    {{"--fullscreen=1"}, A::kWrong, 2, nullptr, nullptr, "option '--fullscreen' takes no value"},
    {{"--window", "stage3"}, A::kWrong, 2, nullptr, nullptr, "unexpected argument 'stage3'"},
};

std::string describe(const std::vector<std::string> &args) {
  std::string text = "vantorix";
  for (const std::string &a : args) text += " " + a;
  return text;
}

// Each case in a fresh process state: a tree whose installed config says
// window and scale 3, a player without a config of their own.
class CommandLine : public ::testing::TestWithParam<sCase> {
 protected:
  void SetUp() override {
    tree.write("config.cfg", "SCREEN=0\nSCALE=3\n");
    tree.use_as_datadir();
    // The previous case's options: a change of the player's drops them.
    cUtil::unsetconfigvalue("SCREEN");
    cUtil::unsetconfigvalue("SCALE");
  }
  TempTree tree;
};

TEST_P(CommandLine, ParsesAndApplies) {
  const sCase &c = GetParam();
  std::vector<std::string> words = {"vantorix"};
  words.insert(words.end(), c.args.begin(), c.args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  cCommandLine options;
  options.parse(static_cast<int>(words.size()), argv.data());
  ASSERT_EQ(options.action(), c.action) << describe(c.args);
  EXPECT_EQ(options.problem().empty(), c.action != A::kWrong) << options.problem();

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = options.answer();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, c.status) << describe(c.args);
  switch (c.action) {
    case A::kPlay:
      EXPECT_EQ(out + err, "");
      break;
    case A::kHelp:
      EXPECT_EQ(out.rfind("Usage: vantorix [OPTION]...\n", 0), 0u) << out;
      EXPECT_NE(out.find("--scale=N|fit"), std::string::npos) << out;
      EXPECT_EQ(err, "");
      break;
    case A::kVersion:
      // The number itself is checked against the build's in tests/packaging.
      EXPECT_TRUE(std::regex_match(out, std::regex("Vantorix [0-9]+\\.[0-9.]+\n"))) << out;
      EXPECT_EQ(err, "");
      break;
    case A::kWrong:
      EXPECT_EQ(out, "");
      EXPECT_NE(options.problem().find(c.datadir), std::string::npos) << options.problem();
      EXPECT_EQ(err.rfind("vantorix: " + options.problem() + "\nUsage: vantorix", 0), 0u) << err;
      break;
  }
  if (c.action != A::kPlay) return;

  const std::string datadir = tree.root();
  options.apply();
  EXPECT_EQ(cUtil::configvalue("SCREEN").value_or("none"), c.screen ? c.screen : "none")
      << describe(c.args);
  EXPECT_EQ(cUtil::configvalue("SCALE").value_or("none"), c.scale ? c.scale : "none")
      << describe(c.args);
  EXPECT_EQ(std::getenv("VANTORIX_DATADIR"), std::string(c.datadir ? c.datadir : datadir.c_str()));
  // Run-only: the player's config.cfg was neither made nor written.
  EXPECT_FALSE(tree.exists(TempTree::kPlayerConfig)) << describe(c.args);
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLine, ::testing::ValuesIn(kCases));

// The player's own change in the options screen replaces the run's option
// and is what shows from then on; the option itself was never saved.
TEST(CommandLineOverride, ThePlayersChangeWins) {
  TempTree tree;
  tree.write("config.cfg", "SCREEN=0\n");
  tree.use_as_datadir();
  char name[] = "vantorix", full[] = "--fullscreen";
  char *argv[] = {name, full, nullptr};
  cCommandLine options;
  options.parse(2, argv);
  options.apply();
  ASSERT_EQ(cUtil::configvalue("SCREEN").value_or(""), "1\n");
  ASSERT_TRUE(cUtil::setconfigvalue("SCREEN", "0"));
  EXPECT_EQ(cUtil::configvalue("SCREEN").value_or(""), "0\n");
  EXPECT_EQ(tree.read(TempTree::kPlayerConfig), "SCREEN=0\n");
}

}  // namespace
