// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cVideo.h"

#include <cstdlib>
#include <cstring>

#include "platform/cDataDir.h"
#include "platform/cDisplayLoss.h"

// The window of SDL 1.2: a video mode that is the game's surface, or the
// display's own format beneath the converted picture.
namespace {
// The X11 class of the window, as the desktop file's StartupWMClass names it.
constexpr const char *kWindowClass = "vantorix";
constexpr const char *kIconFile = "gfx/icon.bmp";
constexpr int kDirectBpp = 16;  // a display of this depth shows the game's picture as it is
// sdl12-compat numbers itself from 1.2.50 on; the original library ended at 1.2.15.
constexpr int kCompatFirstPatch = 50;

// SDL 1.2's X11 window goes to the server as it is, read by the server's
// process; sdl12-compat copies it in this thread first.
bool compatlayer() { return SDL_Linked_Version()->patch >= kCompatFirstPatch; }
}  // namespace

cVideo::~cVideo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (own != nullptr) SDL_FreeSurface(own);
  // A cursor lives on the display: a lost one takes it along.
  if (blank != nullptr && !cDisplayLoss::happened()) SDL_FreeCursor(blank);
}

void cVideo::prepare() {
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  // Under sdl12-compat (SDL 2 beneath SDL 1.2's interface) the picture
  // arrives at the window's own size and format, so there is nothing for a
  // GPU to do: presenting in software keeps OpenGL and its drivers (about
  // 100 MB, and allocations never given back) out of the process. SDL 1.2
  // itself ignores both.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

bool cVideo::open(bool fullscreen, int wanted) {
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  bdummy = std::strcmp(driver, "dummy") == 0;
  // Before the first video mode, the current mode is the desktop's.
  const SDL_VideoInfo *info = SDL_GetVideoInfo();
  if (info != nullptr) {
    desktopw = info->current_w;
    desktoph = info->current_h;
    if (info->vfmt != nullptr) desktopbpp = info->vfmt->BitsPerPixel;
  }
  startscale = wanted > 0 ? wanted : windowscale(desktopw, desktoph);
  seticon();
  return setmode(fullscreen);
}

void cVideo::seticon() const {
  SDL_Surface *icon = SDL_LoadBMP(cDataDir::path(kIconFile).c_str());
  if (icon == nullptr) return;  // a window without an icon still plays
  SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, 0, 0, 0));
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

bool cVideo::setmode(bool fullscreen) {
  // SDL 1.2 leaves the window where the full screen put it (the top-left
  // corner): it goes back to the middle, unless the player placed it.
  if (bfullscreen && !fullscreen && std::getenv("SDL_VIDEO_WINDOW_POS") == nullptr)
    setenv("SDL_VIDEO_CENTERED", "1", 0);
  const bool direct = bdummy || (!fullscreen && wholescale() == 1 && desktopbpp == kDirectBpp);
  if (direct) {
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (fullscreen) flags |= SDL_FULLSCREEN;
    SDL_Surface *window = SDL_SetVideoMode(kWidth, kHeight, kBpp, flags);
    if (window == nullptr) return false;
    screen = window;
    game = window;
    bdirect = true;
    bfullscreen = fullscreen;
    scale = 1;
    offx = offy = 0;
    runs.clear();
    hidepointer();
    return true;
  }
  int w = kWidth * wholescale();
  int h = kHeight * wholescale();

  int bpp = 0;  // the display's own
  Uint32 flags = SDL_SWSURFACE;
  if (fullscreen) {
    flags |= SDL_FULLSCREEN;
    // The desktop's own mode: nothing switches. A desktop smaller than the
    // picture (or of unknown size) gets the picture's size.
    const bool fits = desktopw >= kWidth && desktoph >= kHeight;
    w = fits ? desktopw : kWidth;
    h = fits ? desktoph : kHeight;
    bpp = fits ? desktopbpp : 0;
  }
  SDL_Surface *window = SDL_SetVideoMode(w, h, bpp, flags);
  if (window == nullptr) return false;
  bfullscreen = fullscreen;
  blankpointer();
  const int s = fullscreen ? fullscale(window->w, window->h) : wholescale();
  if (!attach(window, s, (window->w - kWidth * s) / 2, (window->h - kHeight * s) / 2)) return false;
  bstreamed = !compatlayer();
  hidepointer();
  return true;
}

// The menu draws its own pointer. Where the window is not the game's surface
// the system's pointer is shown but blank: sdl12-compat takes a hidden pointer
// in full screen for relative mouse mode, whose positions are summed motions
// instead of where the pointer is; a blank one keeps positions absolute.
void cVideo::blankpointer() {
  if (blank == nullptr) {
    Uint8 nothing[1] = {0};
    blank = SDL_CreateCursor(nothing, nothing, 8, 1, 0, 0);
  }
  if (blank != nullptr) SDL_SetCursor(blank);
}

bool cVideo::drawsfit() { return false; }

void cVideo::show() {
  runs.clear();
  if (bdirect) {
    SDL_Flip(screen);
    return;
  }
  converttiles();
  if (!runs.empty()) SDL_UpdateRects(screen, static_cast<int>(runs.size()), runs.data());
}

void cVideo::hidepointer() const { SDL_ShowCursor(bdirect ? SDL_DISABLE : SDL_ENABLE); }

SDL_Surface *cVideo::displayformat(SDL_Surface *loaded) {
  if (instance == nullptr || instance->bdirect || instance->own == nullptr)
    return SDL_DisplayFormat(loaded);
  return SDL_ConvertSurface(loaded, instance->own->format, SDL_SWSURFACE);
}

bool cVideo::inpictureformat(const SDL_Surface *picture) {
  const bool seam = instance != nullptr && !instance->bdirect && instance->own != nullptr;
  const SDL_Surface *target = seam ? instance->own : SDL_GetVideoSurface();
  if (picture == nullptr || target == nullptr) return false;
  // SDL_DisplayFormat would put the copy in video memory where the display has it.
  if (((picture->flags | target->flags) & SDL_HWSURFACE) != 0) return false;
  const SDL_PixelFormat *from = picture->format;
  const SDL_PixelFormat *to = target->format;
  return from->palette == nullptr && to->palette == nullptr &&
         from->BitsPerPixel == to->BitsPerPixel && from->Rmask == to->Rmask &&
         from->Gmask == to->Gmask && from->Bmask == to->Bmask && from->Amask == to->Amask;
}

// Drawn as it is: no colour key, no alpha, no run-length coding.
bool cVideo::plain(const SDL_Surface *picture) {
  constexpr Uint32 kNotPlain = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL;
  return (picture->flags & kNotPlain) == 0;
}

void cVideo::settitle(const char *text) {
  title = text;
  SDL_WM_SetCaption(text, nullptr);
}
