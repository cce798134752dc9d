// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cVideo.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/cDataDir.h"
#include "platform/cDisplayLoss.h"
#include "platform/cPixelConvert.h"

// The window of SDL 2. Without a GPU, at whole scales, the game's 640x480
// 5-6-5 picture is converted and scaled into the window's own surface, only
// where it changed, as on SDL 1.2. Otherwise it goes into one streaming
// texture, a tile band at a time and only where it changed: for a GPU the
// texture is the frame's own format and size, and the GPU scales it into the
// window by whole steps with nearest-neighbour sampling, centred on black;
// SDL's software renderer gets the picture already converted to x8r8g8b8 and
// scaled, which it copies as it is. SCALE=FIT fills the window
// or screen in the picture's aspect: a whole scale up by nearest neighbour
// into a texture of its own, then one linear step down, so edges stay sharp
// at any size without the uneven columns a nearest-neighbour step to a
// non-whole size leaves. SDL's dummy driver opens no window: the frame is
// drawn and kept.
namespace {
// The X11 class of the window, as the desktop file's StartupWMClass names it.
constexpr const char *kWindowClass = "vantorix";
constexpr const char *kIconFile = "gfx/icon.bmp";
constexpr Uint32 kRedMask = 0xF800;
constexpr Uint32 kGreenMask = 0x07E0;
constexpr Uint32 kBlueMask = 0x001F;

// SDL's software renderer draws a texture of the window's own format at its
// own size as a plain copy; a 5-6-5 texture it converts and scales pixel by
// pixel. Where it renders, the picture goes in already converted and scaled.
constexpr Uint32 kWideFormat = SDL_PIXELFORMAT_RGB888;

bool nonempty(const char *value) { return value != nullptr && value[0] != '\0'; }

// A GPU shows itself as a render node; without one, OpenGL would be Mesa's
// software rasteriser, slower than SDL's own renderer and 100 MB of libraries
// (whose C++ allocations outlive the game) for nothing.
bool gpupresent() {
  DIR *dri = opendir("/dev/dri");
  if (dri == nullptr) return false;
  bool found = false;
  while (const dirent *entry = readdir(dri)) {
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
  }
  closedir(dri);
  return found;
}
}  // namespace

cVideo::~cVideo() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (own != nullptr) SDL_FreeSurface(own);
  // The window and its renderer live on the display: a lost one takes them along.
  if (cDisplayLoss::happened()) return;
  if (sharp != nullptr) SDL_DestroyTexture(sharp);
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (sdlwindow != nullptr) SDL_DestroyWindow(sdlwindow);
}

void cVideo::prepare() {
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  // Wayland natively where the session has it (SDL 2.26 takes X11 first,
  // which is XWayland there); the player's SDL_VIDEODRIVER still decides.
  if (nonempty(std::getenv("WAYLAND_DISPLAY"))) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  // Whole scales only: every game pixel becomes a square of window pixels.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!gpupresent()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

bool cVideo::open(bool fullscreen, int wanted) {
  const char *driver = SDL_GetCurrentVideoDriver();
  bdummy = driver != nullptr && std::strcmp(driver, "dummy") == 0;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    desktopw = mode.w;
    desktoph = mode.h;
    desktopbpp = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
  }
  startscale = wanted > 0 ? wanted : windowscale(desktopw, desktoph);
  return setmode(fullscreen);
}

void cVideo::seticon() const {
  SDL_Surface *icon = SDL_LoadBMP(cDataDir::path(kIconFile).c_str());
  if (icon == nullptr) return;  // a window without an icon still plays
  SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
  SDL_SetWindowIcon(sdlwindow, icon);
  SDL_FreeSurface(icon);
}

bool cVideo::drawsfit() { return true; }

