// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

#include "media/Sample.h"

// The samples the game asked SDL_mixer to play, by sample index. The test
// binary wraps Mix_LoadWAV_RW and Mix_PlayChannelTimed at link time; the
// fixture loads sample i as the i-th WAV, which maps chunks back to indices.
namespace SampleLog {
// The samples played, by the order the game loaded them; one that was never
// loaded logs as Sample::kCount.
const std::vector<Sample> &played();
void clear();
// Forgets the loaded chunks too; call before loading the ten samples.
void reset();
}  // namespace SampleLog
