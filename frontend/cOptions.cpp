// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/cOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/cSettings.h"
#include "core/cSystem.h"
#include "core/cUtil.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cDataDir.h"
#include "platform/cPads.h"
#include "platform/cVideo.h"

namespace {
// How a row behaves: settings with an effect beyond the file have their own
// kind; every other setting takes the generic one of its registry type.
enum class eKind { kFullScreen, kScale, kSound, kMusic, kEffects, kKey, kPad, kGeneric, kDefaults };

// Which member pointers are set follows from kind: key rows fill key and more, pad rows fill
// button, and the others leave all three null. Code must check kind before it follows one of them.
// Pointers to members let the same row code read either player's map.
struct sRow {
  eKind kind;
  std::optional<Setting> setting;  // none: the row stores nothing of its own
  int player;                      // key and pad rows
  int KEYMAP::*key;
  sMoreKeys::sCodes sMoreKeys::*more;
  int sPadKeys::*button;
};

// The rows that act on more than the file, by setting.
struct sSpecial {
  // The lookup key for makerows, which copies row and then fills in its setting.
  Setting setting;
  sRow row;
};
// The player is 0 here only to fill the field; rows made this way have no use for it.
constexpr sRow act(eKind kind) { return {kind, std::nullopt, 0, nullptr, nullptr, nullptr}; }
// Players count from 0. The setting stays empty until makerows fills it, so a row straight from
// these helpers must not have its setting dereferenced.
constexpr sRow keyrow(int player, int KEYMAP::*field, sMoreKeys::sCodes sMoreKeys::*more) {
  return {eKind::kKey, std::nullopt, player, field, more, nullptr};
}
constexpr sRow padrow(int player, int sPadKeys::*field) {
  return {eKind::kPad, std::nullopt, player, nullptr, nullptr, field};
}
using S = Setting;
// The order here is free, because makerows searches by setting. A setting without an entry becomes
// a kGeneric row, so a new one needs a line only when changing it must do more than store a value.
const sSpecial kSpecials[] = {
    {S::kScreen, act(eKind::kFullScreen)},
    {S::kScale, act(eKind::kScale)},
    {S::kSoundSystem, act(eKind::kSound)},
    {S::kMusicVolume, act(eKind::kMusic)},
    {S::kSfxVolume, act(eKind::kEffects)},
    {S::kP1Left, keyrow(0, &KEYMAP::left, &sMoreKeys::left)},
    {S::kP1Right, keyrow(0, &KEYMAP::right, &sMoreKeys::right)},
    {S::kP1Shot, keyrow(0, &KEYMAP::shot, &sMoreKeys::shot)},
    {S::kP1Special, keyrow(0, &KEYMAP::special, &sMoreKeys::special)},
    {S::kP2Left, keyrow(1, &KEYMAP::left, &sMoreKeys::left)},
    {S::kP2Right, keyrow(1, &KEYMAP::right, &sMoreKeys::right)},
    {S::kP2Shot, keyrow(1, &KEYMAP::shot, &sMoreKeys::shot)},
    {S::kP2Special, keyrow(1, &KEYMAP::special, &sMoreKeys::special)},
    {S::kP1JoyShot, padrow(0, &sPadKeys::shot)},
    {S::kP1JoySpecial, padrow(0, &sPadKeys::special)},
    {S::kP1JoyPause, padrow(0, &sPadKeys::pause)},
    {S::kP2JoyShot, padrow(1, &sPadKeys::shot)},
    {S::kP2JoySpecial, padrow(1, &sPadKeys::special)},
    {S::kP2JoyPause, padrow(1, &sPadKeys::pause)},
};

// One row per setting in the registry's order, then DEFAULTS.
std::array<sRow, cOptions::kNumRows> makerows() {
  std::array<sRow, cOptions::kNumRows> rows{};
  for (Setting s : allkinds<Setting>()) {
    sRow row = act(eKind::kGeneric);
    for (const sSpecial &special : kSpecials) {
      if (special.setting == s) row = special.row;
    }
    // Needed after the copy above, which brings an empty setting with it. valuetext, change and
    // bindkey dereference the setting of such rows without a test.
    row.setting = s;
    // The setting's number is the index, which keeps kRows in step with the eRow values in the
    // header.
    rows[number(s)] = row;
  }
  // DEFAULTS keeps an empty setting, and the code elsewhere tells it apart by that or by its kind.
  rows[cOptions::kRowDefaults] = act(eKind::kDefaults);
  return rows;
}
const std::array<sRow, cOptions::kNumRows> kRows = makerows();

// Indexed by a row's player, 0 or 1.
const char *const kPlayerNames[] = {"PLAYER ONE", "PLAYER TWO"};
// Keys the game itself answers in play, never given to an action.
constexpr int kPauseKey = kKeyP;

// Layout, 640x480: three groups of rows with a gap between them.
constexpr int kTitleY = 12;
constexpr int kFirstRowY = 40;
// The hotspot covers top to top + 15 inclusive, so 16 of the 17 pixels belong to the row and one
// stays free below it.
constexpr int kRowSkip = 17;  // pixels, font size 14
constexpr int kGroupGap = 6;  // pixels before the keys, the pads and DEFAULTS
constexpr int kLabelX = 70;
constexpr int kValueX = 330;
constexpr int kRowLeft = 60, kRowRight = 580;
constexpr int kMessageY = 428;
// This is 424. A row fits when its bottom edge, top + 15, does not pass it, so the lowest possible
// top is 409.
constexpr int kRowsBottom = kMessageY - 4;  // rows scroll to stay above the message line
constexpr int kHintY = 452;
const char kBackdrop[] = "gfx/menu/options.bmp";
const char kHint[] = "UP/DOWN CHOOSE, LEFT/RIGHT CHANGE, RETURN SET, ESC BACK";

// Rows come in groups, a gap between them: settings, keys, pad buttons, DEFAULTS.
int groupof(int row) {
  if (kRows[row].kind == eKind::kDefaults) return 3;
  if (kRows[row].kind == eKind::kKey) return 1;
  return kRows[row].kind == eKind::kPad ? 2 : 0;
}

// The row's top before any scrolling.
int naturaltop(int row) {
  int gaps = 0;
  // Counts the group changes up to this row. A row with index 8 and one change before it starts at
  // 40 + 8 * 17 + 6 = 182.
  for (int i = 1; i <= row; i++) gaps += groupof(i) != groupof(i - 1);
  return kFirstRowY + row * kRowSkip + gaps * kGroupGap;
}

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so a char above 127 has to pass
  // through unsigned char first.
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string keyname(int code) { return upper(cKeyboard::keyname(code)); }

bool soundsetting() { return cSettings::flag(Setting::kSoundSystem); }

int scalesetting() { return cSettings::number(Setting::kScale); }

const char *rowlabel(const sRow &row) {
  // The label comes from the registry, so the screen, the prompts and the refusals all name a row
  // alike.
  return row.setting ? cSettings::row(*row.setting).label : "DEFAULTS";
}

// Every code of a key row, its first one first.
bool haskey(const sRow &row, int code) {
  const cSystem *system = cSystem::getInstance();
  // Valid for key rows only, since other rows hold null member pointers. It reads the maps cSystem
  // has loaded, not the settings, so they must be reloaded after a save.
  if (system->getkeymap(row.player).*row.key == code) return true;
  const sMoreKeys::sCodes &more = system->getmorekeys(row.player).*row.more;
  // Bounded by the array size as well as by count, so a count beyond kMaxCodes cannot lead past
  // the end of the codes.
  for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; i++) {
    if (more.code[i] == code) return true;
  }
  return false;
}

