#pragma once
// Where the installed game's screens put what the end-to-end runs click and
// look for, in the game's 640x480 pixels. Shared by the staged and the
// packaged game's runs, so a layout change is made once.
namespace layout {
// Menu hotspots (centres) and where the menu draws its pictures.
constexpr int kNewGame[] = {320, 160};
constexpr int kExit[] = {320, 370};
constexpr int kOneOrTwo[] = {120, 55};
constexpr int kSuicide[] = {100, 265};
constexpr int kEndless[] = {510, 265};
constexpr int kNext[] = {510, 265};
constexpr int kConfirm[] = {315, 365};
constexpr int kPlayersAt[] = {57, 27};
constexpr int kChoiceAt[] = {150, 8};
}  // namespace layout
