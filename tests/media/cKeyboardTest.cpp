// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "media/cKeyboard.h"
#include "tests/harness/Input.h"
#include "tests/harness/SdlVideo.h"

namespace {

// Queues made-up SDL events, or applies input events directly, and checks what the keyboard object
// then reports. A call of update() stands for one frame: it empties the queue and replaces the key
// events, the last key name and the pad events of the frame before. Held keys and pad controls,
// the mouse position, an unread click and a quit request carry over to later frames. The instance
// is deleted after each test so that this state does not leak into the next one.
class KeyboardTest : public SdlVideoTest {
 protected:
  void TearDown() override { cKeyboard::delInstance(); }
  static cKeyboard *keys() { return cKeyboard::getInstance(); }
};

// A goes down and up in one frame and reports the press, 1; Left has only a release and reports
// -1. Keys without an event, and codes below zero, give an empty optional.
TEST_F(KeyboardTest, OnlyTheFirstEventOfAKeyCounts) {
  Input::keyDown(kKeyA);
  Input::keyUp(kKeyA);
  Input::keyUp(kKeyLeft);
  keys()->update();
  for (int ask = 0; ask < 2; ++ask) {  // asking does not consume
    auto a = keys()->getkey(kKeyA);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->key, kKeyA);
    EXPECT_EQ(a->pressed, 1);
  }
  auto left = keys()->getkey(static_cast<int>(kKeyLeft));
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->pressed, -1);
  EXPECT_FALSE(keys()->getkey(kKeyB).has_value());
  EXPECT_FALSE(keys()->getkey(-5).has_value());
}

TEST_F(KeyboardTest, EventsLiveOneFrame) {
  Input::keyDown(kKeyP);
  keys()->update();
  ASSERT_TRUE(keys()->getkey(kKeyP).has_value());
  EXPECT_STREQ(keys()->getlastkey(), "p");
  // No event was queued in between, so this frame alone clears both the key event and the name.
  keys()->update();
  EXPECT_FALSE(keys()->getkey(kKeyP).has_value());
  EXPECT_STREQ(keys()->getlastkey(), "");
}

TEST_F(KeyboardTest, LastKeyNameIsTheLastPressAndFitsItsBuffer) {
  Input::keyDown(kKeyA);
  Input::keyDown(kKeyB);
  Input::keyUp(kKeyA);
  keys()->update();
  // The release of A comes last in the queue but leaves the name alone, as only presses set it.
  EXPECT_STREQ(keys()->getlastkey(), "b");
  // "right shift" has eleven characters: cut to fit, always terminated.
  Input::keyDown(kKeyRShift);
  keys()->update();
  // Nine characters are kept, which leaves room for the terminator.
  EXPECT_STREQ(keys()->getlastkey(), "right shi");
  EXPECT_LT(std::strlen(keys()->getlastkey()), static_cast<size_t>(cKeyboard::kLastKeySize));
}

TEST_F(KeyboardTest, ClickIsReportedOnce) {
  Input::mouseMove(120, 340);
  Input::mouseDown(120, 340);
  keys()->update();
  EXPECT_EQ(keys()->getmousex(), 120);
  EXPECT_EQ(keys()->getmousey(), 340);
  EXPECT_EQ(keys()->getmousepressed(), 1);
  // Reading the click uses it up, unlike getkey(), so a second reader in the same frame gets -1.
  EXPECT_EQ(keys()->getmousepressed(), -1);
  // An unread click outlives frames without button events.
  Input::mouseUp(120, 340);
  // The order matters: with the press last the click stands, while a release after the press takes
  // it back.
  Input::mouseDown(120, 340);
  keys()->update();
  keys()->update();
  EXPECT_EQ(keys()->getmousepressed(), 1);
  // The position lasts until the next motion.
  EXPECT_EQ(keys()->getmousex(), 120);
}

TEST_F(KeyboardTest, ReleaseInTheSameFrameLosesTheClick) {
  Input::mouseDown(10, 10);
  Input::mouseUp(10, 10);
  keys()->update();
  EXPECT_EQ(keys()->getmousepressed(), -1);
}

TEST_F(KeyboardTest, WheelCountsAsAClick) {
  Input::mouseDown(10, 10, Input::kButtonWheelUp);
  keys()->update();
  // The wheel arrives as a button press and gives the same 1 as an ordinary click.
  EXPECT_EQ(keys()->getmousepressed(), 1);
}

// The window's close button: the request outlives the frame that saw it.
TEST_F(KeyboardTest, QuitEventIsRecordedAndTheQueueDrained) {
  keys()->update();
  EXPECT_FALSE(keys()->quitrequested());
  Input::quit();
  // Queued behind the quit event, to show that update() goes on reading after it.
  Input::keyDown(kKeySpace);
  keys()->update();
  EXPECT_TRUE(keys()->quitrequested());
  EXPECT_TRUE(keys()->getkey(kKeySpace).has_value());
  SDL_Event left;
  EXPECT_EQ(SDL_PollEvent(&left), 0);
  keys()->update();
  EXPECT_TRUE(keys()->quitrequested());
}

