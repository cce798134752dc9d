// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <ctime>

#include "core/cReplay.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"

// Records every game and plays recorded ones back on the real game code.
// While it records or plays, the game's clock is held at each frame's time
// and the wall-clock seconds the game asks for go through it, so a replay sees
// the times, the seeds and the input its game saw.
class cReplayDeck {
  VTX_SINGLETON(cReplayDeck)

 public:
  cReplayDeck();
  ~cReplayDeck();

  // A game's set-up begins now (real time `now`); the rest of `setup` is
  // filled in by the caller.
  void startrecording(cReplay::sSetup setup, Uint32 now);
  // Plays `replay` from its set-up on; the caller then sets the game up as
  // the replay's set-up says. `back` is the menu screen to return to.
  void startplaying(const cReplay &replay, int back);
  // The set-up is done: the first frame's time is `now` (recording) or the
  // recorded one (playing).
  void setupdone(Uint32 now);
  // The start of a frame, after the input was polled: gives the frame its
  // recorded length and input, or (recording) its length and the game time
  // at its start.
  void frame();
  // The frame's keys were acted on (recording): a frame that runs the game is
  // kept with the input it took, a `paused` one is left out and takes its
  // time back off the game's clock.
  void played(bool paused);
  // The recording of the game that just ended, and no more recording; an
  // empty one, with a line that says why, where its file would not read back.
  const cReplay &finishrecording();
  // Ends whatever runs: the clock and the seconds are real again.
  void stop();
  // As stop(); the menu screen a replay that was playing goes back to, else -1.
  int eject();

  bool playing() const { return deckmode == eMode::kPlaying; }
  // A replay being played has nothing more to give, or the player pressed something.
  bool over() const { return bover; }
  int backstate() const { return back; }
  const cReplay &tape() const { return replay; }
  // The recording of the latest game, however it ended; kept until the next
  // one starts.
  const cReplay &lastrecording() const { return last; }

 private:
  enum class eMode { kIdle, kRecording, kPlaying };

  static std::time_t filterseconds(std::time_t real);
  void hold(Uint32 ms);

  eMode deckmode;
  cReplay replay;
  cReplay last;
  Uint32 gametime;
  std::size_t next;       // playing: the next frame
  std::size_t nextinput;  // playing: the next input event
  std::size_t nextsecond;
  Uint32 staged;  // recording: ms, the length of the frame being played
  bool bstaged;
  bool bover;
  int back;
};
