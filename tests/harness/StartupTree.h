// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "tests/harness/TempTree.h"

// A TrueType font of the system, for tests that need a real one.
extern const char *const kTestFont;

// Bytes of a PCM WAV file: `frames` sample frames of 8-bit mono silence-ish
// noise at 22050 Hz (about 45 us each).
std::string wavBytes(int frames = 2205);

// A minimal data tree on which the whole start-up succeeds: config.cfg with
// `config`, the font, the ten samples, the overlays, the menu's bitmaps and
// the credits. Bitmaps are tiny; hscore.dat is left for the game to create.
void writeStartupTree(const TempTree &tree, const std::string &config = "SCREEN=0\n");
