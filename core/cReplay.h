// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "core/cSystem.h"
#include "enemies/DifficultyTable.h"
#include "media/cKeyboard.h"
#include "platform/Draw.h"
#include "platform/InputEvent.h"

// One recorded game: how it was set up, each frame's length and the input
// events the frame took, and every wall-clock second the game asked for (its
// random seeds). Played on the same game code, it gives the same game again.
//
// A file is "VTXR", the format number and the game's version text as they
// are, then the size of the body and the body in variable-length numbers,
// zlib-compressed, and a CRC-32 of everything before it.
class cReplay {
 public:
  // 2: input events are the game's own (platform/InputEvent.h), not SDL 1.2's.
  // 3: the set-up holds the difficulty.
  // 4: two ships start apart, each wave and after a hit.
  // 5: the body zlib-compressed.
  // 6: a frame's input is polled as it begins and steers that frame; paused
  //    frames are left out. Older files are another game's: refused.
  static constexpr int kFormat = 6;
  // Bytes a replay file, and the body it unpacks to, may have; a game of
  // hours takes far less.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;
  static constexpr int kNameLen = 10;
  // A frame lasts a few tens of ms; the recorder cuts a longer stall to this.
  static constexpr Uint32 kMaxFrameMs = 3600 * 1000;
  // Four hours of frames at the shortest frame, 20 ms.
  static constexpr std::size_t kMaxFrames = 4 * 3600 * 50;
  static constexpr int kMaxEventsPerFrame = 4096;

  // The game as it began.
  struct sSetup {
    Sint32 mode = 0;
    Sint32 group = 0;  // stage group
    Sint32 players = 1;
    Sint32 ship[cSystem::kNumPlayers] = {};
    KEYMAP keys[cSystem::kNumPlayers] = {};
    sMoreKeys more[cSystem::kNumPlayers] = {};
    sPadKeys pads[cSystem::kNumPlayers] = {};
    Uint32 start = 0;   // ms, the game time as the set-up began
    Uint32 loadms = 0;  // ms the set-up took: the first frame's time is start + loadms
    // ms, the suicide clock's last step; the match rules keep it from game to game.
    Sint32 suicidestep = 0;
    // Where the random sequence stood: its last seed and the numbers drawn since.
    Uint32 seed = 0;
    Uint64 drawn = 0;
    cKeyboard::sHeld held = {};  // keys and pad controls held as the game began
    Sint32 difficulty = number(Difficulty::kNormal);
  };
  // The table row the run earned: table, then the row as the table shows it.
  struct sRow {
    Sint32 table = -1;
    std::string name;
    long score = 0;
    Sint32 hitratio = 0;
    Sint32 waves = 0;
    bool operator==(const sRow &other) const;
  };
  // An input event and the frame, counted from 0, that took it.
  struct sInput {
    Uint32 frame;
    sInputEvent event;
  };
  // Why a file was refused.
  enum class eRefusal { kNone, kUnreadable, kTooLarge, kDamaged, kForeign, kOtherRow };

  sSetup setup;
  sRow row;
  // Kept flat, as most frames take no input: a minute of play is a few KB
  // in memory too.
  std::vector<Uint32> lengths;       // ms, each frame's
  std::vector<sInput> inputs;        // in frame order
  std::vector<std::time_t> seconds;  // every answer, in the order they were asked

  std::string encode() const;
  // Fills `replay` from `bytes`; kNone when they are a whole replay of this game.
  static eRefusal decode(const std::string &bytes, cReplay &replay);
  // Why this recording would not come back whole from its file, or nullptr
  // when it would: what encode() writes, decode() reads.
  const char *unkeepable() const;
  // Reads `path` by the rules for outside files (a regular file, at most
  // kMaxFileBytes) and decodes it.
  static eRefusal load(const std::string &path, cReplay &replay);
  // Crash-safe, as every file the game writes.
  bool save(const std::string &path) const;
  // The line's words for a refusal: "damaged", "too large", ...
  static const char *reason(eRefusal refusal);
  // The version text files carry; another one is another game's replay.
  static std::string gameversion();
};
