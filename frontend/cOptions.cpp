#include "frontend/cOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cVideo.h"

namespace {
enum class eKind { kFullScreen, kScale, kSound, kMusic, kEffects, kFlash, kKey, kPad, kDefaults };

struct sRow {
  eKind kind;
  const char *label;
  const char *configkey;  // null: the row stores nothing of its own
  int player;             // key and pad rows
  int KEYMAP::*key;
  sMoreKeys::sCodes sMoreKeys::*more;
  int sPadKeys::*button;
};

constexpr sRow setting(eKind kind, const char *label, const char *key) {
  return {kind, label, key, 0, nullptr, nullptr, nullptr};
}
constexpr sRow keyrow(const char *label, const char *key, int player, int KEYMAP::*field,
                      sMoreKeys::sCodes sMoreKeys::*more) {
  return {eKind::kKey, label, key, player, field, more, nullptr};
}
constexpr sRow padrow(const char *label, const char *key, int player, int sPadKeys::*field) {
  return {eKind::kPad, label, key, player, nullptr, nullptr, field};
}

const sRow kRows[] = {
    setting(eKind::kFullScreen, "FULL SCREEN", "SCREEN"),
    setting(eKind::kScale, "WINDOW SCALE", "SCALE"),
    setting(eKind::kSound, "SOUND", "SOUNDSYSTEM"),
    setting(eKind::kMusic, "MUSIC VOLUME", "MUSIC_VOLUME"),
    setting(eKind::kEffects, "EFFECTS VOLUME", "SFX_VOLUME"),
    setting(eKind::kFlash, "SCREEN FLASHES", "FLASH"),
    keyrow("PLAYER ONE LEFT", "P1_LEFT", 0, &KEYMAP::left, &sMoreKeys::left),
    keyrow("PLAYER ONE RIGHT", "P1_RIGHT", 0, &KEYMAP::right, &sMoreKeys::right),
    keyrow("PLAYER ONE FIRE", "P1_SHOT", 0, &KEYMAP::shot, &sMoreKeys::shot),
    keyrow("PLAYER ONE SPECIAL", "P1_SPECIAL", 0, &KEYMAP::special, &sMoreKeys::special),
    keyrow("PLAYER TWO LEFT", "P2_LEFT", 1, &KEYMAP::left, &sMoreKeys::left),
    keyrow("PLAYER TWO RIGHT", "P2_RIGHT", 1, &KEYMAP::right, &sMoreKeys::right),
    keyrow("PLAYER TWO FIRE", "P2_SHOT", 1, &KEYMAP::shot, &sMoreKeys::shot),
    keyrow("PLAYER TWO SPECIAL", "P2_SPECIAL", 1, &KEYMAP::special, &sMoreKeys::special),
    padrow("PLAYER ONE PAD FIRE", "P1_JOY_SHOT", 0, &sPadKeys::shot),
    padrow("PLAYER ONE PAD SPECIAL", "P1_JOY_SPECIAL", 0, &sPadKeys::special),
    padrow("PLAYER ONE PAD PAUSE", "P1_JOY_PAUSE", 0, &sPadKeys::pause),
    padrow("PLAYER TWO PAD FIRE", "P2_JOY_SHOT", 1, &sPadKeys::shot),
    padrow("PLAYER TWO PAD SPECIAL", "P2_JOY_SPECIAL", 1, &sPadKeys::special),
    padrow("PLAYER TWO PAD PAUSE", "P2_JOY_PAUSE", 1, &sPadKeys::pause),
    setting(eKind::kDefaults, "DEFAULTS", nullptr),
};
static_assert(std::size(kRows) == cOptions::kNumRows, "one row per eRow");

// SCALE's choices in the order the row steps through them; 0 chooses from the desktop.
constexpr std::array<int, 5> kScales = {0, 1, 2, 3, 4};
static_assert(kScales.back() == cVideo::kMaxScale);
const char *const kFlashNames[] = {"OFF", "LIMITED", "ALL"};
const char *const kPlayerNames[] = {"PLAYER ONE", "PLAYER TWO"};
// Keys the game itself answers in play, never given to an action.
constexpr int kPauseKey = kKeyP;

// Layout, 640x480: three groups of rows with a gap between them.
constexpr int kTitleY = 12;
constexpr int kFirstRowY = 40;
constexpr int kRowSkip = 17;  // pixels, font size 14
constexpr int kGroupGap = 6;  // pixels before the keys, the pads and DEFAULTS
constexpr int kLabelX = 70;
constexpr int kValueX = 330;
constexpr int kRowLeft = 60, kRowRight = 580;
constexpr int kMessageY = 428;
constexpr int kHintY = 452;
const char kHint[] = "UP/DOWN CHOOSE, LEFT/RIGHT CHANGE, RETURN SET, ESC BACK";

int groupof(int row) {
  if (row < cOptions::kRowP1Left) return 0;
  if (row < cOptions::kRowP1PadFire) return 1;
  return row < cOptions::kRowDefaults ? 2 : 3;
}

std::string upper(std::string text) {
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string keyname(int code) { return upper(cKeyboard::keyname(code)); }

// A number setting of the player's or installed config, or `fallback`.
int confignumber(const char *key, int fallback) {
  const std::optional<std::string> value = cUtil::configvalue(key);
  if (!value) return fallback;
  char *end = nullptr;
  const long number = std::strtol(value->c_str(), &end, 10);
  return end == value->c_str() ? fallback : static_cast<int>(number);
}

bool soundsetting() { return cUtil::configvalue("SOUNDSYSTEM").value_or("") != "0\n"; }

int scalesetting() {
  const std::optional<std::string> value = cUtil::configvalue("SCALE");
  return cVideo::scalesetting(value ? value->c_str() : nullptr);
}

int flashsetting() {
  return static_cast<int>(cEffectMan::flashmode(cUtil::configvalue("FLASH").value_or("").c_str()));
}

int volumesetting(const char *key) {
  return std::clamp(confignumber(key, cSound::kMaxVolume), cSound::kMinVolume, cSound::kMaxVolume);
}

// Every code of a key row, its first one first.
bool haskey(const sRow &row, int code) {
  const cSystem *system = cSystem::getInstance();
  if (system->getkeymap(row.player).*row.key == code) return true;
  const sMoreKeys::sCodes &more = system->getmorekeys(row.player).*row.more;
  for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; i++) {
    if (more.code[i] == code) return true;
  }
  return false;
}

bool padplugged(int player) { return cKeyboard::getInstance()->pads().plugged(player); }

void clicksound() { cSound::getInstance()->playwav(cSound::kSampleClick); }

bool save(const char *key, const std::string &value) {
  if (cUtil::setconfigvalue(key, value)) return true;
  std::printf("could not save %s in the player's config.cfg\n", key);
  return false;
}

int volumeof(const sRow &row) {
  const cSound *sound = cSound::getInstance();
  return row.kind == eKind::kMusic ? sound->getmusicvolume() : sound->geteffectsvolume();
}

// Heard at once, and kept.
void setvolume(const sRow &row, int volume) {
  cSound *sound = cSound::getInstance();
  volume = std::clamp(volume, cSound::kMinVolume, cSound::kMaxVolume);
  if (row.kind == eKind::kMusic) {
    sound->setmusicvolume(volume);
  } else {
    sound->seteffectsvolume(volume);
  }
  save(row.configkey, std::to_string(volume));
}

// Whole-step moves through `count` choices, wrapping at both ends.
int wrap(int at, int step, int count) { return ((at + step) % count + count) % count; }
}  // namespace

