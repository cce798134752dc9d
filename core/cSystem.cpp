#include "core/cSystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "core/cDataDir.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "frontend/cMenu.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"

namespace {
constexpr int kScreenWidth = 640;   // pixels
constexpr int kScreenHeight = 480;  // pixels
constexpr int kScreenBpp = 16;      // bits per pixel
constexpr const char *kVersion = "Final";
constexpr const char *kFontFile = "arial.ttf";
constexpr int kFontSize = 14;  // points
constexpr const char *kConfigFile = "config.cfg";

constexpr int kStatePlay = 1;
constexpr int kStateMenu = 2;
constexpr int kStateQuit = 3;
constexpr int kSuicideSeconds = 90;
constexpr int kWavesPerGroup = 5;

const char *const kOverlayFiles[] = {
    "gfx/display/gameover.bmp",  // 0: game over
    "gfx/display/nextwave.bmp",  // 1: next wave
    "gfx/display/timer.bmp",     // 2: behind the suicide clock
};
static_assert(std::size(kOverlayFiles) == cSystem::kNumOverlays);

const KEYMAP kDefaultKeys = {SDLK_LEFT, SDLK_RIGHT, SDLK_RCTRL, SDLK_RSHIFT};

struct KeyBinding {
  int player;
  int KEYMAP::*field;
  const char *configkey;
  const char *readmessage;     // %s: the key's name
  const char *missingmessage;  // the default is used
};

constexpr int kNumKeyBindings = 8;
const KeyBinding kKeyBindings[] = {
    {0, &KEYMAP::left, "P1_LEFT", "player one left key:%s\n",
     "failed to read left key for player one: using left arrow\n"},
    {0, &KEYMAP::right, "P1_RIGHT", "player one right key:%s\n",
     "failed to read right key for player one: using right arrow\n"},
    {0, &KEYMAP::shot, "P1_SHOT", "player one shot key:%s\n",
     "failed to read shot key for player one: using right control\n"},
    {0, &KEYMAP::special, "P1_SPECIAL", "player one special key:%s\n",
     "failed to read special key for player one: using right shift\n"},
    {1, &KEYMAP::left, "P2_LEFT", "player two left key:%s\n",
     "failed to read left key for player two: using left arrow\n"},
    {1, &KEYMAP::right, "P2_RIGHT", "player two right key:%s\n",
     "failed to read right key for player two: using right arrow\n"},
    {1, &KEYMAP::shot, "P2_SHOT", "player two shot key:%s\n",
     "failed to read shot key for player two: using right control\n"},
    {1, &KEYMAP::special, "P2_SPECIAL", "player two special key:%s\n",
     "failed to read special key for player two: using right shift\n"},
};
static_assert(std::size(kKeyBindings) == kNumKeyBindings);

std::string configpath() { return cDataDir::path(kConfigFile); }
}  // namespace

VTX_SINGLETON_DEFINE(cSystem)

cSystem::cSystem()
    : screen(nullptr),
      gamestate(kStateMenu),
      gamemode(0),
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
      keymap{kDefaultKeys, kDefaultKeys} {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

cSystem::~cSystem() {
  cSound::delInstance();
  cUtil::delInstance();
  cKeyboard::delInstance();
  cFont::delInstance();
  cMenu::delInstance();
  // The overlays' surfaces must go while the video subsystem still runs.
  for (cSprite &sprite : gfx_sprite) sprite = cSprite();
  SDL_Quit();
}

bool cSystem::initSDL() {
  cUtil::getInstance();
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
    std::printf("failed to initialize SDL\n");
    return false;
  }
  const std::string mode = cUtil::getconfigvalue(configpath(), "SCREEN").value_or("0\n");
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (mode != "0\n") flags |= SDL_FULLSCREEN;
  screen = SDL_SetVideoMode(kScreenWidth, kScreenHeight, kScreenBpp, flags);
  if (screen == nullptr) {
    std::printf("failed to set video mode 640x480x16 hardware/double buffer surface\n");
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

bool cSystem::init() {
  cUtil *util = cUtil::getInstance();
  if (!initSDL()) return false;
  char caption[64];
  std::snprintf(caption, sizeof caption, "Vantorix v%s", kVersion);
  SDL_WM_SetCaption(caption, nullptr);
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
  for (int i = 0; i < cSound::kNumSamples; ++i) {
    const std::string file = "sfx/" + std::to_string(i + 1) + ".wav";
    if (!sound->loadwav(i, cDataDir::path(file))) return false;
  }
  return true;
}

bool cSystem::load() {
  for (int i = 0; i < kNumOverlays; ++i) {
    if (!gfx_sprite[i].loadBMP(cDataDir::path(kOverlayFiles[i]))) return false;
    gfx_sprite[i].setColorKey(0, 0, 0);
  }
  loadkeymaps();
  return true;
}

void cSystem::loadkeymaps() {
  std::printf("reading key maps\n");
  for (const KeyBinding &binding : kKeyBindings) {
    int &key = keymap[binding.player].*binding.field;
    const auto value = cUtil::getconfigvalue(configpath(), binding.configkey);
    if (value) {
      key = std::atoi(value->c_str());
      std::printf(binding.readmessage, cKeyboard::keyname(key));
    } else {
      std::printf("%s", binding.missingmessage);
      key = kDefaultKeys.*binding.field;
    }
  }
}

void cSystem::setgamemode(int mode) {
  gamemode = mode;
  bgameover = false;
  if (mode == 1) time_suicide = kSuicideSeconds;
}

void cSystem::setactstage(int group) {
  stage_selected = group;
  act_stage = group * kWavesPerGroup + 1;
}

void cSystem::gameLoop() {
  cUtil *util = cUtil::getInstance();
  cMenu *menu = cMenu::getInstance();
  cKeyboard *keyboard = cKeyboard::getInstance();
  while (gamestate != kStateQuit) {
    if (gamestate == kStateMenu) {
      menu->render(screen);
      menu->update();
    } else {
      cPlayerMan *players = cPlayerMan::getInstance();
      cWeaponMan *weapons = cWeaponMan::getInstance();
      cEnemyMan *enemies = cEnemyMan::getInstance();
      cEffectMan *effects = cEffectMan::getInstance();
      cPowerupMan *powerups = cPowerupMan::getInstance();
      cStage *stage = cStage::getInstance();
      // Back to front.
      stage->render(screen);
      weapons->render(screen);
      powerups->render(screen);
      enemies->render(screen);
      players->render(screen);
      effects->render(screen);
      sysrender();
      if (!bpause) {
        players->update();
        enemies->update();
        effects->update();
        weapons->update();
        powerups->update();
        check_env();
        sysupdate();
      }
      // Also while paused, so that pause and Escape always work.
      control();
    }
    SDL_Flip(screen);
    util->pace();
    util->updatetime();
    keyboard->update();
  }
}

// The match rules fill these four.
void cSystem::control() {}
void cSystem::check_env() {}
void cSystem::sysrender() {}
void cSystem::sysupdate() {}
