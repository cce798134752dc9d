// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tests/e2e/Picture.h"

// Where the installed game's screens put what the end-to-end runs click and
// look for, in the game's 640x480 pixels. Shared by the staged and the
// packaged game's runs, so a layout change is made once.
namespace layout {
// Menu hotspots (centres) and where the menu draws its pictures.
constexpr int kNewGame[] = {320, 160};
constexpr int kExit[] = {320, 370};
constexpr int kHighScores[] = {515, 270};
constexpr int kOneOrTwo[] = {120, 55};
constexpr int kSuicide[] = {100, 265};
constexpr int kEndless[] = {510, 265};
constexpr int kNext[] = {510, 265};
constexpr int kConfirm[] = {315, 365};
constexpr int kPlayersAt[] = {57, 27};
constexpr int kChoiceAt[] = {150, 8};
// The line below the entries where the menu describes the entry under the pointer.
constexpr int kHoverLine[] = {0, 422, 640, 446};

// The main menu's key help: player one's block left of EXIT, player two's right of it.
constexpr int kKeyBlocks[2][4] = {{12, 326, 240, 380}, {414, 326, 630, 380}};
struct Edges {
  int left, top, right, bottom;
};
constexpr Edges kMainEntries[] = {
    {250, 110, 400, 210}, {50, 230, 200, 310}, {420, 230, 610, 310}, {250, 330, 400, 410}};
constexpr int kFrameReach = 5;  // pixels a focus frame covers on each side of an entry's edge

// What the main menu draws over its picture: the players' keys, and the
// focus and pointer frames on its entries.
inline void ignoremainmenuextras(Expect &e) {
  for (const auto &[l, t, r, b] : kKeyBlocks) e.ignore(l, t, r, b);
  for (const auto &[l, t, r, b] : kMainEntries) {
    e.ignore(l - kFrameReach, t - kFrameReach, r + kFrameReach, t + kFrameReach);
    e.ignore(l - kFrameReach, b - kFrameReach, r + kFrameReach, b + kFrameReach);
    e.ignore(l - kFrameReach, t - kFrameReach, l + kFrameReach, b + kFrameReach);
    e.ignore(r - kFrameReach, t - kFrameReach, r + kFrameReach, b + kFrameReach);
  }
}

// A menu screen as the game shows it: `background` (none: nothing drawn),
// with the pointer at (mousex, mousey) and the line of hover texts left out.
inline Expect menuscreen(const Picture *background, int mousex, int mousey) {
  Expect e;
  if (background != nullptr) e.draw(*background, 0, 0);
  e.ignore(mousex - 2, mousey - 2, mousex + 20, mousey + 22);
  e.ignore(kHoverLine[0], kHoverLine[1], kHoverLine[2], kHoverLine[3]);
  return e;
}
}  // namespace layout