VTX_SINGLETON_DEFINE(cOptions)

// Nothing but this screen changes SOUNDSYSTEM, so its first look is the start-up's.
cOptions::cOptions() : focus(0), bwaiting(false), soundatstart(soundsetting()) {}

cOptions::~cOptions() {}

void cOptions::open() {
  focus = 0;
  bwaiting = false;
  message.clear();
}

const char *cOptions::label(int row) { return row >= 0 && row < kNumRows ? kRows[row].label : ""; }

SDL_Rect cOptions::rowrect(int row) {
  const int top = kFirstRowY + row * kRowSkip + groupof(row) * kGroupGap;
  return cUtil::edgerect(kRowLeft, top, kRowRight, top + kRowSkip - 2);
}

std::string cOptions::valuetext(int row) const {
  if (row < 0 || row >= kNumRows) return "";
  const sRow &r = kRows[row];
  const cSystem *system = cSystem::getInstance();
  switch (r.kind) {
    case eKind::kFullScreen:
      return cVideo::getInstance()->getfullscreen() ? "ON" : "OFF";
    case eKind::kScale: {
      const int scale = scalesetting();
      return scale == 0 ? "AUTO" : std::to_string(scale);
    }
    case eKind::kSound: {
      // SDL_mixer is opened once, at start-up; the other choice waits for the next.
      const bool on = soundsetting();
      return std::string(on ? "ON" : "OFF") + (on != soundatstart ? " (AFTER RESTART)" : "");
    }
    case eKind::kMusic:
      return std::to_string(cSound::getInstance()->getmusicvolume());
    case eKind::kEffects:
      return std::to_string(cSound::getInstance()->geteffectsvolume());
    case eKind::kFlash:
      return kFlashNames[flashsetting()];
    case eKind::kKey: {
      std::string names = keyname(system->getkeymap(r.player).*r.key);
      const sMoreKeys::sCodes &more = system->getmorekeys(r.player).*r.more;
      for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; i++)
        names += " OR " + keyname(more.code[i]);
      return names;
    }
    case eKind::kPad:
      if (!padplugged(r.player)) return "NO PAD";
      return "BUTTON " + std::to_string(system->getpadkeys(r.player).*r.button);
    case eKind::kDefaults:
      return "RESTORE THE INSTALLED ONES";
  }
  return "";
}

