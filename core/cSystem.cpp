// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/cReplay.h"
#include "core/cReplayDeck.h"
#include "core/cSettings.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "platform/cEvents.h"
#include "platform/cPads.h"
#include "platform/cPlatform.h"
#include "platform/cRandom.h"
#include "platform/cSignals.h"
#include "platform/cVideo.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"

namespace {
constexpr int kScreenWidth = 640;   // pixels
constexpr int kScreenHeight = 480;  // pixels
constexpr int kScreenBpp = 16;      // bits per pixel
constexpr const char *kFontFile = "arial.ttf";
constexpr int kFontSize = 14;  // points

constexpr int kSuicideSeconds = 90;

// Without one of these SDL 1.2 does not fail: it falls back on a text-mode
// driver (aalib, libcaca, the frame buffer) and draws the game into the
// terminal. sdl12-compat also opens Wayland displays.
const char *const kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

bool displaygiven() {
  for (const char *name : kDisplayVariables) {
    const char *value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

const char *const kOverlayFiles[] = {
    "gfx/display/gameover.bmp",  // 0: game over
    "gfx/display/nextwave.bmp",  // 1: next wave
    "gfx/display/timer.bmp",     // 2: behind the suicide clock
};
static_assert(std::size(kOverlayFiles) == cSystem::kNumOverlays);

const KEYMAP kDefaultKeys = {kKeyLeft, kKeyRight, kKeyRCtrl, kKeyRShift};
// Fire, special and pause: the first two buttons and the pad's Start.
const sPadKeys kDefaultPadKeys = {cPads::kButtonA, cPads::kButtonB, cPads::kButtonStart};

struct KeyBinding {
  int player;
  int KEYMAP::*field;
  sMoreKeys::sCodes sMoreKeys::*more;
  Setting setting;
  const char *readmessage;     // %s: the key's name
  const char *missingmessage;  // the default is used
};

constexpr int kNumKeyBindings = 8;
const KeyBinding kKeyBindings[] = {
    {0, &KEYMAP::left, &sMoreKeys::left, Setting::kP1Left, "player one left key:%s\n",
     "failed to read left key for player one: using left arrow\n"},
    {0, &KEYMAP::right, &sMoreKeys::right, Setting::kP1Right, "player one right key:%s\n",
     "failed to read right key for player one: using right arrow\n"},
    {0, &KEYMAP::shot, &sMoreKeys::shot, Setting::kP1Shot, "player one shot key:%s\n",
     "failed to read shot key for player one: using right control\n"},
    {0, &KEYMAP::special, &sMoreKeys::special, Setting::kP1Special, "player one special key:%s\n",
     "failed to read special key for player one: using right shift\n"},
    {1, &KEYMAP::left, &sMoreKeys::left, Setting::kP2Left, "player two left key:%s\n",
     "failed to read left key for player two: using left arrow\n"},
    {1, &KEYMAP::right, &sMoreKeys::right, Setting::kP2Right, "player two right key:%s\n",
     "failed to read right key for player two: using right arrow\n"},
    {1, &KEYMAP::shot, &sMoreKeys::shot, Setting::kP2Shot, "player two shot key:%s\n",
     "failed to read shot key for player two: using right control\n"},
    {1, &KEYMAP::special, &sMoreKeys::special, Setting::kP2Special, "player two special key:%s\n",
     "failed to read special key for player two: using right shift\n"},
};
static_assert(std::size(kKeyBindings) == kNumKeyBindings);

struct PadBinding {
  int player;
  int sPadKeys::*field;
  Setting setting;
};
constexpr int kNumPadBindings = 6;
const PadBinding kPadBindings[] = {
    {0, &sPadKeys::shot, Setting::kP1JoyShot},
    {0, &sPadKeys::special, Setting::kP1JoySpecial},
    {0, &sPadKeys::pause, Setting::kP1JoyPause},
    {1, &sPadKeys::shot, Setting::kP2JoyShot},
    {1, &sPadKeys::special, Setting::kP2JoySpecial},
    {1, &sPadKeys::pause, Setting::kP2JoyPause},
};
static_assert(std::size(kPadBindings) == kNumPadBindings);

// The codes after the first of a key entry, as many as a key map holds.
sMoreKeys::sCodes morecodes(const std::vector<int> &codes) {
  sMoreKeys::sCodes more{};
  for (size_t i = 1; i < codes.size() && more.count < sMoreKeys::kMaxCodes; ++i)
    more.code[more.count++] = codes[i];
  return more;
}
}  // namespace

// Match rules.
namespace {
constexpr int kLastWave = cSystem::kNumStageGroups * cSystem::kWavesPerGroup;  // 25
constexpr int kSuicidePauseMs = 1500;  // between waves, suicide mode
constexpr int kWavePauseMs = 2500;     // between waves, endless and story mode
constexpr long kClockStepMs = 1000;    // the suicide clock steps once more than this has passed
constexpr long kGameOverMs = 3499;     // the game is left once more than this has passed
constexpr int kEndlessBonus = 2500;    // points per cleared wave and player
constexpr int kPointsPerPercent = 25;  // story bonus per percent of hit ratio

enum { kOverlayGameOver = 0, kOverlayNextWave = 1, kOverlayTimer = 2 };

// Screen positions, top-left corners in pixels.
constexpr int kTimerX = 284, kTimerY = 4;
constexpr int kClockX = 302, kClockY = 8;
constexpr int kGameOverX = 110, kGameOverY = 200;
constexpr int kSuicideBannerX = 130, kSuicideBannerY = 200;
constexpr int kResultBannerX = 130, kResultBannerY = 150;
constexpr int kResultX = 220, kResultY = 250, kResultLine = 20;
constexpr int kPauseX = 300, kPauseY = 400;
// Under PAUSE, centred: how to go on and how to leave.
constexpr int kPauseHintCentreX = 320, kPauseHintY = 418;
// The wave in play: centred between the score plates, right of the suicide clock.
constexpr int kWaveCentreX = 320, kWaveY = 8;
constexpr int kSuicideWaveX = 362;
// Centred under the suicide clock, clear of both score plates.
constexpr int kReplayCentreX = 320, kReplayY = 44;
constexpr const char *kReplayBanner = "REPLAY: ANY KEY RETURNS";
constexpr const char *kDemoBanner = "DEMO: PRESS ANY KEY";

long ticks() { return static_cast<long>(cClock::now()); }

// What the result screens, the story bonus and the high score entry count:
// player one's figures, or with two players both players' added up.
struct sTally {
  int score = 0;
  int shots = 0;
  int hits = 0;
  int waves = 0;
};

sTally tally() {
  cPlayerMan *players = cPlayerMan::getInstance();
  sTally sum;
  for (int i = 0; i < players->getnum() && i < cSystem::kNumPlayers; ++i) {
    sum.score += players->getscore(i);
    sum.shots += players->getshot_anzahl(i);
    sum.hits += players->getshot_treffer(i);
    sum.waves += players->getwaves(i);
  }
  return sum;
}

// Hits per shot as shown and stored, in single precision. Without a shot
// fired there is no quotient; that counts as no hit at all.
float hitratio(const sTally &t) {
  return t.shots > 0 ? static_cast<float>(t.hits) / static_cast<float>(t.shots) : 0.0f;
}
int percent(float ratio) { return static_cast<int>(static_cast<double>(ratio) * 100); }
int shownbonus(float ratio) {
  return static_cast<int>(static_cast<double>(ratio) * 100 * kPointsPerPercent);
}
// The bonus paid is computed in double precision, so it can be one more than
// the one shown.
int paidbonus(const sTally &t) {
  if (t.shots <= 0) return 0;
  return static_cast<int>(static_cast<double>(t.hits) / t.shots * 100 * kPointsPerPercent);
}

bool anyalive() {
  cPlayerMan *players = cPlayerMan::getInstance();
  for (int i = 0; i < players->getnum(); ++i) {
    if (players->alive(i)) return true;
  }
  return false;
}
}  // namespace

VTX_SINGLETON_DEFINE(cSystem)

std::string cSystem::stagepath(int wave) {
  return cDataDir::path("lvl/stage" + std::to_string(wave) + ".lvl");
}

bool cSystem::loadwave(int wave) {
  cStage::delInstance();
  cStage *stage = cStage::getInstance();
  cEnemyMan *enemies = cEnemyMan::getInstance();
  enemies->destroy();
  enemies->create();
  return stage->load(stagepath(wave).c_str(), enemies);
}

std::string cSystem::grouptrack(int group) {
  return cDataDir::path("sfx/track" + std::to_string(group + 1) + ".ogg");
}

cSystem::cSystem()
    : screen(nullptr),
      gamestate(kStateMenu),
      gamemode(GameMode::kNone),
      time_suicide(0),
      time_suicide_delay(0),
      bgameover(false),
      bnextwave(false),
      bpause(false),
      gameover_delay(0),
      nextwave_delay(0),
      nextwave_time(0),
      act_stage(1),
      stage_selected(0),
      keymap{kDefaultKeys, kDefaultKeys},
      morekeys{},
      padkeys{kDefaultPadKeys, kDefaultPadKeys},
      ownkeymap{kDefaultKeys, kDefaultKeys},
      ownmorekeys{},
      ownpadkeys{kDefaultPadKeys, kDefaultPadKeys} {
  cRandom::seed(static_cast<unsigned>(cClock::seconds()));
}

cSystem::~cSystem() {
  // A mode chosen and then backed out of leaves ships that no game ends.
  dropplaymanagers();
  cReplayDeck::delInstance();
  cSound::delInstance();
  cUtil::delInstance();
  cKeyboard::delInstance();
  cFont::delInstance();
  cMenu::delInstance();
  // The overlays' surfaces must go while the video subsystem still runs.
  for (cSprite &sprite : gfx_sprite) sprite = cSprite();
  cVideo::delInstance();
  cPlatform::stop();
}

bool cSystem::initSDL() {
  cUtil::getInstance();
  if (!displaygiven()) {
    std::printf("no display found: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset\n");
    return false;
  }
  cVideo::prepare();
  if (!cPlatform::start()) {
    std::printf("failed to initialize SDL\n");
    return false;
  }
  // Pads are extra: the game runs on the keyboard when their part of SDL won't start.
  cPlatform::startpads();
  const bool fullscreen = cSettings::flag(Setting::kScreen);
  const int scale = cSettings::number(Setting::kScale);
  cVideo *video = cVideo::getInstance();
  if (!video->open(fullscreen, scale)) {
    std::printf("failed to set video mode 640x480x16 hardware/double buffer surface\n");
    return false;
  }
  screen = video->frame();
  video->hidepointer();
  return true;
}

bool cSystem::init() {
  cUtil *util = cUtil::getInstance();
  if (!initSDL()) return false;
  char caption[64];
  std::snprintf(caption, sizeof caption, "Vantorix v%s", kVersion);
  cPlatform::setcaption(caption);
  if (!cFont::initttf()) return false;
  if (!cFont::getInstance()->load(cDataDir::path(kFontFile), kFontSize)) return false;
  if (!cSound::getInstance()->init()) return false;
  if (!loadsounds()) return false;
  if (!cMenu::getInstance()->load()) return false;
  if (!load()) return false;
  util->updatetime();
  return true;
}

bool cSystem::loadsounds() {
  cSound *sound = cSound::getInstance();
  for (Sample s : allkinds<Sample>()) {
    if (!sound->loadwav(s, cDataDir::path(kSampleFiles[s]))) return false;
  }
  return true;
}

bool cSystem::load() {
  for (int i = 0; i < kNumOverlays; ++i) {
    if (!gfx_sprite[i].loadBMP(cDataDir::path(kOverlayFiles[i]))) return false;
    gfx_sprite[i].setColorKey(0, 0, 0);
  }
  loadkeymaps();
  loadpads();
  return true;
}

void cSystem::loadkeymaps() {
  std::printf("reading key maps\n");
  for (const KeyBinding &binding : kKeyBindings) {
    int &key = keymap[binding.player].*binding.field;
    sMoreKeys::sCodes &more = morekeys[binding.player].*binding.more;
    const std::optional<std::vector<int>> codes = cSettings::keycodes(binding.setting);
    if (codes) {
      key = codes->front();
      more = morecodes(*codes);
      std::printf(binding.readmessage, cKeyboard::keyname(key));
    } else {
      std::printf("%s", binding.missingmessage);
      key = kDefaultKeys.*binding.field;
      more = sMoreKeys::sCodes{};
    }
  }
}

void cSystem::loadpads() {
  cGamepad &pads = cKeyboard::getInstance()->pads();
  if (pads.open() == 0) return;
  readpadkeys();
  for (int i = 0; i < cGamepad::kMaxPads; ++i) {
    if (!pads.plugged(i)) continue;
    std::printf("gamepad %d: %s, fire button %d, special button %d, pause button %d\n", i + 1,
                pads.name(i), padkeys[i].shot, padkeys[i].special, padkeys[i].pause);
  }
}

void cSystem::reloadkeys() {
  loadkeymaps();
  readpadkeys();
}

void cSystem::readpadkeys() {
  const cGamepad &pads = cKeyboard::getInstance()->pads();
  for (const PadBinding &binding : kPadBindings) {
    if (!pads.plugged(binding.player)) continue;
    int &button = padkeys[binding.player].*binding.field;
    // Without a button of its own the pad keeps its own layout's default.
    button = cSettings::value(binding.setting).value_or(kDefaultPadKeys.*binding.field);
  }
}

void cSystem::setgamemode(GameMode mode) {
  gamemode = mode;
  bgameover = false;
  if (mode == kModeSuicide) time_suicide = kSuicideSeconds;
}

void cSystem::setactstage(int group) {
  stage_selected = group;
  act_stage = firstwave(group);
}

void cSystem::gameLoop() {
  cUtil *util = cUtil::getInstance();
  cMenu *menu = cMenu::getInstance();
  cVideo *video = cVideo::getInstance();
  while (gamestate != kStateQuit) {
    // Input first: what was pressed before this frame shows in its picture.
    pollinput();
    // A quit request ends the program before anything more is drawn.
    if (gamestate == kStateQuit) break;
    if (gamestate == kStateMenu) {
      menu->render(screen);
      menu->update();
    } else {
      playframe();
    }
    video->present();
    util->pace();
    // The length of this frame: the next frame's motion is scaled by it.
    util->updatetime();
  }
}

void cSystem::pollinput() {
  cKeyboard::getInstance()->update();
  pauseonfocusloss();
  cReplayDeck *deck = cReplayDeck::getInstance();
  deck->frame();
  if (deck->playing() && deck->over()) endreplay();
  if (quitrequested()) quitgame();
  // A full-screen switch during the input may give the game a new surface.
  screen = cVideo::getInstance()->frame();
}

void cSystem::playframe() {
  // Also while paused, so that pause and Escape always work.
  control();
  // A paused frame is no part of the game: its time stays out of the game's
  // clock and out of its recording, its input waits for the resume.
  cReplayDeck::getInstance()->played(bpause);
  // Escape may have left the game, and its end leaves it too: the managers
  // are gone then, and the frame shows the picture it had.
  if (gamestate != kStatePlay) return;
  if (!bpause) {
    cPlayerMan::getInstance()->update();
    cEnemyMan::getInstance()->update();
    cEffectMan::getInstance()->update();
    cWeaponMan::getInstance()->update();
    cPowerupMan::getInstance()->update();
    check_env();
    sysupdate();
    if (gamestate != kStatePlay) return;
  }
  // Back to front.
  cStage::getInstance()->render(screen);
  cWeaponMan::getInstance()->render(screen);
  cPowerupMan::getInstance()->render(screen);
  cEnemyMan::getInstance()->render(screen);
  cPlayerMan::getInstance()->render(screen);
  cEffectMan::getInstance()->render(screen);
  cPlayerMan::getInstance()->renderhud(screen);
  sysrender();
}

// A player who turns to another window comes back to a paused game. The
// pause comes as a press of P among this frame's input, as the player's own
// would; the frames it pauses stay out of the recording, and a replay being
// played never pauses.
void cSystem::pauseonfocusloss() {
  if (gamestate != kStatePlay || bpause || !cEvents::focuslost()) return;
  if (cReplayDeck::getInstance()->playing()) return;
  cKeyboard *keyboard = cKeyboard::getInstance();
  sInputEvent press;
  press.type = sInputEvent::kKeyDown;
  press.key = kKeyP;
  keyboard->apply(press);
  press.type = sInputEvent::kKeyUp;
  keyboard->apply(press);
}

bool cSystem::quitrequested() {
  return cSignals::quitrequested() || cKeyboard::getInstance()->quitrequested();
}

void cSystem::quitgame() {
  const int back = cReplayDeck::getInstance()->eject();
  if (gamestate != kStateMenu && gamestate != kStateQuit) {
    // As Escape leaves a game, without starting the menu music of a program
    // that ends. A replay goes back to its screen, which ends as below.
    cMenu::getInstance()->setmenustate(back >= 0 ? back : cMenu::kStateMain);
    dropplaymanagers();
    if (back >= 0) gamestate = kStateMenu;
  }
  if (gamestate == kStateMenu) {
    // Leaving the high score screen writes the file, so a name confirmed
    // there is not on disk yet either.
    cHScore *hscore = cHScore::getInstance();
    if (hscore->entername() || cMenu::getInstance()->getmenustate() == cMenu::kStateHighscore) {
      hscore->finishentry();
      hscore->save();
    }
  }
  gamestate = kStateQuit;
}

void cSystem::newmatch() {
  bpause = false;
  pausedinput.clear();
  bnextwave = false;
  nextwave_delay = 0;
}

void cSystem::leavegame() {
  pausedinput.clear();
  const int back = cReplayDeck::getInstance()->eject();
  dropplaymanagers();
  if (back >= 0) {
    for (int i = 0; i < kNumPlayers; ++i) setkeys(i, ownkeymap[i], ownmorekeys[i], ownpadkeys[i]);
    cMenu::getInstance()->setmenustate(back);
    cMenu::getInstance()->replayended();
  }
  cMenu::playmusic();
}

void cSystem::setkeys(int player, const KEYMAP &keys, const sMoreKeys &more, const sPadKeys &pad) {
  if (player < 0 || player >= kNumPlayers) return;
  keymap[player] = keys;
  morekeys[player] = more;
  padkeys[player] = pad;
}

bool cSystem::playreplay(const cReplay &replay, int back) {
  for (int i = 0; i < kNumPlayers; ++i) {
    ownkeymap[i] = keymap[i];
    ownmorekeys[i] = morekeys[i];
    ownpadkeys[i] = padkeys[i];
  }
  cReplayDeck::getInstance()->startplaying(replay, back);
  const cReplay::sSetup &setup = replay.setup;
  for (int i = 0; i < kNumPlayers; ++i) setkeys(i, setup.keys[i], setup.more[i], setup.pads[i]);
  time_suicide_delay = setup.suicidestep;
  cMenu *menu = cMenu::getInstance();
  menu->setupreplay(setup);
  gamestate = kStatePlay;
  if (menu->loadgamedata()) return true;
  std::printf("the replay's game could not be set up\n");
  gamestate = kStateMenu;
  leavegame();
  return false;
}

void cSystem::reportreplayend(long score, bool fromrow, long recorded) {
  if (!fromrow) {
    std::printf("replay played to its end: %ld points\n", score);
  } else if (score == recorded) {
    std::printf("replay played to its end: %ld points, as recorded\n", score);
  } else {
    std::printf("replay played to its end: %ld points, %ld recorded\n", score, recorded);
  }
}

void cSystem::endreplay() {
  gamestate = kStateMenu;
  leavegame();
}

void cSystem::dropplaymanagers() {
  cPlayerMan::delInstance();
  cWeaponMan::delInstance();
  cEnemyMan::delInstance();
  cStage::delInstance();
  cEffectMan::delInstance();
  cPowerupMan::delInstance();
}

void cSystem::control() {
  cKeyboard *keyboard = cKeyboard::getInstance();
  if (keyboard->keypressed(kKeyEscape)) {
    gamestate = kStateMenu;
    cMenu::getInstance()->setmenustate(cMenu::kStateMain);
    leavegame();
  }
  const bool waspaused = bpause;
  // A replay never pauses: its recording holds none of the paused frames.
  if (!cReplayDeck::getInstance()->playing()) {
    const cGamepad &pads = keyboard->pads();
    const bool padpause = pads.pressed(0, cGamepad::button(padkeys[0].pause)) ||
                          pads.pressed(1, cGamepad::button(padkeys[1].pause));
    if (keyboard->keypressed(kKeyP) || padpause) bpause = !bpause;
    // A pad pulled out mid-game leaves its player without controls: wait for them.
    if (pads.pulledout() && gamestate == kStatePlay) bpause = true;
  }
  if (gamestate != kStatePlay) return;
  if (bpause) {
    // What the players press and release while the game waits counts as the
    // game goes on, so a key let go during the pause stops its ship.
    const std::vector<sInputEvent> &taken = keyboard->taken();
    pausedinput.insert(pausedinput.end(), taken.begin(), taken.end());
    return;
  }
  if (waspaused) {
    for (const sInputEvent &event : pausedinput) keyboard->apply(event);
    pausedinput.clear();
  }
  if (bgameover) return;
  // The number of ships is asked anew for every one.
  cPlayerMan *players = cPlayerMan::getInstance();
  for (int i = 0; i < players->getnum() && i < kNumPlayers; ++i) {
    if (players->alive(i)) players->handleinput(i, keymap[i], morekeys[i], padkeys[i]);
  }
}

void cSystem::check_env() {
  const long now = ticks();
  if (cEnemyMan::getInstance()->checkenemies() && !bgameover && !bnextwave) wavecleared(now);
  if (bnextwave && !bgameover && now - nextwave_delay >= nextwave_time) startnextwave();
}

void cSystem::wavecleared(long now) {
  ++act_stage;
  // Only player one's counter counts; the two are added wherever waves show.
  cPlayerMan::getInstance()->addwave(0);
  if (gamemode == kModeSuicide || gamemode == kModeEndless) {
    // The five stages of the chosen group repeat.
    const int first = firstwave(stage_selected);
    if (act_stage > first + kWavesPerGroup - 1) act_stage = first;
  }
  if (act_stage <= kLastWave) {
    bnextwave = true;
    nextwave_delay = now;
    nextwave_time = gamemode == kModeSuicide ? kSuicidePauseMs : kWavePauseMs;
  } else {
    startgameover(now);
  }
}

void cSystem::startnextwave() {
  bnextwave = false;
  nextwave_delay = 0;
  // A stage that fails to load leaves an empty wave, cleared on the next frame.
  if (!loadwave(act_stage)) return;

  cPlayerMan *players = cPlayerMan::getInstance();
  // Every ship starts a wave shielded, two ships each at its own place.
  for (int i = 0; i < players->getnum(); ++i) {
    players->setshieldstate(i, Shield::kUp);
    players->tostart(i);
  }
  if (gamemode == kModeStory || gamemode == kModeEndless) {
    const int bonus = gamemode == kModeStory ? paidbonus(tally()) : kEndlessBonus;
    players->addscore(0, bonus);
    if (players->getnum() > 1) players->addscore(1, bonus);
  }
  // Player two's counters run over the whole game.
  players->shot_reset(0);
  // Story mode runs through the groups: each one's track starts with its
  // first wave (the first group's with the game).
  const int group = (act_stage - 1) / kWavesPerGroup;
  if (gamemode != kModeStory || group == 0 || act_stage != firstwave(group)) return;
  cSound *sound = cSound::getInstance();
  sound->stopogg();
  sound->playogg(grouptrack(group));
}

void cSystem::sysrender() {
  cFont *font = cFont::getInstance();
  if (gamemode == kModeSuicide) {
    gfx_sprite[kOverlayTimer].render(screen, kTimerX, kTimerY);
    // In the colour the HUD left.
    font->print(screen, kClockX, kClockY, "%i", time_suicide);
  }
  if (bgameover) gfx_sprite[kOverlayGameOver].render(screen, kGameOverX, kGameOverY);
  if (bnextwave) {
    if (gamemode == kModeSuicide) {
      gfx_sprite[kOverlayNextWave].render(screen, kSuicideBannerX, kSuicideBannerY);
    } else if (gamemode == kModeStory || gamemode == kModeEndless) {
      renderresults();
    }
  }
  // In the white the HUD leaves, as the clock is.
  char wave[16];
  std::snprintf(wave, sizeof wave, "WAVE %d", act_stage);
  const int wavex =
      gamemode == kModeSuicide ? kSuicideWaveX : kWaveCentreX - font->textwidth(wave) / 2;
  font->print(screen, wavex, kWaveY, "%s", wave);
  if (bpause) {
    font->print(screen, kPauseX, kPauseY, "PAUSE");
    const std::string hint = cMenu::pausehint();
    font->print(screen, kPauseHintCentreX - font->textwidth(hint) / 2, kPauseHintY, "%s",
                hint.c_str());
  }
  const cReplayDeck *deck = cReplayDeck::getInstance();
  if (deck->playing()) {
    const bool demo = deck->backstate() == cMenu::kStateTitle;
    font->setcolor(255, 255, 0);
    const char *banner = demo ? kDemoBanner : kReplayBanner;
    font->print(screen, kReplayCentreX - font->textwidth(banner) / 2, kReplayY, "%s", banner);
    font->setcolor(255, 255, 255);
  }
}

// The counters before the bonus: it is paid as the pause ends.
void cSystem::renderresults() {
  cFont *font = cFont::getInstance();
  const sTally t = tally();
  gfx_sprite[kOverlayNextWave].render(screen, kResultBannerX, kResultBannerY);
  font->setcolor(255, 255, 255);
  const auto row = [](int line) { return kResultY + line * kResultLine; };
  font->print(screen, kResultX, row(0), "SCORE: %20c%d", ' ', t.score);
  if (gamemode == kModeStory) {
    const float ratio = hitratio(t);
    font->print(screen, kResultX, row(1), "SHOT COUNT: %10c%d", ' ', t.shots);
    font->print(screen, kResultX, row(2), "SHOT HITS: %15c%d", ' ', t.hits);
    font->print(screen, kResultX, row(3), "HIT RATIO: %17c%d %%", ' ', percent(ratio));
    font->print(screen, kResultX, row(4), "BONUS SCORE: %8c%d", ' ', shownbonus(ratio));
  } else {
    font->print(screen, kResultX, row(1), "WAVE: %23c%d", ' ', t.waves);
    font->print(screen, kResultX, row(2), "BONUS SCORE: %8c%d", ' ', kEndlessBonus);
  }
  font->setcolor(0, 0, 0);
}

void cSystem::sysupdate() {
  const long now = ticks();
  if (gamemode == kModeSuicide && !bgameover && !bnextwave &&
      now - time_suicide_delay > kClockStepMs) {
    time_suicide_delay = now;
    --time_suicide;
    if (time_suicide <= 0) startgameover(now);
  }
  if (!bgameover && !anyalive()) startgameover(now);
  if (bgameover && now - gameover_delay > kGameOverMs) finishgame();
}

void cSystem::startgameover(long now) {
  bgameover = true;
  gameover_delay = now;
}

void cSystem::finishgame() {
  bgameover = false;
  gamestate = kStateMenu;
  cMenu::getInstance()->setmenustate(cMenu::kStateHighscore);
  cReplayDeck *deck = cReplayDeck::getInstance();
  if (deck->playing()) {
    const cReplay::sRow &row = deck->tape().row;
    reportreplayend(tally().score, row.table >= 0, row.score);
  } else {
    const sTally t = tally();
    cHScore *hscore = cHScore::getInstance();
    hscore->checkfornewentry(t.score, percent(hitratio(t)), t.waves, number(gamemode) - 1);
    hscore->keepreplay(deck->finishrecording());
    hscore->setmode(number(gamemode));
  }
  leavegame();
}
