// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/cDataDir.h"

// Checks the paths cDataDir gives with VANTORIX_DATADIR unset, empty and set; the fixture saves
// the process-wide variable before each test and restores it afterwards, so no test leaks its
// value into the next.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *env = getenv("VANTORIX_DATADIR");
    // Copied because a later setenv or unsetenv may invalidate getenv's pointer.
    if (env != nullptr) saved_ = env, had_ = true;
  }
  void TearDown() override {
    if (had_)
      setenv("VANTORIX_DATADIR", saved_.c_str(), 1);
    else
      unsetenv("VANTORIX_DATADIR");
  }
  std::string saved_;
  // Tells a variable set to empty from an unset one; saved_ is empty for both.
  bool had_ = false;
};

TEST_F(DataDirTest, InstalledDirectoryWhenUnsetOrEmpty) {
  unsetenv("VANTORIX_DATADIR");
  EXPECT_EQ(cDataDir::root(), VANTORIX_INSTALL_DATADIR);
  setenv("VANTORIX_DATADIR", "", 1);
  EXPECT_EQ(cDataDir::path("config.cfg"), std::string(VANTORIX_INSTALL_DATADIR) + "config.cfg");
}

TEST_F(DataDirTest, EnvironmentReplacesTheDirectoryEverywhere) {
  setenv("VANTORIX_DATADIR", "/tmp/tree", 1);
  // The value lacks a trailing slash, so root() must supply it.
  EXPECT_EQ(cDataDir::root(), "/tmp/tree/");
  EXPECT_EQ(cDataDir::path("sfx/1.wav"), "/tmp/tree/sfx/1.wav");
  EXPECT_EQ(cDataDir::resolve(std::string(VANTORIX_INSTALL_DATADIR) + "gfx/exp/1.bmp"),
            "/tmp/tree/gfx/exp/1.bmp");
  // Paths outside the installed tree are the player's own: left alone.
  EXPECT_EQ(cDataDir::resolve("relative/a.bmp"), "relative/a.bmp");
  EXPECT_EQ(cDataDir::resolve("/usr/local/games/other/a.bmp"), "/usr/local/games/other/a.bmp");
}
