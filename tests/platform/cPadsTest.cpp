// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/cEvents.h"
#include "platform/cPads.h"
#include "platform/cPlatform.h"

namespace {
// Pads come and go through SDL 2's own virtual joystick, which SDL maps as a
// game controller: what a player's pad does reaches the game as its events.
class PadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if SDL_MAJOR_VERSION < 2
    GTEST_SKIP() << "SDL 1.2 has no virtual joysticks nor plugging";
#else
    ASSERT_TRUE(cPlatform::start());
    cPlatform::startpads();
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
#endif
  }
  void TearDown() override {
    cPads::close();
    cPlatform::stop();
  }

  // The next event of `type`, others passed over; kNone when none comes.
  static sInputEvent next(sInputEvent::eType type) {
    sInputEvent e;
    for (int i = 0; i < 100; ++i) {
      while (cEvents::poll(e)) {
        if (e.type == type) return e;
      }
    }
    return sInputEvent{};
  }
};

#if SDL_MAJOR_VERSION >= 2
TEST_F(PadsTest, PluggedInPressedAndPulledOut) {
  const int device =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  const sInputEvent added = next(sInputEvent::kPadAdded);
  ASSERT_EQ(added.type, sInputEvent::kPadAdded);
  EXPECT_EQ(added.pad, 0);
  EXPECT_TRUE(cPads::plugged(0));
  EXPECT_NE(std::string(cPads::name(0)), "");
  EXPECT_TRUE(cPads::iscontroller(SDL_JoystickGetDeviceInstanceID(device)));

  SDL_Joystick *stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  // A names the same button on every pad: the controller's button 0.
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0);
  const sInputEvent a = next(sInputEvent::kPadButtonDown);
  EXPECT_EQ(a.pad, 0);
  EXPECT_EQ(a.index, SDL_CONTROLLER_BUTTON_A);
  // Start and the shoulders by the numbers P1_JOY_* give them on every build.
  const struct {
    SDL_GameControllerButton button;
    int number;
  } kNumbered[] = {{SDL_CONTROLLER_BUTTON_START, cPads::kButtonStart},
                   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
                   {SDL_CONTROLLER_BUTTON_BACK, 6}};
  for (const auto &n : kNumbered) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, n.button, SDL_PRESSED), 0);
    EXPECT_EQ(next(sInputEvent::kPadButtonDown).index, n.number) << n.button;
  }
  EXPECT_EQ(cPads::kButtonStart, 7);
  // The D-pad is the pad's hat, as a joystick's hat is in the SDL 1.2 build.
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED), 0);
  const sInputEvent left = next(sInputEvent::kPadHat);
  EXPECT_EQ(left.value, sInputEvent::kHatLeft);

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  const sInputEvent gone = next(sInputEvent::kPadRemoved);
  ASSERT_EQ(gone.type, sInputEvent::kPadRemoved);
  EXPECT_EQ(gone.pad, 0);
  EXPECT_FALSE(cPads::plugged(0));
}

// A pad SDL has no mapping for is a plain joystick: it is opened when it is
// plugged in too, its buttons come by their numbers, and a mapped pad is
// announced once although SDL tells of it as a joystick and a controller.
TEST_F(PadsTest, UnmappedPadPluggedInWhileRunning) {
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(device));
  const sInputEvent added = next(sInputEvent::kPadAdded);
  ASSERT_EQ(added.type, sInputEvent::kPadAdded);
  EXPECT_TRUE(cPads::plugged(added.pad));
  EXPECT_FALSE(cPads::mapped(added.pad));

  SDL_Joystick *stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED), 0);
  const sInputEvent press = next(sInputEvent::kPadButtonDown);
  EXPECT_EQ(press.pad, added.pad);
  EXPECT_EQ(press.index, 3);

  const int mapped =
      SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(mapped, 0) << SDL_GetError();
  int announced = 0;
  sInputEvent e;
  for (int i = 0; i < 100; ++i) {
    while (cEvents::poll(e)) announced += e.type == sInputEvent::kPadAdded ? 1 : 0;
  }
  EXPECT_EQ(announced, 1);

  // The later one first: detaching renumbers the devices after it.
  ASSERT_EQ(SDL_JoystickDetachVirtual(mapped), 0);
  EXPECT_NE(next(sInputEvent::kPadRemoved).pad, added.pad);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  const sInputEvent gone = next(sInputEvent::kPadRemoved);
  EXPECT_EQ(gone.type, sInputEvent::kPadRemoved);
  EXPECT_EQ(gone.pad, added.pad);
  EXPECT_FALSE(cPads::plugged(added.pad));
  EXPECT_EQ(next(sInputEvent::kPadRemoved).type, sInputEvent::kNone);
}
#endif
}  // namespace