bool padplugged(int player) { return cKeyboard::getInstance()->pads().plugged(player); }

// A pad row's help names its default button as the pad shows it: the numbers
// the config keeps differ between the SDL builds (Start is 7 on SDL 1.2, 6 on 2).
std::string padhelp(const sRow &row) {
  const struct {
    int sPadKeys::*button;
    const char *action;
    int standard;
  } kActions[] = {{&sPadKeys::shot, "fire", cPads::kButtonA},
                  {&sPadKeys::special, "special weapon", cPads::kButtonB},
                  {&sPadKeys::pause, "pause", cPads::kButtonStart}};
  for (const auto &a : kActions) {
    // The row's button pointer identifies the action, so both players' rows share one table and
    // differ only in the word for the pad.
    if (a.button != row.button) continue;
    return std::string(row.player == 0 ? "the first" : "the second") + " pad's " + a.action +
           " button (default " + cPads::buttonname(a.standard) + ")";
  }
  return "";
}

void clicksound() { cSound::getInstance()->playwav(Sample::kClick); }

bool save(Setting setting, const std::string &value) {
  // A failure is reported on stdout with the setting's key. The result also goes back to the
  // caller, so bindkey and bindbutton can show a refusal.
  if (cSettings::save(setting, value)) return true;
  std::printf("could not save %s in the player's config.cfg\n", cSettings::row(setting).key);
  return false;
}

