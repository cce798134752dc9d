// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cReplayDeck.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/cUtil.h"
#include "media/cKeyboard.h"
#include "platform/cClock.h"

VTX_SINGLETON_DEFINE(cReplayDeck)

cReplayDeck::cReplayDeck()
    : deckmode(eMode::kIdle),
      gametime(0),
      next(0),
      nextinput(0),
      nextsecond(0),
      staged(0),
      bstaged(false),
      bover(false),
      back(0) {}

cReplayDeck::~cReplayDeck() { stop(); }

void cReplayDeck::hold(Uint32 ms) {
  gametime = ms;
  cClock::hold(ms);
}

void cReplayDeck::startrecording(cReplay::sSetup setup, Uint32 now) {
  stop();
  last = cReplay();
  replay = cReplay();
  replay.setup = std::move(setup);
  replay.setup.start = now;
  deckmode = eMode::kRecording;
  hold(now);
  cClock::setsecondsfilter(filterseconds);
}

void cReplayDeck::startplaying(const cReplay &recorded, int backto) {
  // Empties `replay` before the copy below, so `recorded` must not be tape().
  stop();
  replay = recorded;
  next = 0;
  nextinput = 0;
  nextsecond = 0;
  bover = false;
  back = backto;
  deckmode = eMode::kPlaying;
  hold(replay.setup.start);
  cClock::setsecondsfilter(filterseconds);
  cKeyboard *keyboard = cKeyboard::getInstance();
  keyboard->setreplaying(true);
  keyboard->setheldstate(replay.setup.held);
}

void cReplayDeck::setupdone(Uint32 now) {
  if (deckmode == eMode::kRecording) {
    // A set-up stalled for longer is taken as the longest frame a file holds.
    replay.setup.loadms = std::min(now - replay.setup.start, cReplay::kMaxFrameMs);
    hold(replay.setup.start + replay.setup.loadms);
  } else if (deckmode == eMode::kPlaying) {
    hold(replay.setup.start + replay.setup.loadms);
  }
}

void cReplayDeck::frame() {
  cUtil *util = cUtil::getInstance();
  cKeyboard *keyboard = cKeyboard::getInstance();
  if (deckmode == eMode::kRecording) {
    // A stall (a stopped process, a debugger) is cut to the longest frame a
    // file holds, for the game too, so that its replay plays what it played.
    const long stall = std::clamp(util->getsyncdiff(), 0L, static_cast<long>(cReplay::kMaxFrameMs));
    util->setsyncdiff(stall);
    staged = static_cast<Uint32>(stall);
    bstaged = true;
    hold(gametime + staged);
    return;
  }
  if (deckmode != eMode::kPlaying || bover) return;
  if (keyboard->interrupted() || next >= replay.lengths.size()) {
    bover = true;
    return;
  }
  const Uint32 length = replay.lengths[next];
  util->setsyncdiff(static_cast<long>(length));
  hold(gametime + length);
  // Only the game's own input plays: the window's keys are the viewer's,
  // and a file the recorder did not write may hold them.
  for (; nextinput < replay.inputs.size() && replay.inputs[nextinput].frame == next; ++nextinput) {
    const sInputEvent &event = replay.inputs[nextinput].event;
    if (!cKeyboard::windowkey(event)) keyboard->apply(event);
  }
  ++next;
}

void cReplayDeck::played(bool paused) {
  if (deckmode != eMode::kRecording || !bstaged) return;
  bstaged = false;
  if (paused) {
    // The game waits, and so does its clock: a replay holds no paused frame.
    hold(gametime - staged);
    return;
  }
  const auto frame = static_cast<Uint32>(replay.lengths.size());
  replay.lengths.push_back(staged);
  for (const sInputEvent &event : cKeyboard::getInstance()->taken())
    replay.inputs.push_back({frame, event});
}

const cReplay &cReplayDeck::finishrecording() {
  const bool recording = deckmode == eMode::kRecording;
  stop();
  if (!recording) {
    last = cReplay();
  } else if (const char *why = last.unkeepable()) {
    std::printf("the replay of this game cannot be kept: %s\n", why);
    last = cReplay();
  }
  return last;
}

void cReplayDeck::stop() {
  if (deckmode == eMode::kPlaying) {
    cKeyboard *keyboard = cKeyboard::getInstance();
    keyboard->setreplaying(false);
    // The keys the player holds now are unknown: all count as up.
    keyboard->setheldstate(cKeyboard::sHeld{});
  }
  if (deckmode == eMode::kRecording) last = std::move(replay);
  deckmode = eMode::kIdle;
  replay = cReplay();
  bover = false;
  bstaged = false;
  cClock::release();
  cClock::setsecondsfilter(nullptr);
}

int cReplayDeck::eject() {
  // Read first, because stop() sets the mode to idle.
  const int screen = playing() ? back : -1;
  stop();
  return screen;
}

std::time_t cReplayDeck::filterseconds(std::time_t real) {
  cReplayDeck *deck = instance;
  if (deck == nullptr) return real;
  cReplay &tape = deck->replay;
  if (deck->deckmode == eMode::kRecording) {
    tape.seconds.push_back(real);
    return real;
  }
  if (deck->deckmode != eMode::kPlaying || tape.seconds.empty()) return real;
  // Once the recorded answers run out, the last one is repeated.
  const std::size_t at =
      deck->nextsecond < tape.seconds.size() ? deck->nextsecond++ : tape.seconds.size() - 1;
  return tape.seconds[at];
}
