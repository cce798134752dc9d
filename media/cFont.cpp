// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cFont.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/cFileReader.h"

// Each print formats into a buffer of its own that lives for the whole run.
constexpr int kTextBufferSize = 1024;

namespace {
char g_printtext[kTextBufferSize];
char g_shadedtext[kTextBufferSize];

SDL_Color makecolor(int r, int g, int b) {
  SDL_Color c{};
  c.r = static_cast<Uint8>(r & 0xFF);
  c.g = static_cast<Uint8>(g & 0xFF);
  c.b = static_cast<Uint8>(b & 0xFF);
  return c;
}

// Formats into `buffer`, cut to fit and always terminated.
void format(char (&buffer)[kTextBufferSize], const char *fmt, va_list args) {
  std::memset(buffer, 0, sizeof buffer);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
}
}  // namespace

VTX_SINGLETON_DEFINE(cFont)

cFont::cFont() : font(nullptr), color(makecolor(255, 255, 255)), shader(makecolor(0, 0, 0)) {}

cFont::~cFont() {
  if (font != nullptr) TTF_CloseFont(font);
  font = nullptr;
}

bool cFont::initttf() {
  if (TTF_Init() < 0) {
    std::printf("couldn't initialize TTF: %s\n", SDL_GetError());
    return false;
  }
  std::printf("initialized TTF\n");
  return true;
}

namespace {
// Every letter and digit the game writes; a font cut short opens but fails here.
const char kTestText[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// True when every glyph of the test text loads and one at least has an
// outline to draw. The outlines alone are read here: rendering the whole text
// took three times as long and delayed the first frame, which draws a few of
// these letters only.
bool renders(TTF_Font *font) {
  bool inked = false;
  for (const char *c = kTestText; *c != '\0'; ++c) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics(font, static_cast<Uint16>(*c), &minx, &maxx, &miny, &maxy, &advance) != 0)
      return false;
    inked = inked || (maxx > minx && maxy > miny);
  }
  return inked;
}
}  // namespace

bool cFont::load(const std::string &path, int size) {
  // The font reads its glyphs from the stream for as long as it is open and
  // closes it with itself, also when opening fails.
  SDL_RWops *file = cFileReader::openrw(path, cFileReader::kFont);
  TTF_Font *opened = file != nullptr ? TTF_OpenFontRW(file, 1, size) : nullptr;
  if (opened != nullptr && !renders(opened)) {
    TTF_CloseFont(opened);
    opened = nullptr;
  }
  if (opened == nullptr) {
    std::printf("failed to load font %s with size %i\n", path.c_str(), size);
    return false;
  }
  if (font != nullptr) TTF_CloseFont(font);
  font = opened;
  std::printf("loaded succesfully font %s with size %i\n", path.c_str(), size);
  return true;
}

void cFont::setcolor(int r, int g, int b) { color = makecolor(r, g, b); }

void cFont::setshader(int r, int g, int b) { shader = makecolor(r, g, b); }

void cFont::print(SDL_Surface *screen, int posx, int posy, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  format(g_printtext, fmt, args);
  va_end(args);
  if (font == nullptr) return;
  blit(screen, TTF_RenderText_Solid(font, g_printtext, color), posx, posy);
}

int cFont::textwidth(const std::string &text) const {
  int w = 0, h = 0;
  if (font == nullptr || TTF_SizeText(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void cFont::print_shaded(SDL_Surface *screen, int posx, int posy, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  format(g_shadedtext, fmt, args);
  va_end(args);
  if (font == nullptr) return;
  blit(screen, TTF_RenderText_Shaded(font, g_shadedtext, color, shader), posx, posy);
}

void cFont::blit(SDL_Surface *screen, SDL_Surface *text, int posx, int posy) {
  if (text == nullptr) return;
  SDL_Rect dest{static_cast<Sint16>(posx), static_cast<Sint16>(posy), static_cast<Uint16>(text->w),
                static_cast<Uint16>(text->h)};
  if (SDL_BlitSurface(text, nullptr, screen, &dest) < 0)
    std::printf("Couldn't blit text to display: %s\n", SDL_GetError());
  SDL_FreeSurface(text);
}