int volumeof(const sRow &row) {
  const cSound *sound = cSound::getInstance();
  // Any kind but kMusic counts as effects here and in setvolume, so callers pass only the two
  // volume rows.
  return row.kind == eKind::kMusic ? sound->getmusicvolume() : sound->geteffectsvolume();
}

// Heard at once, and kept.
void setvolume(const sRow &row, int volume) {
  cSound *sound = cSound::getInstance();
  // Left and Right stop at the ends instead of wrapping: 120 plus one step of 16 gives 136, which
  // becomes 128.
  volume = std::clamp(volume, cSound::kMinVolume, cSound::kMaxVolume);
  if (row.kind == eKind::kMusic) {
    sound->setmusicvolume(volume);
  } else {
    sound->seteffectsvolume(volume);
  }
  save(*row.setting, std::to_string(volume));
}

// Whole-step moves through `count` choices, wrapping at both ends.
int wrap(int at, int step, int count) { return ((at + step) % count + count) % count; }

// A setting that only the file holds: flags flip, choices step round, numbers
// move by their step within range. False when nothing changed.
bool changegeneric(Setting setting, int step) {
  const cSettings::sRow &entry = cSettings::row(setting);
  const int now = cSettings::number(setting);
  switch (entry.type) {
    case cSettings::eType::kFlag:
      // A flag flips once whatever the size or sign of step, so two presses taken in one frame
      // still flip it once.
      return save(setting, now != 0 ? "0" : "1");
    case cSettings::eType::kChoice:
      // Works on the offset from min so that wrap sees 0..count-1. With min 1, max 3 and now 3, a
      // step of 1 gives wrap(2, 1, 3) = 0 and stores 1.
      return save(setting, std::to_string(entry.min +
                                          wrap(now - entry.min, step, entry.max - entry.min + 1)));
    case cSettings::eType::kNumber:
      // The step scales with the entry's own step and the result is held between min and max, with
      // no wrapping.
      return save(setting,
                  std::to_string(std::clamp(now + step * entry.step, entry.min, entry.max)));
    case cSettings::eType::kKeys:
    case cSettings::eType::kButton:
      break;
  }
  return false;
}
}  // namespace

VTX_SINGLETON_DEFINE(cOptions)

// Nothing but this screen changes SOUNDSYSTEM, so its first look is the start-up's.
cOptions::cOptions() : focus(0), scroll(0), bwaiting(false), soundatstart(soundsetting()) {}

cOptions::~cOptions() {}

// Also ends a wait for a key that was still pending. soundatstart and the backdrop are kept, as
// they belong to the whole run and not to one visit.
void cOptions::open() {
  focus = 0;
  scroll = 0;
  bwaiting = false;
  message.clear();
}

std::string cOptions::helptext(int row) {
  if (row < 0 || row >= kNumRows) return "";
  if (kRows[row].kind == eKind::kPad) return padhelp(kRows[row]);
  // DEFAULTS has no registry entry to take a help text from, so its own is given here.
  return kRows[row].setting ? cSettings::row(*kRows[row].setting).help
                            : "drops your own settings: the installed ones apply";
}

const char *cOptions::label(int row) {
  return row >= 0 && row < kNumRows ? rowlabel(kRows[row]) : "";
}