TEST_F(KeyboardTest, KeysStayHeldUntilReleasedAndShiftGoesWithItsEvent) {
  Input::keyDown(kKeyA);
  keys()->update();
  keys()->update();
  EXPECT_TRUE(keys()->isdown(kKeyA)) << "held across frames without events";
  Input::keyUp(kKeyA);
  Input::keyDown(kKeyB);
  keys()->update();
  EXPECT_FALSE(keys()->isdown(kKeyA));
  EXPECT_TRUE(keys()->isdown(kKeyB));
  // Codes just outside the key range, on either side, count as not held.
  EXPECT_FALSE(keys()->isdown(-1));
  EXPECT_FALSE(keys()->isdown(kKeyLast));

  // Shift counts when SDL reports it with the key or a Shift key went down before it.
  struct Case {
    const char *what;
    std::vector<int> before;
    int mod;
    bool shifted;
  };
  const Case cases[] = {
      {"plain", {}, kModNone, false},
      {"reported", {}, kModRShift, true},
      {"left shift held", {kKeyLShift}, kModNone, true},
      {"right shift held", {kKeyRShift}, kModNone, true},
      {"control is no shift", {kKeyLCtrl}, kModLCtrl, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.before) Input::keyDown(k);
    Input::keyDown(kKeyTab, c.mod);
    Input::keyDown(kKeyX);  // events after it keep their own state
    keys()->update();
    EXPECT_EQ(keys()->shifted(kKeyTab), c.shifted);
    // X is sent without a modifier, so it is shifted only where a Shift key is really held. In the
    // "reported" case the modifier belongs to Tab's event alone and X stays plain.
    EXPECT_EQ(keys()->shifted(kKeyX), c.shifted && !c.before.empty());
    // Releases everything in a frame of its own, or a Shift held in one case would shift the keys
    // of the next.
    for (int k : c.before) Input::keyUp(k);
    Input::keyUp(kKeyTab);
    Input::keyUp(kKeyX);
    keys()->update();
  }
  EXPECT_FALSE(keys()->shifted(kKeyQ)) << "no event";
}

TEST_F(KeyboardTest, PadEventsBecomeControlsOfTheFrame) {
  const cGamepad &pads = keys()->pads();
  const int b3 = cGamepad::button(3);
  // `event` is the change in this frame (1 pressed, -1 released, 0 none), while `down` is the
  // state when the frame ends.
  struct Expect {
    int pad, control, event;
    bool down;
  };
  struct Frame {
    const char *what;
    std::function<void()> push;
    std::vector<Expect> expect;
  };
  // The frames run in order on the same pads, and each starts from what the earlier ones left
  // held, so they can't be reordered. Stick and hat feed the same direction controls: a direction
  // is down while either holds it, and an event comes only when that joint state changes. That is
  // why centring the hat releases up but not left.
  const Frame frames[] = {
      {"stick left past the dead zone",
       [] { Input::padAxis(0, 0, -20000); },
       {{0, cGamepad::kLeft, 1, true},
        {0, cGamepad::kRight, 0, false},
        {1, cGamepad::kLeft, 0, false}}},
      {"held without events", [] {}, {{0, cGamepad::kLeft, 0, true}}},
      {"back inside the dead zone",
       [] { Input::padAxis(0, 0, -cGamepad::kDeadZone); },
       {{0, cGamepad::kLeft, -1, false}}},
      {"right and down on the second pad",
       [] {
         // The smallest push that counts; a value of exactly kDeadZone, as in the frame before, is
         // still inside.
         Input::padAxis(1, 0, cGamepad::kDeadZone + 1);
         Input::padAxis(1, 1, 32767);
       },
       {{1, cGamepad::kRight, 1, true},
        {1, cGamepad::kDown, 1, true},
        {0, cGamepad::kRight, 0, false}}},
      {"wobbling on one side reports nothing",
       [] { Input::padAxis(1, 0, 30000); },
       {{1, cGamepad::kRight, 0, true}}},
      {"other axes, hats, pads and buttons beyond the table are ignored",
       [] {
         // Each of these is one past a limit: axes 0 and 1 are the ones read, and button and pad
         // numbers stay below their maximum.
         Input::padAxis(0, 2, 32767);
         Input::padButton(0, cGamepad::kMaxButtons, true);
         Input::padButton(cGamepad::kMaxPads, 0, true);
       },
       {{0, cGamepad::kRight, 0, false},
        {0, cGamepad::kDown, 0, false},
        {0, cGamepad::kButton, 0, false}}},
      {"hat up-left",
       [] { Input::padHat(0, SDL_HAT_LEFTUP); },
       {{0, cGamepad::kLeft, 1, true}, {0, cGamepad::kUp, 1, true}}},
      {"stick joins the hat on the left",
       [] { Input::padAxis(0, 0, -30000); },
       {{0, cGamepad::kLeft, 0, true}}},
      {"hat centred: the stick still holds left",
       [] { Input::padHat(0, SDL_HAT_CENTERED); },
       {{0, cGamepad::kLeft, 0, true}, {0, cGamepad::kUp, -1, false}}},
      {"a button pressed and released in one frame: the press counts",
       [] {
         Input::padButton(0, 3, true);
         Input::padButton(0, 3, false);
       },
       {{0, b3, 1, false}}},
  };
  for (const Frame &f : frames) {
    SCOPED_TRACE(f.what);
    f.push();
    keys()->update();
    for (const Expect &e : f.expect) {
      EXPECT_EQ(pads.getevent(e.pad, e.control), e.event) << e.pad << " " << e.control;
      EXPECT_EQ(pads.isdown(e.pad, e.control), e.down) << e.pad << " " << e.control;
    }
  }
  // Button numbers outside the table map to -1 instead of to some other control.
  EXPECT_EQ(cGamepad::button(-1), -1);
  EXPECT_EQ(cGamepad::button(cGamepad::kMaxButtons), -1);
  // The events above took effect all the same, so handling them does not depend on an opened pad.
  EXPECT_EQ(pads.count(), 0) << "no pad is plugged in here";
  EXPECT_FALSE(pads.plugged(0));
}

