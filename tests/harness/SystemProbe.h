// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/cSystem.h"

// White-box access to the cSystem singleton for tests: its match state, key
// maps, overlays and private steps. Each call fetches the current instance.
struct cSystemProbe {
  // References handed out below point into this instance, so they must not be kept across
  // cSystem::delInstance(); call the accessor again instead.
  static cSystem &sys() { return *cSystem::getInstance(); }

  // A reference to the pointer itself, so a test can swap the surface as well as read it.
  static SDL_Surface *&screen() { return sys().screen; }
  // The index is passed on unchecked; the caller keeps it within the overlays.
  static cSprite &overlay(int i) { return sys().gfx_sprite[i]; }
  static GameState &gamestate() { return sys().gamestate; }
  static GameMode &gamemode() { return sys().gamemode; }
  static int &time_suicide() { return sys().time_suicide; }
  static long &time_suicide_delay() { return sys().time_suicide_delay; }
  static bool &bgameover() { return sys().bgameover; }
  static bool &bnextwave() { return sys().bnextwave; }
  static bool &bpause() { return sys().bpause; }
  static long &gameover_delay() { return sys().gameover_delay; }
  static long &nextwave_delay() { return sys().nextwave_delay; }
  static int &nextwave_time() { return sys().nextwave_time; }
  static int &act_stage() { return sys().act_stage; }
  static int &stage_selected() { return sys().stage_selected; }
  static KEYMAP &keymap(int player) { return sys().keymap[player]; }

  static bool loadsounds() { return sys().loadsounds(); }
  static bool load() { return sys().load(); }
  static void loadkeymaps() { sys().loadkeymaps(); }
  static void control() { sys().control(); }
  static void pauseonfocusloss() { sys().pauseonfocusloss(); }
  // Runs a single check on the state as it stands, so a test first sets the mode, group, stage and
  // both flags. Story mode with act_stage 25 and no enemy left, for instance, ends in bgameover.
  static void check_env() { sys().check_env(); }
  static void sysrender() { sys().sysrender(); }
  static void sysupdate() { sys().sysupdate(); }
};
