// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "../common/Shape.h"
#include "Context.h"
#include "players/ShipTable.h"

// Each section writes one part of the data tree; false stops the generator.
bool gen_ships(const Context &cx);    // player ships, shields, life icons
bool gen_enemies(const Context &cx);  // the seven enemy types
bool gen_shots(const Context &cx);    // the 23 projectile types
bool gen_effects(const Context &cx);  // explosion, particle, power-ups
bool gen_hud(const Context &cx);      // player displays and match overlays
bool gen_menu(const Context &cx);     // menu screens, stage and ship pictures, cursor
bool gen_backgrounds(const Context &cx, int group);         // the five stage backgrounds of a group
bool gen_icons(const Context &cx, const std::string &dir);  // desktop icons (PNG)
bool gen_window_icon(const Context &cx);                    // the window's 48-pixel icon (BMP)
// The badge of the icons at `size` pixels square.
Image badge(const Context &cx, int size);

Shape shape_or_die(const Context &cx, const std::string &rel);
// A background of stage `stage` (1..25); shared with the menu's stage pictures.
Image stage_background(const Context &cx, int stage);

// The ship types are the game's own table.
using ShipInfo = sShipType;
