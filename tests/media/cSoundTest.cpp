// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "media/cSound.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/StartupTree.h"
#include "tests/harness/TempTree.h"

// A number beyond the samples, as a bad caller could pass one.
constexpr Sample kNoSample = static_cast<Sample>(12);

namespace {

// Starts the sound system from small configuration files and checks what it prints, what it
// returns and what SDL_mixer itself reports. Each test works on the one cSound instance: start()
// writes config.cfg into a temporary data directory, runs init() and hands back the captured
// output. The instance has to be deleted before another start, so the loops do it after each case
// and TearDown does it after each test, also when an ASSERT left the test early.
class SoundTest : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    tree.use_as_datadir();
  }
  void TearDown() override { cSound::delInstance(); }
  static cSound *sound() { return cSound::getInstance(); }
  // Starts the sound system on `config` (nullptr: no configuration file).
  std::string start(const char *config, bool &ok) {
    // With nullptr nothing is written, but a config.cfg from an earlier case stays, so loops with
    // a nullptr case remove the file first.
    if (config != nullptr) tree.write("config.cfg", config);
    return stdoutOf([&] { ok = sound()->init(); });
  }
  TempTree tree;
};

TEST_F(SoundTest, OnlyTheExactValueZeroSwitchesSoundOff) {
  struct Case {
    const char *config;
    bool on;
  };
  // The value has to be exactly 0 on a finished line: a carriage return before the newline is
  // accepted, but a last line without a newline leaves sound on, as do an empty value and a
  // missing file.
  const Case cases[] = {
      {"SOUNDSYSTEM=0\n", false},
      {"SCREEN=0\nSOUNDSYSTEM=0\n", false},
      {"SOUNDSYSTEM=1\n", true},
      {"SOUNDSYSTEM=yes\n", true},
      {"SOUNDSYSTEM=0", true},
      {"SOUNDSYSTEM=0\r\n", false},
      {"SOUNDSYSTEM=\n", true},
      {"SCREEN=0\n", true},
      {nullptr, true},
  };
  for (const Case &c : cases) {
    const std::string what = c.config != nullptr ? c.config : "(no file)";
    tree.remove("config.cfg");
    bool ok = false;
    const std::string out = start(c.config, ok);
    EXPECT_TRUE(ok) << what;
    const std::string expected =
        c.on ? "sound system initialized\n" : "sound system switched off\n";
    // Only the end of the output is compared, as other lines may come first. The size check guards
    // the subtraction below: 5 - 25 would wrap to a huge position and substr would throw.
    ASSERT_GE(out.size(), expected.size()) << what;
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected) << what;
    // Mix_QuerySpec returns 0 while no device is open, so this checks the real device and not just
    // the message.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr) != 0, c.on) << what;
    EXPECT_EQ(stdoutOf([] { cSound::delInstance(); }), c.on ? "sound system closed\n" : "") << what;
  }
}

