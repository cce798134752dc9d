// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/GameTree.h"

#include "players/ShipTable.h"
#include "tests/harness/StartupTree.h"

namespace {
constexpr int kWaves = 25;
constexpr int kEnemyTypes = 7;

// An anim file listing `frames` times the bitmap `bmp` (written once by the caller).
void anim(const TempTree &tree, const std::string &rel, const std::string &bmp, int frames) {
  std::string words;
  // One path per line, repeated: 4 frames of the explosion give four equal lines and need a single
  // bitmap.
  for (int i = 0; i < frames; ++i) words += tree.path(bmp) + "\n";
  tree.write(rel, words);
}

void writeShips(const TempTree &tree) {
  tree.bitmap("gfx/frames/ship.bmp", 50, 50, 200, 200, 60);
  for (const sShipType &ship : kShipTypes) {
    const std::string dir = std::string("gfx/player/") + ship.letter + "/";
    anim(tree, dir + "normal.txt", "gfx/frames/ship.bmp", 2);
    // Three numbered files per side plus normal.txt make seven animations for each ship letter.
    for (int s = 1; s <= 3; ++s) {
      anim(tree, dir + "links" + std::to_string(s) + ".txt", "gfx/frames/ship.bmp", 2);
      anim(tree, dir + "rechts" + std::to_string(s) + ".txt", "gfx/frames/ship.bmp", 2);
    }
  }
  // Shield paths come whole from the ship table, not from the letter's directory.
  for (const sShipType &ship : kShipTypes) tree.bitmap(ship.shield, 50, 50, 0, 0, 250);
}

void writeHud(const TempTree &tree) {
  for (int i = 0; i <= 4; ++i) tree.bitmap("gfx/display/m" + std::to_string(i) + ".bmp", 20, 16);
  tree.bitmap("gfx/display/score1.bmp", 30, 20);
  tree.bitmap("gfx/display/score2.bmp", 30, 20);
  for (int i = 0; i < kNumShipTypes; ++i)
    tree.bitmap("gfx/display/l" + std::to_string(i) + ".bmp", 20, 20);
  tree.bitmap("gfx/frames/special.bmp", 16, 16);
  anim(tree, "gfx/display/special.txt", "gfx/frames/special.bmp", 2);
}

void writeShots(const TempTree &tree) {
  tree.bitmap("gfx/frames/shot.bmp", 4, 10, 250, 250, 250);
  tree.bitmap("gfx/frames/bomb.bmp", 10, 10, 250, 120, 0);
  for (int t = 0; t <= 6; ++t) {
    anim(tree, "gfx/schuss/" + std::to_string(t) + "/ani.txt", "gfx/frames/shot.bmp", 1);
  }
  for (int f = 1; f <= 11; ++f) {
    anim(tree, "gfx/schuss/norm/" + std::to_string(f) + "s.txt", "gfx/frames/shot.bmp", 1);
  }
  for (int f = 1; f <= 5; ++f) {
    const bool bursting = f == 1 || f == 4;  // the specials that burst into fragments
    anim(tree, "gfx/schuss/shunter/" + std::to_string(f) + ".txt",
         bursting ? "gfx/frames/bomb.bmp" : "gfx/frames/shot.bmp", 1);
  }
}

void writeEnemiesAndEffects(const TempTree &tree) {
  tree.bitmap("gfx/frames/enemy.bmp", 40, 30, 180, 40, 40);
  for (int t = 0; t < kEnemyTypes; ++t) {
    // The number names both directory and file, so type 3 becomes gfx/gegner/3/3.txt.
    const std::string n = std::to_string(t);
    anim(tree, "gfx/gegner/" + n + "/" + n + ".txt", "gfx/frames/enemy.bmp", 2);
  }
  tree.bitmap("gfx/frames/powerup.bmp", 20, 20, 40, 200, 40);
  // Each entry is a directory and a file stem: "gun/gun" becomes gfx/powerups/gun/gun.txt.
  for (const char *kind : {"gun/gun", "life/life", "punkte/punkte", "special/special"}) {
    anim(tree, std::string("gfx/powerups/") + kind + ".txt", "gfx/frames/powerup.bmp", 2);
  }
  tree.bitmap("gfx/frames/explosion.bmp", 30, 30, 250, 160, 0);
  anim(tree, "gfx/exp/exp.txt", "gfx/frames/explosion.bmp", 4);
  tree.bitmap("gfx/hit/1.bmp", 2, 2, 250, 250, 200);
}
}  // namespace

void writeStage(const TempTree &tree, int wave, int background, const std::string &records) {
  // The background number takes the first line; `records` is appended as it stands, so it must
  // bring its own line ends.
  tree.write("lvl/stage" + std::to_string(wave) + ".lvl",
             std::to_string(background) + "\n" + records);
}

void writeGameTree(const TempTree &tree, const std::string &config) {
  writeStartupTree(tree, config);
  writeShips(tree);
  writeHud(tree);
  writeShots(tree);
  writeEnemiesAndEffects(tree);
  for (int n = 1; n <= kWaves; ++n) {
    // The width differs per stage, 11 pixels for stage 1 up to 35 for stage 25, so a test can tell
    // backgrounds apart by size.
    tree.bitmap("gfx/bgs/stage" + std::to_string(n) + ".bmp", 10 + n, 10, 10, 10, 40);
    // Types repeat every seven stages: stage 7 gets type 6, stage 8 type 0 again, stage 25 type 3.
    const std::string type = std::to_string((n - 1) % kEnemyTypes);
    writeStage(tree, n, n, "380 40 " + type + " 0 0 1\n500 90 " + type + " 0 0 1\n");
  }
  // Music files that open but hold no track: the mixer is asked for each, refuses it and
  // the game plays on in silence.
  for (const char *track : {"menu", "track1", "track2", "track3", "track4", "track5"})
    tree.write(std::string("sfx/") + track + ".ogg", "no track");
}
