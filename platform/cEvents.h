// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/InputEvent.h"

// SDL's event queue, seen as the game's own input events. Events the game has
// no use for are dropped here, and those that only concern the window (it
// must be drawn again) are handled on the way.
class cEvents {
 public:
  // The next event, translated; false when SDL's queue is empty.
  static bool poll(sInputEvent &event);
  // Whether the window lost the keys among the events of the last poll that
  // emptied the queue: one frame's input, as the game drains it each frame.
  static bool focuslost();
  // Puts an event on SDL's queue as a player's hands would: the tests'
  // and the tools' scripted players. False when SDL refuses it.
  static bool push(const sInputEvent &event);
  // SDL 1.2's name of a key number ("a", "return", "left shift"); "unknown
  // key" for numbers outside the table.
  static const char *keyname(int key);
};