SDL_Rect cOptions::rowrect(int row) const {
  // naturaltop ignores scrolling; subtracting scroll here, and likewise in rowshown, keeps drawing
  // and mouse hits on the same positions.
  const int top = naturaltop(row) - scroll;
  return cUtil::edgerect(kRowLeft, top, kRowRight, top + kRowSkip - 2);
}

bool cOptions::rowshown(int row) const {
  const int top = naturaltop(row) - scroll;
  // Partly visible rows count as hidden, so they are neither drawn nor hit by the mouse.
  return top >= kFirstRowY && top + kRowSkip - 2 <= kRowsBottom;
}

void cOptions::scrolltofocus() {
  const int top = naturaltop(focus);
  // Moves only as far as needed, and not at all when the row already fits. A focused row with
  // natural top 450 ends at 465, beyond 424, so scroll becomes 41 and the row shows at 409.
  if (top - scroll < kFirstRowY) scroll = top - kFirstRowY;
  if (top + kRowSkip - 2 - scroll > kRowsBottom) scroll = top + kRowSkip - 2 - kRowsBottom;
}

std::string cOptions::valuetext(int row) const {
  if (row < 0 || row >= kNumRows) return "";
  const sRow &r = kRows[row];
  const cSystem *system = cSystem::getInstance();
  switch (r.kind) {
    case eKind::kFullScreen:
      // Asks the video side and not the setting, so the row shows the mode in force even when it
      // was switched outside this screen.
      return cVideo::getInstance()->getfullscreen() ? "ON" : "OFF";
    case eKind::kScale: {
      const int scale = scalesetting();
      // The fit choice shows the registry's choices text, the same text change stores for it; 0
      // shows as AUTO and other values as plain numbers.
      if (scale == cVideo::kFitScale) return cSettings::row(Setting::kScale).choices;
      return scale == 0 ? "AUTO" : std::to_string(scale);
    }
    case eKind::kSound: {
      // SDL_mixer is opened once, at start-up; the other choice waits for the next.
      const bool on = soundsetting();
      // Compares the stored flag with the one the game started with, so switching there and back
      // removes the restart note.
      return std::string(on ? "ON" : "OFF") + (on != soundatstart ? " (AFTER RESTART)" : "");
    }
    case eKind::kMusic:
      return std::to_string(cSound::getInstance()->getmusicvolume());
    case eKind::kEffects:
      return std::to_string(cSound::getInstance()->geteffectsvolume());
    case eKind::kGeneric: {
      const Setting setting = *r.setting;
      const cSettings::sRow &entry = cSettings::row(setting);
      if (entry.type == cSettings::eType::kFlag) return cSettings::flag(setting) ? "ON" : "OFF";
      const int value = cSettings::number(setting);
      if (entry.type == cSettings::eType::kChoice) return cSettings::choicename(setting, value);
      return std::to_string(value);
    }
    case eKind::kKey: {
      std::string names = keyname(system->getkeymap(r.player).*r.key);
      const sMoreKeys::sCodes &more = system->getmorekeys(r.player).*r.more;
      // Extra codes follow the main one, giving for example "A OR B" for a row with one extra
      // code.
      for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; i++)
        names += " OR " + keyname(more.code[i]);
      return names;
    }
    case eKind::kPad:
      // Checked before the name is asked for, so a player without a pad sees no button, though the
      // stored binding stays as it is.
      if (!padplugged(r.player)) return "NO PAD";
      return cGamepad::buttonname(r.player, system->getpadkeys(r.player).*r.button);
    case eKind::kDefaults:
      return "RESTORE THE INSTALLED ONES";
  }
  return "";
}

