// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/TempTree.h"

// Whole games through the real start-up, menu and main loop on a small data
// tree (GameTree.h), in simulated time (20 ms a frame, the game's own pacing)
// with a fixed random sequence. A Script plays them (see Play.h).
class MatchGame : public ::testing::Test {
 public:
  // Overlay sizes in this tree, so their blits can be told apart.
  static constexpr int kGameOverW = 60, kNextWaveW = 61, kTimerW = 62, kOverlayH = 20;

 protected:
  void SetUp() override;
  void TearDown() override;

  TempTree tree;
  std::string startup;  // what the start-up printed
};