TEST(KeyName, UnknownOutsideSdlsTable) {
  EXPECT_STREQ(cKeyboard::keyname(kKeyLeft), "left");
  EXPECT_STREQ(cKeyboard::keyname(32), "space");
  EXPECT_STREQ(cKeyboard::keyname(kKeyLast - 1),
               cKeyboard::keyname(static_cast<int>(kKeyLast - 1)));
  // Negative codes and codes without a name get a fixed text, so callers can print the result
  // unchecked.
  for (int code : {-1, -400, 323, 400, 100000})
    EXPECT_STREQ(cKeyboard::keyname(code), "unknown key") << code;
}

}  // namespace

// A window that loses the keyboard never sees their releases: the held keys
// come up in that frame, as events the game (and a recording) takes.
TEST_F(KeyboardTest, FocusLostReleasesTheKeysHeld) {
  Input::keyDown(kKeyRight);
  Input::keyDown(kKeyRCtrl);
  keys()->update();
  ASSERT_TRUE(keys()->isdown(kKeyRight));
  Input::focus(false);
  keys()->update();
  for (const int key : {kKeyRight, kKeyRCtrl}) {
    EXPECT_FALSE(keys()->isdown(key)) << key;
    const auto up = keys()->getkey(key);
    ASSERT_TRUE(up.has_value()) << key;
    EXPECT_EQ(up->pressed, -1);
  }
  // One release for each of the two held keys, and no further entry for the focus change.
  EXPECT_EQ(keys()->taken().size(), 2u);
  Input::focus(true);
  keys()->update();
  EXPECT_FALSE(keys()->getkey(kKeyRight).has_value()) << "nothing more when it comes back";
}

// A pad pulled out takes its held controls with it, in the frame it goes,
// and the frame takes the event (a replay pauses where the game paused).
TEST_F(KeyboardTest, PulledOutPadReleasesWhatItHeld) {
  sInputEvent press;
  press.type = sInputEvent::kPadButtonDown;
  press.pad = 1;
  press.index = 2;
  sInputEvent hat;
  hat.type = sInputEvent::kPadHat;
  hat.pad = 1;
  hat.value = sInputEvent::kHatLeft;
  // Starts the frame first, because apply() adds to the current frame and the next update() clears
  // its events.
  keys()->update();
  keys()->apply(press);
  keys()->apply(hat);
  const cGamepad &pads = keys()->pads();
  ASSERT_TRUE(pads.isdown(1, cGamepad::button(2)));
  ASSERT_TRUE(pads.isdown(1, cGamepad::kLeft));
  // A new frame drops the two press events but keeps the controls held, so the -1 events and the
  // single taken entry below come from the removal.
  keys()->update();
  EXPECT_FALSE(pads.pulledout());
  sInputEvent gone;
  gone.type = sInputEvent::kPadRemoved;
  gone.pad = 1;
  keys()->apply(gone);
  EXPECT_TRUE(pads.pulledout());
  EXPECT_FALSE(pads.isdown(1, cGamepad::button(2)));
  EXPECT_FALSE(pads.isdown(1, cGamepad::kLeft));
  EXPECT_EQ(pads.getevent(1, cGamepad::button(2)), -1);
  EXPECT_EQ(pads.getevent(1, cGamepad::kLeft), -1);
  // The removal is the only entry: the releases it causes are not listed, unlike those of a lost
  // focus.
  ASSERT_EQ(keys()->taken().size(), 1u);
  EXPECT_EQ(keys()->taken()[0].type, sInputEvent::kPadRemoved);
  keys()->update();
  EXPECT_FALSE(pads.pulledout()) << "one frame";
}