void cOptions::change(int row, int step) {
  // update calls this every frame, mostly with a step of 0. Returning first keeps the message on
  // show and the click silent until something is pressed.
  if (row < 0 || row >= kNumRows || step == 0) return;
  const sRow &r = kRows[row];
  message.clear();
  switch (r.kind) {
    case eKind::kFullScreen:
      // The video seam stores the choice itself, as F11 does.
      cVideo::toggle();
      break;
    case eKind::kScale: {
      // Only windows that fit this desktop; 0 (AUTO) chooses from it.
      const std::vector<int> scales = cVideo::getInstance()->offeredscales();
      // A scale that is not offered gives an index equal to the size, which wrap treats like 0:
      // with four scales, a step of 1 leads to index 1.
      const int at = static_cast<int>(std::find(scales.begin(), scales.end(), scalesetting()) -
                                      scales.begin());
      const int scale = scales[wrap(at, step, static_cast<int>(scales.size()))];
      cVideo::getInstance()->setscale(scale);
      save(*r.setting, scale == cVideo::kFitScale ? cSettings::row(Setting::kScale).choices
                                                  : std::to_string(scale));
      break;
    }
    case eKind::kSound:
      save(*r.setting, soundsetting() ? "0" : "1");
      break;
    case eKind::kMusic:
    case eKind::kEffects:
      setvolume(r, volumeof(r) + step * kVolumeStep);
      break;
    case eKind::kGeneric:
      // Skips the click sound when the value was not stored.
      if (!changegeneric(*r.setting, step)) return;
      break;
    // Key, pad and DEFAULTS rows do not react to Left and Right, but the old message has been
    // cleared by then.
    default:
      return;
  }
  clicksound();
}

void cOptions::choose(int row) {
  if (row < 0 || row >= kNumRows) return;
  const sRow &r = kRows[row];
  switch (r.kind) {
    case eKind::kMusic:
    case eKind::kEffects:
      // Forward by one step; past full volume it starts again from silence.
      setvolume(r,
                volumeof(r) >= cSound::kMaxVolume ? cSound::kMinVolume : volumeof(r) + kVolumeStep);
      clicksound();
      break;
    case eKind::kKey:
      clicksound();
      // waitinput binds whatever row has the focus, so the focus must be on this row before the
      // wait starts. A caller may pass a row other than the focused one.
      focus = row;
      scrolltofocus();
      bwaiting = true;
      message = std::string("PRESS THE NEW KEY FOR ") + rowlabel(r) + ", ESC CANCELS";
      break;
    case eKind::kPad:
      clicksound();
      // Without a pad no button could arrive, so the row refuses at once and no wait begins.
      if (!padplugged(r.player)) {
        message = std::string("NO PAD FOR ") + kPlayerNames[r.player];
        break;
      }
      focus = row;
      scrolltofocus();
      bwaiting = true;
      message = std::string("PRESS THE NEW BUTTON FOR ") + rowlabel(r) + ", ESC CANCELS";
      break;
    case eKind::kDefaults:
      clicksound();
      restoredefaults();
      break;
    default:
      // The remaining kinds have no separate forward action; one step of change does the work and
      // makes the click sound itself.
      change(row, 1);
      break;
  }
}

bool cOptions::bindkey(int row, int code) {
  if (row < 0 || row >= kNumRows || kRows[row].kind != eKind::kKey) return false;
  // The wait ends whether the key is accepted or refused; after a refusal the player has to choose
  // the row again.
  bwaiting = false;
  const std::string name = keyname(code);
  if (code == kPauseKey) {
    message = name + " IS IN USE: PAUSE";
    return false;
  }
  // Both players share one keyboard: a key works for one action of one player.
  for (int other = 0; other < kNumRows; other++) {
    // The row itself is skipped, so pressing a key it already has is accepted and drops its other
    // codes.
    if (other == row || kRows[other].kind != eKind::kKey || !haskey(kRows[other], code)) continue;
    message = name + " IS IN USE: " + rowlabel(kRows[other]);
    return false;
  }
  // The new key replaces every code of the action, so the row shows all it answers to.
  if (!save(*kRows[row].setting, std::to_string(code))) {
    message = "COULD NOT SAVE THE KEY";
    return false;
  }
  // Must follow the save: haskey and valuetext read cSystem's maps, which would otherwise still
  // hold the old key.
  cSystem::getInstance()->reloadkeys();
  message = std::string(rowlabel(kRows[row])) + ": " + name;
  return true;
}

