// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Generates the game's pictures and frame lists from assets/.
// usage: vtx_gfxgen SECTION ASSETS OUT INSTALLED FONTS [PREVIEW]
//   SECTION: sprites | menu | bgs1..bgs5 | icons:DIR
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Sections.h"

// Runs one section of the generator per call. The arguments fill a Context, the palette is loaded
// into it, and only then does the section name pick the gen_ functions, which all receive that
// same Context. Within a section the calls are chained, so the first one to return false keeps the
// later ones from running. The exit status is 2 for too few arguments or an unknown section, 1 for
// an unreadable palette or a failed section, and 0 otherwise.
int main(int argc, char **argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s SECTION ASSETS OUT INSTALLED FONTS [PREVIEW]\n", argv[0]);
    return 2;
  }
  Context cx;
  const std::string section = argv[1];
  cx.assets = argv[2];
  cx.out = argv[3];
  cx.installed = argv[4];
  cx.fonts = argv[5];
  if (argc > 6) cx.preview = argv[6];
  if (cx.out.back() != '/') cx.out += '/';
  if (cx.installed.back() != '/') cx.installed += '/';
  if (!load_palette(cx.assets + "/gfx/palette.txt", cx.palette)) {
    std::fprintf(stderr, "cannot read %s/gfx/palette.txt\n", cx.assets.c_str());
    return 1;
  }
  bool ok = false;
  if (section == "sprites") {
    ok = gen_ships(cx) && gen_enemies(cx) && gen_shots(cx) && gen_effects(cx) && gen_hud(cx);
  } else if (section == "menu") {
    ok = gen_menu(cx) && gen_window_icon(cx);
  } else if (section.rfind("bgs", 0) == 0 && section.size() == 4) {
    // The digit becomes a group counted from 0: "bgs3" gives group 2.
    ok = gen_backgrounds(cx, section[3] - '1');
  } else if (section.rfind("icons:", 0) == 0) {
    ok = gen_icons(cx, section.substr(6));
  } else {
    std::fprintf(stderr, "unknown section %s\n", section.c_str());
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "section %s failed\n", section.c_str());
    return 1;
  }
  return 0;
}