void cOptions::change(int row, int step) {
  if (row < 0 || row >= kNumRows || step == 0) return;
  const sRow &r = kRows[row];
  message.clear();
  switch (r.kind) {
    case eKind::kFullScreen:
      // The video seam stores the choice itself, as F11 does.
      cVideo::toggle();
      break;
    case eKind::kScale: {
      const int at = static_cast<int>(std::find(kScales.begin(), kScales.end(), scalesetting()) -
                                      kScales.begin());
      const int scale = kScales[wrap(at, step, kScales.size())];
      cVideo::getInstance()->setscale(scale);
      save(r.configkey, std::to_string(scale));
      break;
    }
    case eKind::kSound:
      save(r.configkey, soundsetting() ? "0" : "1");
      break;
    case eKind::kMusic:
    case eKind::kEffects:
      setvolume(r, volumeof(r) + step * kVolumeStep);
      break;
    case eKind::kFlash:
      save(r.configkey, std::to_string(wrap(flashsetting(), step, std::size(kFlashNames))));
      break;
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
      focus = row;
      bwaiting = true;
      message = std::string("PRESS THE NEW KEY FOR ") + r.label + ", ESC CANCELS";
      break;
    case eKind::kPad:
      clicksound();
      if (!padplugged(r.player)) {
        message = std::string("NO PAD FOR ") + kPlayerNames[r.player];
        break;
      }
      focus = row;
      bwaiting = true;
      message = std::string("PRESS THE NEW BUTTON FOR ") + r.label + ", ESC CANCELS";
      break;
    case eKind::kDefaults:
      clicksound();
      restoredefaults();
      break;
    default:
      change(row, 1);
      break;
  }
}

bool cOptions::bindkey(int row, int code) {
  if (row < 0 || row >= kNumRows || kRows[row].kind != eKind::kKey) return false;
  bwaiting = false;
  const std::string name = keyname(code);
  if (code == kPauseKey) {
    message = name + " IS IN USE: PAUSE";
    return false;
  }
  // Both players share one keyboard: a key works for one action of one player.
  for (int other = 0; other < kNumRows; other++) {
    if (other == row || kRows[other].kind != eKind::kKey || !haskey(kRows[other], code)) continue;
    message = name + " IS IN USE: " + kRows[other].label;
    return false;
  }
  // The new key replaces every code of the action, so the row shows all it answers to.
  if (!save(kRows[row].configkey, std::to_string(code))) {
    message = "COULD NOT SAVE THE KEY";
    return false;
  }
  cSystem::getInstance()->reloadkeys();
  message = std::string(kRows[row].label) + ": " + name;
  return true;
}

bool cOptions::bindbutton(int row, int button) {
  if (row < 0 || row >= kNumRows || kRows[row].kind != eKind::kPad) return false;
  bwaiting = false;
  const sRow &r = kRows[row];
  const std::string name = "BUTTON " + std::to_string(button);
  const sPadKeys &pad = cSystem::getInstance()->getpadkeys(r.player);
  for (int other = 0; other < kNumRows; other++) {
    const sRow &o = kRows[other];
    if (other == row || o.kind != eKind::kPad || o.player != r.player || pad.*o.button != button)
      continue;
    message = name + " IS IN USE: " + o.label;
    return false;
  }
  if (!save(r.configkey, std::to_string(button))) {
    message = "COULD NOT SAVE THE BUTTON";
    return false;
  }
  cSystem::getInstance()->reloadkeys();
  message = std::string(r.label) + ": " + name;
  return true;
}