bool cOptions::bindbutton(int row, int button) {
  if (row < 0 || row >= kNumRows || kRows[row].kind != eKind::kPad) return false;
  bwaiting = false;
  const sRow &r = kRows[row];
  const std::string name = cGamepad::buttonname(r.player, button);
  const sPadKeys &pad = cSystem::getInstance()->getpadkeys(r.player);
  for (int other = 0; other < kNumRows; other++) {
    const sRow &o = kRows[other];
    // Only rows of the same player's pad can clash. Button 2 may serve both players, as each has a
    // pad of their own.
    if (other == row || o.kind != eKind::kPad || o.player != r.player || pad.*o.button != button)
      continue;
    message = name + " IS IN USE: " + rowlabel(o);
    return false;
  }
  if (!save(*r.setting, std::to_string(button))) {
    message = "COULD NOT SAVE THE BUTTON";
    return false;
  }
  cSystem::getInstance()->reloadkeys();
  message = std::string(rowlabel(r)) + ": " + name;
  return true;
}

void cOptions::restoredefaults() {
  bwaiting = false;
  for (const sRow &r : kRows) {
    // DEFAULTS is itself in kRows and has no setting to reset.
    if (r.setting) cSettings::reset(*r.setting);
  }
  // What the installed config says now applies; the running game follows it.
  cVideo *video = cVideo::getInstance();
  // Read after the resets, so this is the installed value and not the player's.
  const bool fullscreen = cSettings::flag(Setting::kScreen);
  // toggle can only flip the mode, so it is called just when the present mode differs from the
  // wanted one.
  if (video->getfullscreen() != fullscreen) {
    cVideo::toggle();
    cSettings::reset(Setting::kScreen);  // the toggle stored the choice again
  }
  video->setscale(scalesetting());
  cSound *sound = cSound::getInstance();
  sound->setmusicvolume(cSettings::number(Setting::kMusicVolume));
  sound->seteffectsvolume(cSettings::number(Setting::kSfxVolume));
  // The key and pad rows were reset in the loop above; this carries them into the running game.
  cSystem::getInstance()->reloadkeys();
  message = "INSTALLED SETTINGS RESTORED";
}

void cOptions::move(int steps) {
  if (steps != 0) focus = wrap(focus, steps, kNumRows);
  // Runs without a step too, so the focused row is brought into view whatever set the focus.
  scrolltofocus();
}

void cOptions::waitinput() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  // Tested before any binding, so Escape cancels and cannot itself be given to an action.
  if (keyboard->keypressed(kKeyEscape)) {
    bwaiting = false;
    message.clear();
    return;
  }
  const sRow &r = kRows[focus];
  if (r.kind == eKind::kKey) {
    // A negative code means no key has come yet, and the wait goes on into the next frame.
    if (keyboard->getlastcode() >= 0) bindkey(focus, keyboard->getlastcode());
    return;
  }
  for (int button = 0; button < cGamepad::kMaxButtons; button++) {
    // Only the pad of the row's player is read. When several buttons go down together, the lowest
    // number is taken.
    if (keyboard->pads().pressed(r.player, cGamepad::button(button))) {
      bindbutton(focus, button);
      return;
    }
  }
}

