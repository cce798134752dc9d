// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders screenshots with the game's own code on SDL's dummy drivers: every
// menu screen, and a wave of each stage group in play.
// usage: vtx_screenshots OUTDIR      (VANTORIX_DATADIR picks the data tree)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Image.h"
#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "frontend/cOptions.h"
#include "media/cKeyboard.h"
#include "platform/Draw.h"
#include "platform/cEvents.h"
#include "platform/cVideo.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"

namespace {

constexpr int kFrameMs = 16;
constexpr int kWaveFrames = 110;  // about 1.8 s of play before the picture
// The roll moves whole pixels only, so it stands still in frames of 18 ms or
// less: its frames are longer.
constexpr int kCreditFrames = 150;
constexpr int kCreditFrameMs = 40;

std::string outdir;

// The screen as the game drew it, converted to RGB for the PNG writer.
bool save(SDL_Surface *screen, const std::string &name) {
  Image img(screen->w, screen->h);
  SDL_LockSurface(screen);
  for (int y = 0; y < screen->h; ++y)
    for (int x = 0; x < screen->w; ++x) {
      const Uint8 *p = static_cast<Uint8 *>(screen->pixels) + y * screen->pitch +
                       x * screen->format->BytesPerPixel;
      Uint32 v = 0;
      std::memcpy(&v, p, screen->format->BytesPerPixel);
      Uint8 r, g, b;
      SDL_GetRGB(v, screen->format, &r, &g, &b);
      img.at(x, y) = Col(r / 255.0f, g / 255.0f, b / 255.0f, 1);
    }
  SDL_UnlockSurface(screen);
  const std::string path = outdir + "/" + name + ".png";
  const bool ok = save_png(path, img);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
  return ok;
}

void mouse_to(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

void click() {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
}

// One menu frame as the main loop runs it.
void menu_frame(SDL_Surface *screen, int ms = kFrameMs) {
  cMenu::getInstance()->render(screen);
  cMenu::getInstance()->update();
  cVideo::getInstance()->present();
  SDL_Delay(ms);
  cUtil::getInstance()->updatetime();
  cKeyboard::getInstance()->update();
}

bool menu_shot(SDL_Surface *screen, int state, int mx, int my, const std::string &name,
               int frames = 2, int ms = kFrameMs) {
  cMenu::getInstance()->setmenustate(state);
  mouse_to(mx, my);
  cKeyboard::getInstance()->update();
  for (int i = 0; i < frames; ++i) menu_frame(screen, ms);
  cMenu::getInstance()->render(screen);
  return save(screen, name);
}

// Loads a game as the menu's set-up does, at `stage`, with two ships firing.
bool wave_shot(SDL_Surface *screen, int group, int stage) {
  cSystem *sys = cSystem::getInstance();
  sys->setgamemode(cSystem::kModeEndless);
  sys->setactstage(group);
  cPlayerMan *pm = cPlayerMan::getInstance();
  if (!pm->create(2) || !pm->load(0, group % 3) || !pm->load(1, (group + 1) % 3)) return false;
  // Show the higher gun levels in the later groups.
  for (int i = 0; i < group / 2; ++i) {
    pm->addpwgun(0);
    pm->addpwgun(1);
  }
  if (!cPowerupMan::getInstance()->load() || !cEnemyMan::getInstance()->load()) return false;
  if (!cSystem::loadwave(stage)) return false;
  if (!cWeaponMan::getInstance()->load() || !cEffectMan::getInstance()->load()) return false;
  sys->setgamestate(cSystem::kStatePlay);
  pm->setposx(0, 190);
  pm->setposx(1, 390);
  pm->setbshot(0, true);
  pm->setbshot(1, true);
  cUtil::getInstance()->updatetime();
  for (int f = 0; f < kWaveFrames; ++f) {
    // Weave a little so the banking frames show.
    pm->setbmoveleft(0, (f / 30) % 2 == 0);
    pm->setbmoveright(1, (f / 30) % 2 == 0);
    if (f == kWaveFrames / 2) {
      pm->setbspecial(0, true);
    } else {
      pm->setbspecial(0, false);
    }
    cStage::getInstance()->render(screen);
    cWeaponMan::getInstance()->render(screen);
    cPowerupMan::getInstance()->render(screen);
    cEnemyMan::getInstance()->render(screen);
    pm->render(screen);
    cEffectMan::getInstance()->render(screen);
    pm->renderhud(screen);
    if (f + 1 == kWaveFrames) break;
    pm->update();
    cEnemyMan::getInstance()->update();
    cEffectMan::getInstance()->update();
    cWeaponMan::getInstance()->update();
    cPowerupMan::getInstance()->update();
    cVideo::getInstance()->present();
    SDL_Delay(kFrameMs);
    cUtil::getInstance()->updatetime();
    cKeyboard::getInstance()->update();
  }
  const bool ok = save(screen, "wave" + std::to_string(stage));
  sys->setgamestate(cSystem::kStateMenu);
  cSystem::dropplaymanagers();
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  outdir = argv[1];
  make_parent_dirs(outdir + "/x");
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The allocation tracker writes its logs into the current directory.
  if (chdir(outdir.c_str()) != 0) return 1;
  cSystem *sys = cSystem::getInstance();
  if (!sys->init()) return 1;
  SDL_Surface *screen = sys->getScreen();
  bool ok = menu_shot(screen, cMenu::kStateMaker, 600, 300, "menu7_maker") &&
            menu_shot(screen, cMenu::kStateTitle, 600, 300, "menu0_title") &&
            menu_shot(screen, cMenu::kStateMain, 300, 150, "menu1_main") &&
            menu_shot(screen, cMenu::kStateMode, 120, 260, "menu3_modes") &&
            menu_shot(screen, cMenu::kStateStage, 500, 270, "menu4_stages") &&
            menu_shot(screen, cMenu::kStateHighscore, 600, 40, "menu2_highscores");
  // A new entry with its first three letters typed; the file on disk stays as
  // it is, since the menu saves the tables only on Escape.
  if (ok) {
    cHScore *scores = cHScore::getInstance();
    scores->checkfornewentry(45000, 70, 0, number(GameMode::kSuicide) - 1);
    scores->setmode(number(GameMode::kSuicide));
    for (int key : {kKeyA, kKeyC, kKeyE}) {
      sInputEvent e;
      e.type = sInputEvent::kKeyDown;
      e.key = key;
      cEvents::push(e);
      menu_frame(screen);
    }
    menu_frame(screen);
    ok = menu_shot(screen, cMenu::kStateHighscore, 600, 40, "menu2_nameentry");
  }
  // The ship selection needs a chosen mode: click story mode on the mode screen.
  if (ok) {
    cMenu::getInstance()->setmenustate(cMenu::kStateMode);
    mouse_to(320, 170);
    cKeyboard::getInstance()->update();
    click();
    for (int i = 0; i < 3; ++i) menu_frame(screen);
    ok = menu_shot(screen, cMenu::kStateShip, 500, 270, "menu5_ships");
    cPlayerMan::delInstance();
  }
  // The options, with the longest kind of message: a key refused. A refusal
  // writes nothing, so the player's config.cfg is left alone.
  if (ok) {
    cOptions *options = cOptions::getInstance();
    options->open();
    options->bindkey(cOptions::kRowP2Special, sys->getkeymap(0).shot);
    ok = menu_shot(screen, cMenu::kStateOptions, 620, 470, "menu8_options");
  }
  if (ok)
    ok = menu_shot(screen, cMenu::kStateCredits, 0, 0, "menu6_credits", kCreditFrames,
                   kCreditFrameMs);
  // The third wave of every group.
  for (int g = 0; g < cSystem::kNumStageGroups && ok; ++g)
    ok = wave_shot(screen, g, cSystem::firstwave(g) + 2);
  cSystem::delInstance();
  return ok ? 0 : 1;
}
