// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

// The samples the game asked SDL_mixer to play, by sample index. The test
// binary wraps Mix_LoadWAV_RW and Mix_PlayChannelTimed at link time; the
// fixture loads sample i as the i-th WAV, which maps chunks back to indices.
namespace SampleLog {
const std::vector<int> &played();
void clear();
// Forgets the loaded chunks too; call before loading the ten samples.
void reset();
}  // namespace SampleLog
