#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "media/cKeyboard.h"
#include "tests/harness/Input.h"
#include "tests/harness/SdlVideo.h"

namespace {

class KeyboardTest : public SdlVideoTest {
 protected:
  void TearDown() override { cKeyboard::delInstance(); }
  static cKeyboard *keys() { return cKeyboard::getInstance(); }
};

TEST_F(KeyboardTest, OnlyTheFirstEventOfAKeyCounts) {
  Input::keyDown(SDLK_a);
  Input::keyUp(SDLK_a);
  Input::keyUp(SDLK_LEFT);
  keys()->update();
  for (int ask = 0; ask < 2; ++ask) {  // asking does not consume
    auto a = keys()->getkey(SDLK_a);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->key, SDLK_a);
    EXPECT_EQ(a->pressed, 1);
  }
  auto left = keys()->getkey(static_cast<int>(SDLK_LEFT));
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->pressed, -1);
  EXPECT_FALSE(keys()->getkey(SDLK_b).has_value());
  EXPECT_FALSE(keys()->getkey(-5).has_value());
}

TEST_F(KeyboardTest, EventsLiveOneFrame) {
  Input::keyDown(SDLK_p);
  keys()->update();
  ASSERT_TRUE(keys()->getkey(SDLK_p).has_value());
  EXPECT_STREQ(keys()->getlastkey(), "p");
  keys()->update();
  EXPECT_FALSE(keys()->getkey(SDLK_p).has_value());
  EXPECT_STREQ(keys()->getlastkey(), "");
}

TEST_F(KeyboardTest, LastKeyNameIsTheLastPressAndFitsItsBuffer) {
  Input::keyDown(SDLK_a);
  Input::keyDown(SDLK_b);
  Input::keyUp(SDLK_a);
  keys()->update();
  EXPECT_STREQ(keys()->getlastkey(), "b");
  // "right shift" has eleven characters: cut to fit, always terminated.
  Input::keyDown(SDLK_RSHIFT);
  keys()->update();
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
  EXPECT_EQ(keys()->getmousepressed(), -1);
  // An unread click outlives frames without button events.
  Input::mouseUp(120, 340);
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
  Input::mouseDown(10, 10, SDL_BUTTON_WHEELUP);
  keys()->update();
  EXPECT_EQ(keys()->getmousepressed(), 1);
}

// The window's close button: the request outlives the frame that saw it.
TEST_F(KeyboardTest, QuitEventIsRecordedAndTheQueueDrained) {
  keys()->update();
  EXPECT_FALSE(keys()->quitrequested());
  Input::quit();
  Input::keyDown(SDLK_SPACE);
  keys()->update();
  EXPECT_TRUE(keys()->quitrequested());
  EXPECT_TRUE(keys()->getkey(SDLK_SPACE).has_value());
  SDL_Event left;
  EXPECT_EQ(SDL_PollEvent(&left), 0);
  keys()->update();
  EXPECT_TRUE(keys()->quitrequested());
}

TEST_F(KeyboardTest, KeysStayHeldUntilReleasedAndShiftGoesWithItsEvent) {
  Input::keyDown(SDLK_a);
  keys()->update();
  keys()->update();
  EXPECT_TRUE(keys()->isdown(SDLK_a)) << "held across frames without events";
  Input::keyUp(SDLK_a);
  Input::keyDown(SDLK_b);
  keys()->update();
  EXPECT_FALSE(keys()->isdown(SDLK_a));
  EXPECT_TRUE(keys()->isdown(SDLK_b));
  EXPECT_FALSE(keys()->isdown(-1));
  EXPECT_FALSE(keys()->isdown(SDLK_LAST));

  // Shift counts when SDL reports it with the key or a Shift key went down before it.
  struct Case {
    const char *what;
    std::vector<SDLKey> before;
    SDLMod mod;
    bool shifted;
  };
  const Case cases[] = {
      {"plain", {}, KMOD_NONE, false},
      {"reported", {}, KMOD_RSHIFT, true},
      {"left shift held", {SDLK_LSHIFT}, KMOD_NONE, true},
      {"right shift held", {SDLK_RSHIFT}, KMOD_NONE, true},
      {"control is no shift", {SDLK_LCTRL}, KMOD_LCTRL, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (SDLKey k : c.before) Input::keyDown(k);
    Input::keyDown(SDLK_TAB, c.mod);
    Input::keyDown(SDLK_x);  // events after it keep their own state
    keys()->update();
    EXPECT_EQ(keys()->shifted(SDLK_TAB), c.shifted);
    EXPECT_EQ(keys()->shifted(SDLK_x), c.shifted && !c.before.empty());
    for (SDLKey k : c.before) Input::keyUp(k);
    Input::keyUp(SDLK_TAB);
    Input::keyUp(SDLK_x);
    keys()->update();
  }
  EXPECT_FALSE(keys()->shifted(SDLK_q)) << "no event";
}

TEST_F(KeyboardTest, PadEventsBecomeControlsOfTheFrame) {
  const cGamepad &pads = keys()->pads();
  const int b3 = cGamepad::button(3);
  struct Expect {
    int pad, control, event;
    bool down;
  };
  struct Frame {
    const char *what;
    std::function<void()> push;
    std::vector<Expect> expect;
  };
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
  EXPECT_EQ(cGamepad::button(-1), -1);
  EXPECT_EQ(cGamepad::button(cGamepad::kMaxButtons), -1);
  EXPECT_EQ(pads.count(), 0) << "no pad is plugged in here";
  EXPECT_FALSE(pads.plugged(0));
}

TEST(KeyName, UnknownOutsideSdlsTable) {
  EXPECT_STREQ(cKeyboard::keyname(SDLK_LEFT), "left");
  EXPECT_STREQ(cKeyboard::keyname(32), "space");
  EXPECT_STREQ(cKeyboard::keyname(SDLK_LAST - 1),
               SDL_GetKeyName(static_cast<SDLKey>(SDLK_LAST - 1)));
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
  EXPECT_EQ(keys()->taken().size(), 2u);
  Input::focus(true);
  keys()->update();
  EXPECT_FALSE(keys()->getkey(kKeyRight).has_value()) << "nothing more when it comes back";
}
