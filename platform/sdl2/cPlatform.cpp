// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPlatform.h"

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/cDisplayLoss.h"
#include "platform/cPlayerDir.h"
#include "platform/cVideo.h"

namespace {
// The player's own controller mappings, in SDL's text format; SDL reads
// SDL_GAMECONTROLLERCONFIG itself.
constexpr const char *kMappingFile = "gamecontrollerdb.txt";
}  // namespace

bool cPlatform::start() {
  // SDL 2 connects to the session bus at start-up (screen saver, input
  // method). Where there is none, neither named nor at its usual place (a
  // bare X server, a headless run), libdbus would fork to look for
  // dbus-launch and start one: milliseconds of every start-up, and a bus
  // left running. The game does without the bus there.
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string userbus = std::string(runtime != nullptr ? runtime : "") + "/bus";
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr &&
      (runtime == nullptr || access(userbus.c_str(), F_OK) != 0)) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  }
  if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) return false;
  cDisplayLoss::watch();
  return true;
}

void cPlatform::startpads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0) return;
  const std::string mappings = cPlayerDir::path(cPlayerDir::kConfig, kMappingFile);
  // A missing file is the usual case; a broken one leaves SDL's own mappings.
  if (!mappings.empty()) SDL_GameControllerAddMappingsFromFile(mappings.c_str());
}

void cPlatform::stop() {
  // SDL_Quit would close the window and the connection to a display that is gone.
  if (cDisplayLoss::happened()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER);
    return;
  }
  SDL_Quit();
}

void cPlatform::setcaption(const char *text) { cVideo::settitle(text); }