bool cOptions::update() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  // Handled before everything else, so the key or button being bound does not also walk the rows,
  // change a value or leave the screen.
  if (bwaiting) {
    waitinput();
    return true;
  }
  if (keyboard->keypressed(kKeyEscape)) return false;

  int hovered = -1;
  for (int row = 0; row < kNumRows && hovered < 0; row++) {
    if (!rowshown(row)) continue;
    // All four edges are the pointer's position, which makes a one-pixel box for the collision
    // test.
    SDL_Rect mouse = cUtil::edgerect(keyboard->getmousex(), keyboard->getmousey(),
                                     keyboard->getmousex(), keyboard->getmousey());
    if (cUtil::collision(rowrect(row), mouse)) hovered = row;
  }
  // A mouse at rest does not take the focus, otherwise the row under it would win over every Up or
  // Down.
  if (keyboard->mousemoved() && hovered >= 0) focus = hovered;

  // Every press is a step, however close together they come.
  int steps = 0, change_by = 0;
  for (const sInputEvent &event : keyboard->taken()) {
    if (event.type != sInputEvent::kKeyDown) continue;
    if (event.key == kKeyTab) steps += (event.mod & kModShift) != 0 ? -1 : 1;
    // Opposite presses cancel out: two Downs and one Up in a frame move the focus by one row.
    steps += (event.key == kKeyDown) - (event.key == kKeyUp);
    change_by += (event.key == kKeyRight) - (event.key == kKeyLeft);
  }
  bool chosen = keyboard->keypressed(kKeyReturn) || keyboard->keypressed(kKeyKpEnter) ||
                keyboard->keypressed(kKeySpace);
  const cGamepad &pads = keyboard->pads();
  for (int pad = 0; pad < cGamepad::kMaxPads; pad++) {
    // Every pad adds to the same totals as the keyboard, so either player can work the screen.
    steps += pads.presscount(pad, cGamepad::kDown) - pads.presscount(pad, cGamepad::kUp);
    change_by += pads.presscount(pad, cGamepad::kRight) - pads.presscount(pad, cGamepad::kLeft);
    chosen = chosen || pads.pressed(pad, cGamepad::button(0));
  }
  // The move comes first, so Down and Return in one frame act on the row just reached.
  move(steps);
  change(focus, change_by);
  if (chosen) {
    choose(focus);
  } else if (hovered >= 0 && keyboard->getmousepressed() > 0) {
    focus = hovered;
    choose(focus);
  }
  return true;
}

void cOptions::render(SDL_Surface *screen) {
  if (!bbackread) {
    // Set before the attempt, so a missing or unreadable backdrop is tried once and not on each
    // frame.
    bbackread = true;
    const std::string path = cDataDir::path(kBackdrop);
    bback = std::ifstream(path).good() && gfx_back.loadBMP(path);
  }
  cFont *font = cFont::getInstance();
  font->setcolor(255, 255, 255);
  if (bback) {
    gfx_back.render(screen, 0, 0);
  } else {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 8, 10, 24));
    font->print(screen, (cVideo::kWidth - font->textwidth("OPTIONS")) / 2, kTitleY, "OPTIONS");
  }
  for (int row = 0; row < kNumRows; row++) {
    if (!rowshown(row)) continue;
    SDL_Rect edges = rowrect(row);
    if (row == focus) {
      // rowrect keeps the right and bottom edges in w and h, while SDL wants sizes. Edges 60 and
      // 580 give a width of 521.
      SDL_Rect bar{edges.x, edges.y, static_cast<Uint16>(edges.w - edges.x + 1),
                   static_cast<Uint16>(edges.h - edges.y + 1)};
      // Framed in white as the menu frames its focused entry.
      SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 255, 255, 255));
      // One pixel smaller on each side, so the white fill beneath remains as a frame.
      SDL_Rect inside{static_cast<Sint16>(bar.x + 1), static_cast<Sint16>(bar.y + 1),
                      static_cast<Uint16>(bar.w - 2), static_cast<Uint16>(bar.h - 2)};
      SDL_FillRect(screen, &inside, SDL_MapRGB(screen->format, 40, 60, 120));
    }
    const bool dim = row == focus && bwaiting;
    font->setcolor(255, 255, dim ? 120 : 255);
    // Text goes through "%s" so that a percent sign in it is not read as a format.
    font->print(screen, kLabelX, edges.y, "%s", rowlabel(kRows[row]));
    font->setcolor(255, 220, 120);
    font->print(screen, kValueX, edges.y, "%s", dim ? "..." : valuetext(row).c_str());
  }
  font->setcolor(255, 255, 255);
  if (!message.empty()) {
    font->print(screen, (cVideo::kWidth - font->textwidth(message)) / 2, kMessageY, "%s",
                message.c_str());
  } else {
    // Without news the line says what the focused setting does.
    const std::string help = helptext(focus);
    font->setcolor(150, 170, 210);
    font->print(screen, (cVideo::kWidth - font->textwidth(help)) / 2, kMessageY, "%s",
                help.c_str());
    font->setcolor(255, 255, 255);
  }
  font->print(screen, (cVideo::kWidth - font->textwidth(kHint)) / 2, kHintY, "%s", kHint);
}
