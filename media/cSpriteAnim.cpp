// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cSpriteAnim.h"

#include <cstring>

#include "diag/mmgr.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"

// Words of an anim file: at most 511 characters each; a longer one is read
// in pieces, each of which names no bitmap, so the file is refused.
constexpr int kWordBufferSize = 512;

namespace {
// The buffer is cleared first, so a failed read leaves an empty word, not the previous one. The
// 511 in the format plus the terminator fills kWordBufferSize; change both together.
bool readword(FILE *file, char (&word)[kWordBufferSize]) {
  std::memset(word, 0, sizeof word);
  return std::fscanf(file, "%511s", word) == 1 && word[0] != '\0';
}
}  // namespace

cAnim::cAnim()
    : act_sprite(0), num_sprite(0), blooped(false), act_delay(0), last_delay(0), delay(0) {}

cAnim::~cAnim() {
  act_sprite = 0;
  num_sprite = 0;
  blooped = false;
  act_delay = 0;
  last_delay = 0;
  delay = 0;
}

void cAnim::rewind() {
  last_delay = static_cast<long>(cClock::now());
  act_sprite = 0;
}

void cAnim::update() {
  // With 3 frames, index 2 is the last: a looped animation goes on to 0, any other stays at 2.
  // With a count of 0 or 1, frame 0 already counts as the last.
  const bool atlast = act_sprite >= num_sprite - 1;
  if (atlast && !blooped) return;
  act_delay = static_cast<long>(cClock::now());
  // With a delay of 100 and a last change at 1000, a call at 1099 does nothing; one at 1250 moves
  // one frame and times the next from 1250, so lost time is not caught up.
  if (act_delay - last_delay < delay) return;
  act_sprite = atlast ? 0 : act_sprite + 1;
  last_delay = act_delay;
}

cSpriteAnim::cSpriteAnim() : gfx_sprite(nullptr), num_sprite(0) {}

cSpriteAnim::~cSpriteAnim() { release(); }

void cSpriteAnim::release() {
  if (gfx_sprite != nullptr) TRACKED_DELETE[] gfx_sprite;
  gfx_sprite = nullptr;
  num_sprite = 0;
}

int cSpriteAnim::getnum(FILE *file) {
  if (file == nullptr) return -1;
  std::rewind(file);
  int count = 0;
  char word[kWordBufferSize];
  // White space after the last word costs one more read, which fails and is not counted.
  while (!std::feof(file) && !std::ferror(file)) {
    if (readword(file, word)) ++count;
  }
  std::rewind(file);
  return count;
}

bool cSpriteAnim::load(const std::string &path) {
  FILE *file = cFileReader::open(path, cFileReader::kAnim);
  if (file == nullptr) {
    std::printf("failed to load anim file:%s\n", path.c_str());
    return false;
  }
  std::printf("loading anim file:%s\n", path.c_str());
  // Only now do the old frames go: a file that cannot be opened leaves the earlier set usable.
  release();
  num_sprite = getnum(file);
  if (num_sprite <= 0) {
    std::printf("anim file doesn't contain any animations: %s\n", path.c_str());
    std::fclose(file);
    return false;
  }
  std::printf("anim file contains %i animations :%s\n", num_sprite, path.c_str());
  gfx_sprite = TRACKED_NEW cSprite[num_sprite];
  char word[kWordBufferSize];
  for (int i = 0; i < num_sprite; ++i) {
    // The same reader as in getnum(), so the words match the count.
    readword(file, word);
    // After a failure the set keeps its full count; the frames from i on hold no picture, draw
    // nothing and measure 0.
    if (!gfx_sprite[i].loadBMP(cDataDir::resolve(word))) {
      std::printf("failed to load anim file:%s\n", path.c_str());
      std::fclose(file);
      return false;
    }
  }
  std::printf("loaded succesfully anim file :%s\n", path.c_str());
  std::fclose(file);
  return true;
}

void cSpriteAnim::setColorKey(int r, int g, int b) {
  if (gfx_sprite == nullptr) return;
  for (int i = 0; i < num_sprite; ++i) gfx_sprite[i].setColorKey(r, g, b);
}

// The frame count in `anim` is set separately from this set's, so its index is checked here for
// drawing and measuring alike.
cSprite *cSpriteAnim::frameof(const cAnim *anim) const {
  if (anim == nullptr || gfx_sprite == nullptr) return nullptr;
  const int frame = anim->getAct();
  if (frame < 0 || frame >= num_sprite) return nullptr;
  return &gfx_sprite[frame];
}

void cSpriteAnim::render(SDL_Surface *screen, const cAnim *anim, int x, int y) {
  if (cSprite *frame = frameof(anim)) frame->render(screen, x, y);
}

int cSpriteAnim::getheight(const cAnim *anim) const {
  const cSprite *frame = frameof(anim);
  // -1 means no such frame, while 0 comes from a frame without a picture.
  return frame != nullptr ? frame->getheight() : -1;
}

int cSpriteAnim::getwidth(const cAnim *anim) const {
  const cSprite *frame = frameof(anim);
  return frame != nullptr ? frame->getwidth() : -1;
}