bool cVideo::setmode(bool fullscreen) {
  if (own == nullptr) {
    own = SDL_CreateRGBSurface(0, kWidth, kHeight, kBpp, kRedMask, kGreenMask, kBlueMask, 0);
    if (own == nullptr) return false;
  }
  game = own;
  bdirect = false;
  if (!bdummy && !openwindow(fullscreen)) return false;
  screen = nullptr;
  bfullscreen = fullscreen;
  layout();
  if (!surfacewindow() && renderer == nullptr && sdlwindow != nullptr) return false;
  previous.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  bfullredraw = true;
  runs.clear();
  hidepointer();
  return true;
}

// Full screen is a borderless window over the whole desktop: window managers
// take it as full screen, and without one (a bare X server) it still is,
// where SDL's own full screen waits for a manager to grant it. A window goes
// back where its centre was before full screen or a new scale.
bool cVideo::openwindow(bool fullscreen) {
  // Full screen covers the display in its own units (points), where a
  // HiDPI display's desktop mode may count pixels.
  SDL_Rect display{0, 0, desktopw, desktoph};
  SDL_GetDisplayBounds(0, &display);
  const bool fits = display.w >= kWidth && display.h >= kHeight;
  int w = fullscreen && fits ? display.w : kWidth * wholescale();
  int h = fullscreen && fits ? display.h : kHeight * wholescale();
  const bool resizable = startscale == kFitScale && !fullscreen;
  if (sdlwindow == nullptr) {
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_BORDERLESS;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    sdlwindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                 h, flags);
    if (sdlwindow == nullptr) return false;
    seticon();
  } else if (!bfullscreen) {
    int x = 0, y = 0, oldw = 0, oldh = 0;
    SDL_GetWindowPosition(sdlwindow, &x, &y);
    SDL_GetWindowSize(sdlwindow, &oldw, &oldh);
    centrex = x + oldw / 2;
    centrey = y + oldh / 2;
  }
  // Once a window has a renderer it keeps it (FIT left again, say).
  if (renderer == nullptr && (gpupresent() || startscale == kFitScale) && !openrenderer())
    return false;
  // A window's scale counts the display's pixels: on a HiDPI display the
  // same window takes fewer points.
  if (!fullscreen && renderer != nullptr) {
    int pw = w, ph = h;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    int nowpw = w, nowph = h;
    SDL_GetWindowSize(sdlwindow, &nowpw, &nowph);
    if (pw > nowpw && nowpw > 0) {
      w = w * nowpw / pw;
      h = h * nowph / std::max(1, ph);
    }
  }
  SDL_SetWindowBordered(sdlwindow, fullscreen ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(sdlwindow, resizable ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowSize(sdlwindow, w, h);
  if (fullscreen) {
    SDL_SetWindowPosition(sdlwindow, display.x, display.y);
  } else if (centrex >= 0) {
    SDL_SetWindowPosition(sdlwindow, std::max(display.x, centrex - w / 2),
                          std::max(display.y, centrey - h / 2));
  } else {
    SDL_SetWindowPosition(sdlwindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  return true;
}

bool cVideo::openrenderer() {
  renderer = SDL_CreateRenderer(sdlwindow, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(sdlwindow, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  software = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
             (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                                    SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                : nullptr;
  if (texture == nullptr) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return true;
}

// Without a GPU, and at whole scales, the picture goes straight into the
// window's own surface as on SDL 1.2: the changed tiles converted and
// scaled there, and only those sent (SDL_UpdateWindowSurfaceRects). SDL's
// software renderer would copy the picture once more and send the whole
// window at every present. Attached again whenever SDL gives the window a
// new surface (a new size).
// Where SDL has no surface for the window (Wayland without a GPU in SDL
// 2.26) or one the conversion cannot write, the software renderer draws.
bool cVideo::surfacewindow() {
  if (sdlwindow == nullptr || renderer != nullptr) return false;
  if (attachwindow()) return true;
  screen = nullptr;
  if (!openrenderer()) return false;
  layout();
  previous.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  bfullredraw = true;
  return false;
}

bool cVideo::attachwindow() {
  SDL_Surface *surface = SDL_GetWindowSurface(sdlwindow);
  if (surface == nullptr) return false;
  if (surface == screen && surface->w == outw && surface->h == outh) return true;
  layout();
  if (!attach(surface, scale, offx, offy)) return false;
  if (sdlwindow != nullptr) SDL_GetWindowSize(sdlwindow, &pointw, &pointh);
  return true;
}

// Where the picture goes in what the renderer (or the window's surface)
// draws on: the largest whole scale, centred; for FIT as large as the aspect
// allows.
void cVideo::layout() {
  bborders = false;
  int w = kWidth, h = kHeight;
  if (renderer != nullptr) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
  } else if (SDL_Surface *surface =
                 sdlwindow != nullptr ? SDL_GetWindowSurface(sdlwindow) : nullptr) {
    w = surface->w;
    h = surface->h;
  }
  outw = pointw = w;
  outh = pointh = h;
  if (sdlwindow != nullptr) SDL_GetWindowSize(sdlwindow, &pointw, &pointh);
  if (startscale == kFitScale) {
    const sFit fit = fitrect(w, h);
    offx = fit.x;
    offy = fit.y;
    picw = fit.w;
    pich = fit.h;
    upscale = fit.upscale;
    scale = std::max(1, picw / kWidth);
  } else {
    scale = fullscale(w, h);
    picw = kWidth * scale;
    pich = kHeight * scale;
    offx = std::max(0, (w - picw) / 2);
    offy = std::max(0, (h - pich) / 2);
    upscale = 0;
  }
  bwide = software && upscale == 0 && scale >= cPixelConvert::kMinScale &&
          scale <= cPixelConvert::kMaxScale && picw == kWidth * scale;
  preparetexture();
  preparesharp();
}

// The texture the frame goes into: the 640x480 frame as it is for the GPU to
// scale, or for the software renderer the picture at its size in x8r8g8b8.
void cVideo::preparetexture() {
  if (renderer == nullptr) return;
  const Uint32 format = bwide ? kWideFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGB565);
  const int w = bwide ? picw : kWidth;
  const int h = bwide ? pich : kHeight;
  Uint32 now = 0;
  int tw = 0, th = 0;
  if (texture != nullptr && SDL_QueryTexture(texture, &now, nullptr, &tw, &th) == 0 &&
      now == format && tw == w && th == h)
    return;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture == nullptr && bwide) {
    bwide = false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                kWidth, kHeight);
  }
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
}

// The texture FIT draws the whole scale into; without one (a renderer that
// cannot draw into textures) the picture goes to its size in one linear step.
void cVideo::preparesharp() {
  int tw = 0, th = 0;
  if (sharp != nullptr &&
      (upscale == 0 || SDL_QueryTexture(sharp, nullptr, nullptr, &tw, &th) != 0 ||
       tw != kWidth * upscale || th != kHeight * upscale)) {
    SDL_DestroyTexture(sharp);
    sharp = nullptr;
  }
  if (texture == nullptr) return;
  if (upscale > 0 && sharp == nullptr) {
    sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_TARGET,
                              kWidth * upscale, kHeight * upscale);
    if (sharp != nullptr) SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
  }
  SDL_SetTextureScaleMode(
      texture, upscale > 0 && sharp == nullptr ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void cVideo::blankpointer() {}

void cVideo::show() {
  runs.clear();
  if (surfacewindow()) {
    converttiles();
    if (!runs.empty())
      SDL_UpdateWindowSurfaceRects(sdlwindow, runs.data(), static_cast<int>(runs.size()));
    return;
  }
  if (screen != nullptr) {  // attached to a surface of its own
    converttiles();
    return;
  }
  if (texture == nullptr) return;  // no window to show it in
  if (bfullredraw) {
    layout();
    upload(0, 0, kWidth, kHeight);
    bfullredraw = false;
  } else {
    sendchanged(&cVideo::upload);
  }
  // A still picture stays in the window as it was presented.
  if (runs.empty()) return;
  drawpicture();
}

void cVideo::drawpicture() {
  if (bwide) {
    drawchanged();
    return;
  }
  SDL_Texture *shown = texture;
  if (sharp != nullptr && SDL_SetRenderTarget(renderer, sharp) == 0) {
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    shown = sharp;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  const SDL_Rect where{offx, offy, picw, pich};
  SDL_RenderCopy(renderer, shown, nullptr, &where);
  SDL_RenderPresent(renderer);
}

// SDL's software renderer draws straight into the window's own surface,
// which keeps what it was given: only the changed tiles are copied there, and
// the black around the picture is laid once a layout (a new size or an
// exposure lays everything again). A whole-window clear and copy each frame
// cost more than the game's own drawing at scale 2.
void cVideo::drawchanged() {
  if (!bborders) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer);
    bborders = true;
  }
  for (const SDL_Rect &run : runs) {
    const SDL_Rect from{run.x - offx, run.y - offy, run.w, run.h};
    SDL_RenderCopy(renderer, texture, &from, &run);
  }
  SDL_RenderPresent(renderer);
}

void cVideo::upload(int x, int y, int w, int h) {
  const auto *pixels = static_cast<const Uint8 *>(game->pixels);
  const Uint8 *src = pixels + y * game->pitch + x * static_cast<int>(sizeof(Uint16));
  Uint16 *kept = &previous[static_cast<size_t>(y) * kWidth + x];
  void *out = nullptr;
  int outpitch = 0;
  const SDL_Rect scaled{x * scale, y * scale, w * scale, h * scale};
  if (bwide) {
    // Nothing kept either: the next frame tries these tiles again.
    if (SDL_LockTexture(texture, &scaled, &out, &outpitch) != 0) return;
    cPixelConvert::convert(reinterpret_cast<const Uint16 *>(src), game->pitch, w, h, scale,
                           static_cast<Uint32 *>(out), outpitch, kept, kWidth * sizeof(Uint16));
    SDL_UnlockTexture(texture);
  } else {
    for (int row = 0; row < h; ++row)
      std::memcpy(kept + row * kWidth, src + row * game->pitch, w * sizeof(Uint16));
    const SDL_Rect area{x, y, w, h};
    SDL_UpdateTexture(texture, &area, src, game->pitch);
  }
  runs.push_back(SDL_Rect{offx + x * picw / kWidth, offy + y * pich / kHeight, w * picw / kWidth,
                          h * pich / kHeight});
}

void cVideo::hidepointer() const { SDL_ShowCursor(SDL_DISABLE); }

void cVideo::settitle(const char *text) {
  title = text;
  if (instance != nullptr && instance->sdlwindow != nullptr)
    SDL_SetWindowTitle(instance->sdlwindow, text);
}

SDL_Surface *cVideo::displayformat(SDL_Surface *loaded) {
  if (instance != nullptr && instance->own != nullptr)
    return SDL_ConvertSurface(loaded, instance->own->format, 0);
  return SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
}

bool cVideo::inpictureformat(const SDL_Surface *picture) {
  if (picture == nullptr) return false;
  const SDL_PixelFormat *from = picture->format;
  return from->palette == nullptr && from->BitsPerPixel == kBpp && from->Rmask == kRedMask &&
         from->Gmask == kGreenMask && from->Bmask == kBlueMask && from->Amask == 0;
}

bool cVideo::plain(const SDL_Surface *picture) {
  auto *surface = const_cast<SDL_Surface *>(picture);
  Uint32 key = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 alpha = SDL_ALPHA_OPAQUE;
  SDL_GetSurfaceBlendMode(surface, &mode);
  SDL_GetSurfaceAlphaMod(surface, &alpha);
  return SDL_GetColorKey(surface, &key) != 0 && mode == SDL_BLENDMODE_NONE &&
         alpha == SDL_ALPHA_OPAQUE && (picture->flags & SDL_RLEACCEL) == 0;
}