// Switched off, or no device to open (no card, no sound server): the game
// starts and runs silent, and reads no sound file.
TEST_F(SoundTest, SilentGameReadsNoSoundFileAndPlaysNothing) {
  struct Case {
    const char *config;
    const char *driver;  // nullptr: the test's working one
    std::string first;   // the first line, or its start when SDL's reason follows
    std::string rest;    // every line after it
  };
  const Case cases[] = {
      {"SOUNDSYSTEM=0\n", nullptr, "sound system switched off\n", ""},
      {"SOUNDSYSTEM=1\n", "no-such-driver",
       "couldn't open audio: ", "no sound device: the game runs without sound\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.config);
    if (c.driver != nullptr) {
      // SDL picks its driver when the audio subsystem starts, so a running one is shut down before
      // the variable can take effect.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      setenv("SDL_AUDIODRIVER", c.driver, 1);
    }
    bool ok = false;
    const std::string out = start(c.config, ok);
    // The working driver is put back before the first ASSERT, which could leave the test and pass
    // the bad name on to later ones.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(ok);
    ASSERT_EQ(out.rfind(c.first, 0), 0u) << out;
    const size_t second = out.find('\n') + 1;
    // "couldn't open audio: " has 21 characters, and with the newline a line without a reason
    // would put the second one at 22. Anything above 22 means SDL gave at least one character of
    // reason.
    if (c.first.back() != '\n') {
      EXPECT_GT(second, c.first.size() + 1) << "SDL's reason: " << out;
    }
    EXPECT_EQ(out.substr(second), c.rest);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "no device open";
    const std::string calls = stdoutOf([&] {
      EXPECT_TRUE(
          sound()->loadwav(Sample::kKill, tree.path("sfx/1.wav")));  // no such file: not read
      // In silence even an index out of range reports success, whereas with sound on an index that
      // is too high is refused.
      EXPECT_TRUE(sound()->loadwav(kNoSample, tree.path("sfx/13.wav")));
      EXPECT_TRUE(sound()->playogg(tree.path("sfx/menu.ogg")));
      sound()->playwav(Sample::kKill);
      sound()->stopogg();
    });
    EXPECT_EQ(calls, "");
    EXPECT_FALSE(sound()->musicplaying());
    EXPECT_EQ(stdoutOf([] { cSound::delInstance(); }), "") << "nothing to close";
  }
}

TEST_F(SoundTest, SampleLoadingMessages) {
  bool ok = false;
  start("SOUNDSYSTEM=1\n", ok);
  ASSERT_TRUE(ok);
  tree.write("sfx/1.wav", wavBytes());
  tree.write("sfx/bad.wav", "RIFF but not really");
  const std::string good = tree.path("sfx/1.wav"), gone = tree.path("sfx/10.wav"),
                    bad = tree.path("sfx/bad.wav");
  struct Case {
    Sample index;
    std::string path;
    bool ok;
    std::string message;
  };
  // The last case uses a file that loads well in the first one, so only the index can be what
  // refuses it.
  const Case cases[] = {
      {Sample::kKill, good, true, "loaded succesfully sample " + good + "\n"},
      {Sample::kRageShot, gone, false, "Could not load sample " + gone + ":\n"},
      {Sample::kName, bad, false, "Could not load sample " + bad + ":\n"},
      {Sample::kCount, good, false, "could not load sample " + good + " cause your index is >10\n"},
  };
  for (const Case &c : cases) {
    // Starts as the opposite of the expected result, so it can only match if loadwav really
    // returned it.
    bool loaded = !c.ok;
    EXPECT_EQ(stdoutOf([&] { loaded = sound()->loadwav(c.index, c.path); }), c.message);
    EXPECT_EQ(loaded, c.ok) << c.message;
  }
}

TEST_F(SoundTest, PlaysOnFreeChannelsOnly) {
  bool ok = false;
  start("SOUNDSYSTEM=1\n", ok);
  ASSERT_TRUE(ok);
  tree.write("long.wav", wavBytes(22050));
  ASSERT_TRUE(sound()->loadwav(Sample::kPowerup, tree.path("long.wav")));
  SDL_PauseAudio(1);  // nothing finishes while the test counts
  sound()->playwav(kNoSample);
  sound()->playwav(Sample::kShot);  // not loaded
  sound()->playwav(static_cast<Sample>(-1));
  EXPECT_EQ(Mix_Playing(-1), 0);
  // The 33rd request finds every channel busy and is dropped. SDL_mixer opens with 8 channels by
  // default, so 32 also shows that start-up asked for more.
  for (int i = 0; i < 33; ++i) sound()->playwav(Sample::kPowerup);
  EXPECT_EQ(Mix_Playing(-1), 32);
}

TEST_F(SoundTest, MusicStartsStopsAndReportsMissingFiles) {
  bool ok = false;
  start("SOUNDSYSTEM=1\n", ok);
  ASSERT_TRUE(ok);
  const std::string gone = tree.path("sfx/track9.ogg");
  const std::string out = stdoutOf([&] { ok = sound()->playogg(gone); });
  EXPECT_FALSE(ok);
  // rfind from position 0 can only match at the very start, so this checks the prefix and leaves
  // SDL's own reason open.
  EXPECT_EQ(out.rfind("Could not load ogg " + gone + ": ", 0), 0u) << out;
  EXPECT_FALSE(sound()->musicplaying());
  // SDL_mixer takes a WAV file as music as well; enough to see the looping track run.
  tree.write("sfx/menu.wav", wavBytes(22050));
  SDL_PauseAudio(1);
  EXPECT_TRUE(sound()->playogg(tree.path("sfx/menu.wav")));
  EXPECT_TRUE(sound()->musicplaying());
  EXPECT_TRUE(Mix_PlayingMusic());
  // Starting a track while another one still plays has to succeed as well, without a stopogg() in
  // between.
  EXPECT_TRUE(sound()->playogg(tree.path("sfx/menu.wav")));
  sound()->stopogg();
  EXPECT_FALSE(sound()->musicplaying());
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SoundTest, TrackHaltedElsewhereIsReleasedByTheNextOne) {
  bool ok = false;
  start("SOUNDSYSTEM=1\n", ok);
  ASSERT_TRUE(ok);
  tree.write("sfx/menu.wav", wavBytes(22050));
  SDL_PauseAudio(1);
  ASSERT_TRUE(sound()->playogg(tree.path("sfx/menu.wav")));
  Mix_HaltMusic();
  sound()->stopogg();  // sees no music playing: leaves the halted track loaded
  // musicplaying() still says true although the mixer is silent: it tells whether a track is held,
  // not whether it can be heard.
  EXPECT_TRUE(sound()->musicplaying());
  // The next track must not drop the halted one unreleased (the leak checker
  // of the sanitizer build sees it).
  ASSERT_TRUE(sound()->playogg(tree.path("sfx/menu.wav")));
  EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SoundTest, VolumesFromTheConfigurationClampedAndAppliedAtStartUp) {
  struct Case {
    const char *config;
    int music, effects;
  };
  // Leading blanks and trailing text are skipped, so " 64 percent" gives 64. Text without a number
  // falls back to 128, while numbers out of range are clamped: -5 to 0 and 999 to 128.
  const Case cases[] = {
      {"SOUNDSYSTEM=1\n", 128, 128},
      {"MUSIC_VOLUME=40\nSFX_VOLUME=100\n", 40, 100},
      {"MUSIC_VOLUME=0\nSFX_VOLUME=128\n", 0, 128},
      {"MUSIC_VOLUME=-5\nSFX_VOLUME=999\n", 0, 128},
      {"MUSIC_VOLUME=loud\nSFX_VOLUME=\n", 128, 128},
      {"MUSIC_VOLUME= 64 percent\n", 64, 128},
      {nullptr, 128, 128},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.config != nullptr ? c.config : "(no file)");
    tree.remove("config.cfg");
    bool ok = false;
    start(c.config, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(sound()->getmusicvolume(), c.music);
    EXPECT_EQ(sound()->geteffectsvolume(), c.effects);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.music);
    // Asked for channel -1, SDL_mixer returns the average of all channels. One of 32 left at 0
    // with the rest at 100 would give 96.
    EXPECT_EQ(Mix_Volume(-1, -1), c.effects) << "every channel";
    stdoutOf([] { cSound::delInstance(); });
  }
  // The setters clamp and apply at once.
  bool ok = false;
  start("SOUNDSYSTEM=1\n", ok);
  ASSERT_TRUE(ok);
  // SDL_mixer takes a volume of -1 as a question and changes nothing, so an unclamped -1 would
  // leave the 128 from start-up instead of 0.
  for (int asked : {-1, 0, 77, 128, 129}) {
    sound()->setmusicvolume(asked);
    sound()->seteffectsvolume(asked);
    const int expected = asked < 0 ? 0 : (asked > 128 ? 128 : asked);
    EXPECT_EQ(Mix_VolumeMusic(-1), expected) << asked;
    EXPECT_EQ(Mix_Volume(0, -1), expected) << asked;
    EXPECT_EQ(sound()->getmusicvolume(), expected);
  }
}

}  // namespace
