// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/EnumArray.h"
#include "platform/Keys.h"

// Every config.cfg key of the game, in the order the options screen lists them.
enum class Setting : int {
  kScreen,
  kScale,
  kSoundSystem,
  kMusicVolume,
  kSfxVolume,
  kFlash,
  kP1Left,
  kP1Right,
  kP1Shot,
  kP1Special,
  kP2Left,
  kP2Right,
  kP2Shot,
  kP2Special,
  kP1JoyShot,
  kP1JoySpecial,
  kP1JoyPause,
  kP2JoyShot,
  kP2JoySpecial,
  kP2JoyPause,
  kDifficulty,
  kCount
};

// The settings registry: each config.cfg key once, with how its value reads,
// what it is without a line, its range, its options-screen label and help
// line, its man page entry and its value in the installed config.cfg (both
// written from here at build time by tools/settingsdoc). Values are read from
// the player's config.cfg over the installed one (cUtil::configvalue), line
// end dropped; a run-only override comes before both.
class cSettings {
 public:
  enum class eType {
    kFlag,    // a whole line 0 off, any other text on
    kNumber,  // a decimal number in [min, max]
    kChoice,  // exactly one of the numbers min..max, each with a name
    kKeys,    // SDL 1.2 key codes, comma-separated; read by cSystem's key maps
    kButton,  // a gamepad button number in [min, max]
  };
  // What a number outside [min, max] reads as.
  enum class eOutside { kFallback, kNearest };

  struct sRow {
    Setting setting;  // the row's own kind, checked
    const char *key;
    eType type;
    int fallback;  // the value when no file has the key (keys: the first code)
    int min;
    int max;
    eOutside outside;
    int step;             // options screen: change per Left/Right (numbers)
    const char *choices;  // kChoice: names of min..max, '|'-separated; kNumber: max + 1's word
    const char *label;    // options screen row
    const char *help;     // options screen: the row's one help line
    // The man page's CONFIGURATION entry (roff text); null joins the row to
    // the entry of the row before it, under one heading of all their keys.
    const char *manual;
    // The installed config.cfg's value, under the help line; null: no line,
    // the fallback applies.
    const char *shipped;
  };

  static const sRow &row(Setting setting);
  // The setting a config.cfg key names, if any.
  static std::optional<Setting> find(const std::string &key);

  // The value's text as configured, without its line end; nothing when no
  // file has the key or its line has no text after '='.
  static std::optional<std::string> text(Setting setting);
  // Typed readings of flags, numbers, choices and buttons, the fallback when
  // the text is missing or does not read as the type. A flag is off only for
  // a whole line 0: the last line of a file without its newline reads as on.
  static bool flag(Setting setting);
  static int number(Setting setting);
  // The typed value when the text reads as one of the setting's values;
  // nothing when no file has the key or its text is none of them (a number
  // outside a kFallback range, a word that is no choice). For readers whose
  // fallback is not the registry's (a pad's own buttons).
  static std::optional<int> value(Setting setting);
  // A keys setting's codes: the first as atoi reads it (0 without digits),
  // then each piece after a comma that starts with a number; nothing when no
  // file has the key.
  static std::optional<std::vector<int>> keycodes(Setting setting);
  // The name of a choice's value, "" for other types.
  static std::string choicename(Setting setting, int value);
  // A number as the setting would read it (within its range, else as eOutside says).
  static int normalised(Setting setting, int value);

  // Stored in the player's config.cfg (cUtil::setconfigvalue); false when it cannot be.
  static bool save(Setting setting, const std::string &value);
  // Dropped from the player's config.cfg, so the installed value applies again.
  static bool reset(Setting setting);

  // For this run only, before every file; never saved. False for a key that
  // is no setting. The command line's overrides land here.
  static bool override(const std::string &key, const std::string &value);
  static void clearoverrides();
  // The player chose a value of their own: the run-only one gives way.
  static void dropoverride(const std::string &key);
  // The override of `key`, if the run has one (cUtil::configvalue asks first).
  static std::optional<std::string> overridden(const std::string &key);
};

