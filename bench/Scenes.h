// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scenes the frame benchmarks measure, set up through the game's own
// interfaces from the data directory. Each top-up restores the scene between
// two measured frames, so every measured frame shows the same load.
namespace scenes {
// Suicide mode (its clock overlay), two ships at their top weapon level
// firing behind their shields, 30 enemies and 30 of their shots in flight,
// at least five particle bursts, both HUDs.
bool busiest();
void busiest_topup();

// The high score screen with a new entry waiting for its name: the most
// text of any screen.
void highscore();
// The credits roll.
void credits();
}  // namespace scenes
