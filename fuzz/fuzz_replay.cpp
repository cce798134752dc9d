// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Replay file reader: fuzzed bytes are a replay of this game or refused; one
// that is taken stands within the game's own limits and writes itself again
// to the same game.
#include <string>

#include "core/cReplay.h"
#include "fuzz/FuzzTree.h"
#include "platform/Keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  cReplay replay;
  if (cReplay::decode(bytes, replay) != cReplay::eRefusal::kNone) return 0;
  const cReplay::sSetup &s = replay.setup;
  FUZZ_CHECK(s.mode >= number(GameMode::kSuicide) && s.mode <= number(GameMode::kStory));
  FUZZ_CHECK(s.group >= 0 && s.group < cSystem::kNumStageGroups);
  FUZZ_CHECK(s.players >= 1 && s.players <= cSystem::kNumPlayers);
  for (int key : s.held.keys) FUZZ_CHECK(key >= 0 && key < kKeyLast);
  Uint32 previous = 0;
  for (const cReplay::sInput &input : replay.inputs) {
    FUZZ_CHECK(input.frame < replay.lengths.size());
    FUZZ_CHECK(input.frame >= previous);
    previous = input.frame;
  }
  // Whatever the reader takes, the writer keeps.
  FUZZ_CHECK(replay.unkeepable() == nullptr);
  cReplay again;
  FUZZ_CHECK(cReplay::decode(replay.encode(), again) == cReplay::eRefusal::kNone);
  FUZZ_CHECK(again.encode() == replay.encode());
  return 0;
}
