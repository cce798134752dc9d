// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/Keys.h"
#include "platform/cEvents.h"
#include "tests/harness/SdlVideo.h"

namespace {
// Sends game events through SDL's queue with cEvents::push and takes them back with cEvents::poll,
// so both translations are checked against each other. The fixture adds nothing to SdlVideoTest
// but a name of its own for these tests. The queue has to be empty before each push, because poll
// would otherwise return an older event. The last test checks the names that cEvents::keyname
// gives to key numbers.
class EventsTest : public SdlVideoTest {};

sInputEvent event(sInputEvent::eType type) {
  sInputEvent e;
  e.type = type;
  return e;
}

// What goes onto SDL's queue comes back as the same game event, through
// SDL's own event of each kind.
TEST_F(EventsTest, EveryKindOfInputComesBackAsPushed) {
  struct Case {
    const char *what;
    sInputEvent event;
  };
  // Builds an event of one type and lets the case fill in just the fields that this type carries.
  auto make = [](sInputEvent::eType type, auto fill) {
    sInputEvent e = event(type);
    fill(e);
    return e;
  };
  const Case cases[] = {
      {"key down with shift", make(sInputEvent::kKeyDown,
                                   [](sInputEvent &e) {
                                     e.key = kKeyA;
                                     e.mod = kModLShift;
                                   })},
      {"arrow key up", make(sInputEvent::kKeyUp, [](sInputEvent &e) { e.key = kKeyRight; })},
      {"keypad enter", make(sInputEvent::kKeyDown, [](sInputEvent &e) { e.key = kKeyKpEnter; })},
      {"mouse motion", make(sInputEvent::kMouseMotion,
                            [](sInputEvent &e) {
                              e.x = 639;
                              e.y = 479;
                            })},
      {"wheel", make(sInputEvent::kMouseDown,
                     [](sInputEvent &e) {
                       // A turn of the wheel travels as a mouse button press, here with index 4,
                       // and keeps the pointer's position.
                       e.index = 4;
                       e.x = 10;
                       e.y = 20;
                     })},
      {"button up", make(sInputEvent::kMouseUp,
                         [](sInputEvent &e) {
                           e.index = 1;
                           e.x = 320;
                           e.y = 240;
                         })},
      {"stick", make(sInputEvent::kPadAxis,
                     [](sInputEvent &e) {
                       e.pad = 1;
                       e.index = 1;
                       // The lowest value a signed 16-bit axis can have, so a negated or narrowed
                       // value on the way would show.
                       e.value = -32768;
                     })},
      {"hat", make(sInputEvent::kPadHat,
                   [](sInputEvent &e) { e.value = sInputEvent::kHatLeft | sInputEvent::kHatUp; })},
      {"pad button", make(sInputEvent::kPadButtonDown,
                          [](sInputEvent &e) {
                            e.pad = 1;
                            e.index = 9;
                          })},
      {"quit", event(sInputEvent::kQuit)},
      {"focus lost", event(sInputEvent::kFocusLost)},
      {"focus gained", event(sInputEvent::kFocusGained)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the test on a failed push, since there would be nothing to poll and compare.
    ASSERT_TRUE(cEvents::push(c.event));
    sInputEvent back;
    ASSERT_TRUE(cEvents::poll(back));
    EXPECT_TRUE(back == c.event) << "type " << int(back.type) << " key " << back.key << " mod "
                                 << back.mod << " at " << back.x << "," << back.y << " pad "
                                 << back.pad << " index " << back.index << " value " << back.value;
    // A second event left in the queue would also be taken for the answer to the next case.
    EXPECT_FALSE(cEvents::poll(back)) << "one event each";
  }
}

TEST_F(EventsTest, KeysAreNamedAsSdl12NamesThem) {
  // Keypad digits have brackets, which tells them from the digits of the main row. Numbers outside
  // the key range, -1 and kKeyLast itself, give a fixed text instead of failing.
  const struct {
    int key;
    const char *name;
  } cases[] = {
      {kKeyA, "a"},
      {kKey1, "1"},
      {kKeySpace, "space"},
      {kKeyReturn, "return"},
      {kKeyLeft, "left"},
      {kKeyRShift, "right shift"},
      {kKeyKp5, "[5]"},
      {kKeyF11, "f11"},
      {kKeyBackspace, "backspace"},
      {-1, "unknown key"},
      {kKeyLast, "unknown key"},
  };
  // Wrapped in a std::string because EXPECT_EQ on two C strings would compare their addresses and
  // not their text.
  for (const auto &c : cases) EXPECT_EQ(std::string(cEvents::keyname(c.key)), c.name) << c.key;
}
}  // namespace