void cOptions::restoredefaults() {
  bwaiting = false;
  for (const sRow &r : kRows) {
    if (r.configkey != nullptr) cUtil::unsetconfigvalue(r.configkey);
  }
  // What the installed config says now applies; the running game follows it.
  cVideo *video = cVideo::getInstance();
  const bool fullscreen = cUtil::configvalue("SCREEN").value_or("0\n") != "0\n";
  if (video->getfullscreen() != fullscreen) {
    cVideo::toggle();
    cUtil::unsetconfigvalue("SCREEN");  // the toggle stored the choice again
  }
  video->setscale(scalesetting());
  cSound *sound = cSound::getInstance();
  sound->setmusicvolume(volumesetting("MUSIC_VOLUME"));
  sound->seteffectsvolume(volumesetting("SFX_VOLUME"));
  cSystem::getInstance()->reloadkeys();
  message = "INSTALLED SETTINGS RESTORED";
}

void cOptions::move(int steps) {
  if (steps != 0) focus = wrap(focus, steps, kNumRows);
}

void cOptions::waitinput() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  if (keyboard->keypressed(kKeyEscape)) {
    bwaiting = false;
    message.clear();
    return;
  }
  const sRow &r = kRows[focus];
  if (r.kind == eKind::kKey) {
    if (keyboard->getlastcode() >= 0) bindkey(focus, keyboard->getlastcode());
    return;
  }
  for (int button = 0; button < cGamepad::kMaxButtons; button++) {
    if (keyboard->pads().pressed(r.player, cGamepad::button(button))) {
      bindbutton(focus, button);
      return;
    }
  }
}

bool cOptions::update() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  if (bwaiting) {
    waitinput();
    return true;
  }
  if (keyboard->keypressed(kKeyEscape)) return false;

  int hovered = -1;
  for (int row = 0; row < kNumRows && hovered < 0; row++) {
    SDL_Rect mouse = cUtil::edgerect(keyboard->getmousex(), keyboard->getmousey(),
                                     keyboard->getmousex(), keyboard->getmousey());
    if (cUtil::collision(rowrect(row), mouse)) hovered = row;
  }
  if (keyboard->mousemoved() && hovered >= 0) focus = hovered;

  int steps = keyboard->keypressed(kKeyDown) - keyboard->keypressed(kKeyUp);
  if (keyboard->keypressed(kKeyTab)) steps += keyboard->shifted(kKeyTab) ? -1 : 1;
  int change_by = keyboard->keypressed(kKeyRight) - keyboard->keypressed(kKeyLeft);
  bool chosen = keyboard->keypressed(kKeyReturn) || keyboard->keypressed(kKeyKpEnter) ||
                keyboard->keypressed(kKeySpace);
  const cGamepad &pads = keyboard->pads();
  for (int pad = 0; pad < cGamepad::kMaxPads; pad++) {
    steps += pads.pressed(pad, cGamepad::kDown) - pads.pressed(pad, cGamepad::kUp);
    change_by += pads.pressed(pad, cGamepad::kRight) - pads.pressed(pad, cGamepad::kLeft);
    chosen = chosen || pads.pressed(pad, cGamepad::button(0));
  }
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
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 8, 10, 24));
  cFont *font = cFont::getInstance();
  font->setcolor(255, 255, 255);
  font->print(screen, (cVideo::kWidth - font->textwidth("OPTIONS")) / 2, kTitleY, "OPTIONS");
  for (int row = 0; row < kNumRows; row++) {
    SDL_Rect edges = rowrect(row);
    if (row == focus) {
      SDL_Rect bar{edges.x, edges.y, static_cast<Uint16>(edges.w - edges.x + 1),
                   static_cast<Uint16>(edges.h - edges.y + 1)};
      SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 40, 60, 120));
    }
    const bool dim = row == focus && bwaiting;
    font->setcolor(255, 255, dim ? 120 : 255);
    font->print(screen, kLabelX, edges.y, "%s", kRows[row].label);
    font->setcolor(255, 220, 120);
    font->print(screen, kValueX, edges.y, "%s", dim ? "..." : valuetext(row).c_str());
  }
  font->setcolor(255, 255, 255);
  if (!message.empty())
    font->print(screen, (cVideo::kWidth - font->textwidth(message)) / 2, kMessageY, "%s",
                message.c_str());
  font->print(screen, (cVideo::kWidth - font->textwidth(kHint)) / 2, kHintY, "%s", kHint);
}
