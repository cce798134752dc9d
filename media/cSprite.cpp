// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cSprite.h"

#include <cstdio>
#include <utility>

#include "platform/Draw.h"
#include "platform/cFileReader.h"
#include "platform/cVideo.h"

// Holds one drawable picture whose surface comes either from a bitmap file mapped through
// cMappedBitmap or from SDL's own allocation. `image` points at the surface in both cases, and
// release() tells them apart by comparing it with mapped.surface(). loadBMP() and createplate()
// finish the new surface before they release the old one, so a failure leaves the earlier picture
// in place.
cSprite::cSprite() : image(nullptr) {}

cSprite::~cSprite() { release(); }

// Moving `mapped` hands over the same surface pointer, so `image` still equals mapped.surface() in
// the new owner.
cSprite::cSprite(cSprite &&other) noexcept
    : image(std::exchange(other.image, nullptr)), mapped(std::move(other.mapped)) {}

cSprite &cSprite::operator=(cSprite &&other) noexcept {
  if (this != &other) {
    release();
    image = std::exchange(other.image, nullptr);
    mapped = std::move(other.mapped);
  }
  return *this;
}

void cSprite::release() {
  // A mapped surface belongs to `mapped`, whose close() frees it; freeing it here as well would
  // free it twice.
  if (image != nullptr && image == mapped.surface()) {
    mapped.close();
    image = nullptr;
    return;
  }
  // Surfaces of the display format may live in video memory, which is gone
  // once the video subsystem has shut down; the process ends then anyway.
  if (image != nullptr && SDL_WasInit(SDL_INIT_VIDEO)) SDL_FreeSurface(image);
  image = nullptr;
}

bool cSprite::loadBMP(const std::string &path) {
  cMappedBitmap asfile;
  if (SDL_Surface *picture = asfile.open(path)) {
    // Must run before `mapped` is replaced: the move closes the old mapping, and release() would
    // then no longer recognise `image` as its surface.
    release();
    mapped = std::move(asfile);
    image = picture;
    std::printf("loaded sprite %s\n", path.c_str());
    return true;
  }
  SDL_RWops *file = cFileReader::openrw(path, cFileReader::kBitmap);
  // The 1 makes SDL close the stream, also when loading fails.
  SDL_Surface *loaded = file != nullptr ? SDL_LoadBMP_RW(file, 1) : nullptr;
  // The shipped bitmaps are stored in the picture's format: converting them
  // would only copy each one, which took as long as reading it.
  SDL_Surface *converted = loaded;
  if (loaded != nullptr && !cVideo::inpictureformat(loaded)) {
    converted = cVideo::displayformat(loaded);
    SDL_FreeSurface(loaded);
  }
  if (converted == nullptr) {
    std::printf("failed to load sprite %s\n", path.c_str());
    return false;
  }
  release();
  image = converted;
  std::printf("loaded sprite %s\n", path.c_str());
  return true;
}

bool cSprite::createplate(int w, int h, int r, int g, int b, int alpha) {
  SDL_Surface *plain = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0, 0, 0, 0);
  SDL_Surface *converted = plain != nullptr ? cDraw::pictureformat(plain) : nullptr;
  if (plain != nullptr) SDL_FreeSurface(plain);
  if (converted == nullptr) return false;
  // The fill comes after the conversion, so the colour is mapped with the final format and the
  // plain surface's pixels never matter.
  SDL_FillRect(converted, nullptr,
               SDL_MapRGB(converted->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                          static_cast<Uint8>(b)));
  cDraw::setalpha(converted, static_cast<Uint8>(alpha));
  release();
  image = converted;
  return true;
}

void cSprite::render(SDL_Surface *screen, int x, int y) {
  if (image == nullptr) return;
  SDL_Rect dest{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(image->w),
                static_cast<Uint16>(image->h)};
  // When drawopaque() returns false, the ordinary blit draws the picture.
  if (!cVideo::drawopaque(image, screen, dest.x, dest.y))
    SDL_BlitSurface(image, nullptr, screen, &dest);
}

void cSprite::setColorKey(int r, int g, int b) {
  if (image == nullptr) return;
  // The key is set on the current surface, so it has to be set again after another picture is
  // loaded.
  cDraw::setcolorkey(image, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
}

int cSprite::getwidth() const { return image != nullptr ? image->w : 0; }

int cSprite::getheight() const { return image != nullptr ? image->h : 0; }
