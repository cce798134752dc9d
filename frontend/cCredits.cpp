// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/cCredits.h"

#include <cstdio>
#include <cstring>

#include "core/cUtil.h"
#include "media/cFont.h"
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"

namespace {
const float kScrollSpeed = 55.0f;  // pixels per second
const int kScreenHeight = 480;     // pixels; the roll enters at the bottom edge
const int kCentreX = 320;          // pixels
const int kCharWidth = 3;          // pixels per character, half an average glyph

// One piece of a file line (fgets keeps at most kPieceLen characters).
bool readpiece(FILE *file, char (&piece)[cCredits::kPieceLen + 1]) {
  return fgets(piece, sizeof piece, file) != nullptr;
}
}  // namespace

VTX_SINGLETON_DEFINE(cCredits)

cCredits::cCredits() : numlines(0), posy(kScreenHeight) {}

void cCredits::release() {
  text.clear();
  numlines = 0;
}

bool cCredits::load() {
  FILE *file = cFileReader::open(cDataDir::path("credits"), cFileReader::kCredits);
  if (file == nullptr) {
    printf("hey....where's the credit file?\n");
    return false;
  }
  release();

  char piece[kPieceLen + 1];
  int count = 0;
  while (readpiece(file, piece)) count++;
  if (count < 1) {
    printf("hmpf....no content in the credits file??\n");
    fclose(file);
    return false;
  }

  text.resize(count);
  numlines = count;
  rewind(file);
  for (int i = 0; i < numlines; i++) {
    if (!readpiece(file, piece)) piece[0] = '\0';
    size_t len = strlen(piece);
    // The last two characters of a piece are normally its CR LF.
    if (len > 1) len -= 2;
    text[i].line.assign(piece, len);
  }
  fclose(file);
  return true;
}

void cCredits::update() {
  posy -= static_cast<int>(cUtil::getInstance()->sync(kScrollSpeed));
  if (posy < -(kLineHeight * numlines + kScreenHeight)) posy = kScreenHeight;
}

void cCredits::render(SDL_Surface *screen) {
  cFont *font = cFont::getInstance();
  // Pale text on the dark picture, as on every other screen.
  font->setcolor(205, 220, 245);
  for (int i = 0; i < numlines; i++) {
    const int len = static_cast<int>(text[i].line.size());
    if (len <= 1) continue;
    font->print(screen, kCentreX - kCharWidth * len, posy + kLineHeight * i, "%s",
                text[i].line.c_str());
  }
  font->setcolor(255, 255, 255);
}
