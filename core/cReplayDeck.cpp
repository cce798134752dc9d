#include "core/cReplayDeck.h"

#include <utility>

#include "core/cClock.h"
#include "core/cUtil.h"
#include "media/cKeyboard.h"

VTX_SINGLETON_DEFINE(cReplayDeck)

cReplayDeck::cReplayDeck()
    : deckmode(eMode::kIdle), gametime(0), next(0), nextsecond(0), bover(false), back(0) {}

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
  stop();
  replay = recorded;
  next = 0;
  nextsecond = 0;
  bover = false;
  back = backto;
  deckmode = eMode::kPlaying;
  hold(replay.setup.start);
  cClock::setsecondsfilter(filterseconds);
  cKeyboard *keyboard = cKeyboard::getInstance();
  keyboard->setreplaying(true);
  cKeyboard::sHeld held;
  held.keys = replay.setup.heldkeys;
  held.pads = replay.setup.heldpads;
  keyboard->setheldstate(held);
}

void cReplayDeck::setupdone(Uint32 now) {
  if (deckmode == eMode::kRecording) {
    replay.setup.loadms = now - replay.setup.start;
    hold(now);
  } else if (deckmode == eMode::kPlaying) {
    hold(replay.setup.start + replay.setup.loadms);
  }
}

void cReplayDeck::frame() {
  cUtil *util = cUtil::getInstance();
  cKeyboard *keyboard = cKeyboard::getInstance();
  if (deckmode == eMode::kRecording) {
    const auto length = static_cast<Uint32>(util->getsyncdiff());
    replay.frames.push_back(cReplay::sFrame{length, keyboard->taken()});
    hold(gametime + length);
    return;
  }
  if (deckmode != eMode::kPlaying || bover) return;
  if (keyboard->interrupted() || next >= replay.frames.size()) {
    bover = true;
    return;
  }
  const cReplay::sFrame &recorded = replay.frames[next++];
  util->setsyncdiff(static_cast<long>(recorded.length));
  hold(gametime + recorded.length);
  for (const SDL_Event &event : recorded.events) keyboard->apply(event);
}

cReplay cReplayDeck::finishrecording() {
  const bool recording = deckmode == eMode::kRecording;
  stop();
  return recording ? last : cReplay();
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
  cClock::release();
  cClock::setsecondsfilter(nullptr);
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
  const std::size_t at =
      deck->nextsecond < tape.seconds.size() ? deck->nextsecond++ : tape.seconds.size() - 1;
  return tape.seconds[at];
}
