#include <gtest/gtest.h>

#include <cstring>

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

TEST(KeyName, UnknownOutsideSdlsTable) {
  EXPECT_STREQ(cKeyboard::keyname(SDLK_LEFT), "left");
  EXPECT_STREQ(cKeyboard::keyname(32), "space");
  EXPECT_STREQ(cKeyboard::keyname(SDLK_LAST - 1),
               SDL_GetKeyName(static_cast<SDLKey>(SDLK_LAST - 1)));
  for (int code : {-1, -400, 323, 400, 100000})
    EXPECT_STREQ(cKeyboard::keyname(code), "unknown key") << code;
}

}  // namespace
