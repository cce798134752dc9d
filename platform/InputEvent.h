// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// One input event as the game takes it, whichever SDL delivered it: keys by
// the game's key numbers (platform/Keys.h), the mouse in the game's 640x480
// picture, pads by the game's pad number. Replays store these.
struct sInputEvent {
  enum eType : std::uint8_t {
    kNone,
    kKeyDown,
    kKeyUp,
    kMouseMotion,
    kMouseDown,
    kMouseUp,
    kPadAxis,        // `index` is the axis, `value` -32768..32767
    kPadHat,         // `index` is the hat, `value` its kHat* bits
    kPadButtonDown,  // `index` is the button
    kPadButtonUp,
    kPadAdded,  // a pad took the number `pad`
    kPadRemoved,
    kQuit,  // the window's close button
    kFocusGained,
    kFocusLost,
  };
  // A hat's directions, as bits of `value`.
  enum eHat : int { kHatCentred = 0, kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8 };

  eType type = kNone;
  int key = 0;  // keys: the key number
  int mod = 0;  // keys: the modifier bits held (eKeyMod)
  int x = 0;    // mouse: the position in the game's picture
  int y = 0;
  int pad = 0;    // pads: which
  int index = 0;  // mouse and pad buttons, pad axes and hats: which
  int value = 0;  // pads: an axis position or a hat's bits

  bool operator==(const sInputEvent &o) const {
    return type == o.type && key == o.key && mod == o.mod && x == o.x && y == o.y && pad == o.pad &&
           index == o.index && value == o.value;
  }
  bool iskey() const { return type == kKeyDown || type == kKeyUp; }
  bool ispad() const { return type >= kPadAxis && type <= kPadButtonUp; }
  bool ismouse() const { return type >= kMouseMotion && type <= kMouseUp; }
};
