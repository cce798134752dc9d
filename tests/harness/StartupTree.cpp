// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/StartupTree.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "players/ShipTable.h"

// Builds the contents of a data tree in memory and writes them through a TempTree.
// writeStartupTree() does the writing and takes its samples from wavBytes(), which assembles the
// header with put16() and put32(). The font is copied from the path below, so that file must exist
// on the machine running the tests.
const char *const kTestFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

namespace {

const char *const kBitmaps[] = {
    "gfx/display/gameover.bmp", "gfx/display/nextwave.bmp", "gfx/display/timer.bmp",
    "gfx/menu/cursor.bmp",      "gfx/menu/sbild.bmp",       "gfx/menu/start.bmp",
    "gfx/menu/credits.bmp",     "gfx/menu/modi.bmp",        "gfx/menu/1p.bmp",
    "gfx/menu/2p.bmp",          "gfx/menu/zselect.bmp",     "gfx/menu/pselect1.bmp",
    "gfx/menu/pselect2.bmp",    "gfx/menu/hs.bmp",          "gfx/menu/mirelux.bmp",
    "gfx/menu/s1.bmp",          "gfx/menu/s2.bmp",          "gfx/menu/s3.bmp",
    "gfx/menu/s4.bmp",          "gfx/menu/s5.bmp",
};

// Appends v lowest byte first, as RIFF fields need, whatever the host's byte order: 22050 (0x5622)
// becomes 22 56 00 00 in hex.
void put32(std::string &s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string &s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
}  // namespace

std::string wavBytes(int frames) {
  const uint32_t rate = 22050;
  std::string s = "RIFF";
  // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data header
  // and one per frame, so 2205 frames give 2241.
  put32(s, 36 + frames);
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);  // PCM
  put16(s, 1);  // mono
  put32(s, rate);
  put32(s, rate);  // bytes per second
  put16(s, 1);     // block align
  put16(s, 8);     // bits per sample
  s += "data";
  put32(s, frames);
  // 8-bit samples are unsigned with 128 as the zero level; this sawtooth runs from 120 to 135.
  for (int i = 0; i < frames; ++i) s += static_cast<char>(128 + (i % 16) - 8);
  return s;
}

void writeStartupTree(const TempTree &tree, const std::string &config) {
  tree.write("config.cfg", config);
  std::ifstream font(kTestFont, std::ios::binary);
  if (!font) throw std::runtime_error(std::string("missing font ") + kTestFont);
  std::ostringstream bytes;
  bytes << font.rdbuf();
  tree.write("arial.ttf", bytes.str());
  for (int i = 1; i <= 10; ++i) tree.write("sfx/" + std::to_string(i) + ".wav", wavBytes());
  for (const char *bmp : kBitmaps) tree.bitmap(bmp, 8, 8);
  for (const sShipType &ship : kShipTypes)
    tree.bitmap(std::string("gfx/menu/") + ship.name + ".bmp", 8, 8);
  tree.write("credits", "Vantorix\r\n\r\nwritten by the Vantorix team\r\n");
}