namespace settingstable {
using S = Setting;
using T = cSettings::eType;
using O = cSettings::eOutside;
constexpr int kMaxButton = 31;  // cGamepad::kMaxButtons - 1
constexpr int kMaxVolume = 128;
constexpr int kMaxScale = 4;
// clang-format off
constexpr EnumArray<Setting, cSettings::sRow> kSettings{{
    {S::kScreen, "SCREEN", T::kFlag, 0, 0, 1, O::kFallback, 1, nullptr, "FULL SCREEN",
     "0 plays in a window, any other value full screen (no line: a window)",
     "0 plays in a window; any other value plays full screen. Without the line the "
     "game uses a window.", "0"},
    {S::kScale, "SCALE", T::kNumber, 0, 0, kMaxScale, O::kFallback, 1, "FIT", "WINDOW SCALE",
     "1 to 4: that many times 640x480; 0: the largest that fits; FIT: fill, aspect kept",
     "1 to 4 make the window that many times 640\\(mu480, each pixel a sharp square; "
     "0, or no line, takes the largest scale whose window fits in 90% of the desktop; "
     "FIT fills the screen or a resizable window in the picture's aspect, a whole "
     "scale up and then one smooth step (the SDL 2 build; the SDL 1.2 build takes "
     "the largest whole scale that fits).", "0"},
    {S::kSoundSystem, "SOUNDSYSTEM", T::kFlag, 1, 0, 1, O::kFallback, 1, nullptr, "SOUND",
     "0 switches sound and music off, any other value on; read at start-up",
     "0 switches sound and music off; any other value switches them on.", "1"},
    {S::kMusicVolume, "MUSIC_VOLUME", T::kNumber, kMaxVolume, 0, kMaxVolume, O::kNearest, 16,
     nullptr, "MUSIC VOLUME", "the music's volume, 0 silent to 128 full (the default)",
     "The volumes of the music and of the sound effects, from 0 (silent) to 128 "
     "(full, the default); values beyond are taken as the nearest end.", "128"},
    {S::kSfxVolume, "SFX_VOLUME", T::kNumber, kMaxVolume, 0, kMaxVolume, O::kNearest, 16, nullptr,
     "EFFECTS VOLUME", "the sound effects' volume, 0 silent to 128 full (the default)",
     nullptr, "128"},
    {S::kFlash, "FLASH", T::kChoice, 1, 0, 2, O::kFallback, 1, "OFF|LIMITED|ALL", "SCREEN FLASHES",
     "the white flash of a kill or hit: 0 never, 1 at most three a second, 2 every one",
     "The white flash of the screen when a ship is destroyed: 0 never flashes, 2 "
     "flashes for every destroyed ship, 1 (also any other value, or no line) at most "
     "three times a second.", "1"},
    {S::kP1Left, "P1_LEFT", T::kKeys, kKeyLeft, 0, 0, O::kFallback, 0, nullptr, "PLAYER ONE LEFT",
     "player one's key to move left (default the left arrow)",
     "The keys of player one and player two, each an SDL 1.2 key code in decimal; "
     "both builds of the game (SDL 2 and SDL 1.2) read the same codes. Letters are "
     "their lower-case ASCII codes (a is 97, z is 122), space is 32; the arrows are "
     "273 up, 274 down, 275 right, 276 left; 304 and 303 are left and right Shift, "
     "306 and 305 left and right Ctrl, 308 and 307 left and right Alt. A missing key "
     "falls back to the arrows, right Ctrl and right Shift for either player, so give "
     "both players their own keys. An entry may list several codes separated by "
     "commas, each of which works:\n.B P1_SHOT=305,32\nfires with right Ctrl or "
     "space. The messages at start-up name the first.", "276"},
    {S::kP1Right, "P1_RIGHT", T::kKeys, kKeyRight, 0, 0, O::kFallback, 0, nullptr,
     "PLAYER ONE RIGHT", "player one's key to move right (default the right arrow)",
     nullptr, "275"},
    {S::kP1Shot, "P1_SHOT", T::kKeys, kKeyRCtrl, 0, 0, O::kFallback, 0, nullptr, "PLAYER ONE FIRE",
     "player one's fire key (default right Ctrl)",
     nullptr, "305,32"},
    {S::kP1Special, "P1_SPECIAL", T::kKeys, kKeyRShift, 0, 0, O::kFallback, 0, nullptr,
     "PLAYER ONE SPECIAL", "player one's special weapon key (default right Shift)",
     nullptr, "303"},
    {S::kP2Left, "P2_LEFT", T::kKeys, kKeyLeft, 0, 0, O::kFallback, 0, nullptr, "PLAYER TWO LEFT",
     "player two's key to move left (default the left arrow)",
     nullptr, "97"},
    {S::kP2Right, "P2_RIGHT", T::kKeys, kKeyRight, 0, 0, O::kFallback, 0, nullptr,
     "PLAYER TWO RIGHT", "player two's key to move right (default the right arrow)",
     nullptr, "100"},
    {S::kP2Shot, "P2_SHOT", T::kKeys, kKeyRCtrl, 0, 0, O::kFallback, 0, nullptr, "PLAYER TWO FIRE",
     "player two's fire key (default right Ctrl)",
     nullptr, "306"},
    {S::kP2Special, "P2_SPECIAL", T::kKeys, kKeyRShift, 0, 0, O::kFallback, 0, nullptr,
     "PLAYER TWO SPECIAL", "player two's special weapon key (default right Shift)",
     nullptr, "304"},
    {S::kP1JoyShot, "P1_JOY_SHOT", T::kButton, 0, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER ONE PAD FIRE", "the first pad's fire button, counted from 0 (default 0)",
     "The gamepad buttons, counted from 0, that fire, fire the special weapon and "
     "pause, for the first and the second pad; the defaults are 0, 1 and 7. They are "
     "read only when a pad is plugged in.", "0"},
    {S::kP1JoySpecial, "P1_JOY_SPECIAL", T::kButton, 1, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER ONE PAD SPECIAL", "the first pad's special weapon button (default 1)",
     nullptr, "1"},
    {S::kP1JoyPause, "P1_JOY_PAUSE", T::kButton, 7, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER ONE PAD PAUSE", "the first pad's pause button (default 7)",
     nullptr, "7"},
    {S::kP2JoyShot, "P2_JOY_SHOT", T::kButton, 0, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER TWO PAD FIRE", "the second pad's fire button (default 0)",
     nullptr, "0"},
    {S::kP2JoySpecial, "P2_JOY_SPECIAL", T::kButton, 1, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER TWO PAD SPECIAL", "the second pad's special weapon button (default 1)",
     nullptr, "1"},
    {S::kP2JoyPause, "P2_JOY_PAUSE", T::kButton, 7, 0, kMaxButton, O::kFallback, 0, nullptr,
     "PLAYER TWO PAD PAUSE", "the second pad's pause button (default 7)",
     nullptr, "7"},
    {S::kDifficulty, "DIFFICULTY", T::kChoice, 1, 0, 2, O::kFallback, 1, "EASY|NORMAL|HARD",
     "DIFFICULTY", "0 easy, 1 normal (the default), 2 hard: enemy fire, dives, lives and shield",
     "0 is easy: enemies fire and dive less often, their shots fly slower, and a ship "
     "starts with five lives and keeps its shield longer. 1 (also any other value, or "
     "no line) is normal. 2 is hard: enemies fire and dive more often and their shots "
     "fly faster. Each replay plays on the difficulty it was recorded on.", nullptr},
}};
// clang-format on

constexpr bool rowsinorder() {
  for (Setting s : allkinds<Setting>()) {
    if (kSettings[s].setting != s) return false;
  }
  return true;
}
static_assert(rowsinorder(), "each row sits at its setting's place");
}  // namespace settingstable
