// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "media/Sample.h"
#include "platform/Draw.h"

class TempTree;

// What the front end shows and plays, recorded at the library boundary: the
// test binaries wrap TTF_OpenFont/TTF_CloseFont/TTF_RenderText_Solid/TTF_SizeText,
// SDL_UpperBlit and Mix_PlayChannelTimed (-Wl,--wrap), so texts are seen with
// their colour and position and samples by their index, without a real font
// or sound device.
namespace Probe {
// Size of every character of the fake font (TTF_SizeText is wrapped too), pixels.
constexpr int kCharWidth = 7;
constexpr int kCharHeight = 16;

struct Text {
  std::string text;
  int r, g, b;
  int x, y;
};

// Texts printed since the last clear, in order.
const std::vector<Text> &texts();
void clearTexts();
// The first text equal to `text`, or null.
const Text *findText(const std::string &text);

// Samples played since the last clear.
const std::vector<Sample> &samples();
void clearSamples();

// Writes ten tiny sample files under sfx/ and a font file into `tree`, starts
// cSound and cFont on them (SDL must be up) and learns which chunk is which
// sample. Returns false when a step fails.
bool startMedia(const TempTree &tree);
}  // namespace Probe
