// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Singleton.h"

// SDL 2's window, renderer and texture; null in the SDL 1.2 build.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The window and how the game's picture reaches it. The game draws every
// frame into its own 640x480 16-bit surface, frame(); present() shows it.
//
// Where the window is exactly that surface (scale 1 on a 16-bit display, and
// SDL's dummy driver) present() is a plain flip. Elsewhere the window takes
// the display's own format and size (a whole-number scale, or the desktop in
// full screen with the picture centred on black), and present() converts and
// scales only the tiles that changed since the previous frame: by
// cPixelConvert into the common x8r8g8b8 layout, through a table from 5-6-5
// to the window's pixels into any other.
class cVideo {
  VTX_SINGLETON(cVideo)

 public:
  static constexpr int kWidth = 640;   // pixels, the game's picture
  static constexpr int kHeight = 480;  // pixels
  static constexpr int kBpp = 16;      // bits per pixel of the game's picture
  static constexpr int kMaxScale = 4;  // the largest window scale SCALE asks for
  // SCALE=FIT: the picture as large as the window or screen allows, its
  // aspect kept; the window opens at the largest whole scale and may be resized.
  static constexpr int kFitScale = kMaxScale + 1;
  static constexpr int kTileW = 32;  // pixels compared as one piece
  static constexpr int kTileH = 16;
  static constexpr int kTableHalf = 256;  // entries per byte of a 5-6-5 pixel
  static_assert(kWidth % kTileW == 0 && kHeight % kTileH == 0, "tiles cover the picture");

  cVideo();
  ~cVideo();

  // Before SDL_Init: the X11 window class, and software presentation under
  // sdl12-compat, unless the player set them.
  static void prepare();
  // The SCALE values the options offer on a desktop: 0 (chosen from the
  // desktop), every whole scale whose window fits it with room for the
  // window's frame (all of them when its size is unknown), and kFitScale
  // where the build can draw it and the largest of those whole scales leaves
  // more than a third of the desktop's height empty.
  static std::vector<int> scalechoices(int desktopw, int desktoph, bool fitdrawn);
  // Where a picture kept in its aspect sits, as large as possible, in an area
  // of w x h pixels, and the whole scale it is drawn at before one smooth
  // step down to that size (0: the size is itself a whole scale, drawn
  // sharp in one step).
  struct sFit {
    int x, y, w, h;
    int upscale;
  };
  static sFit fitrect(int w, int h);
  // True where this build draws SCALE=FIT as such (SDL 2's renderer); SDL
  // 1.2 draws it as the largest whole scale.
  static bool drawsfit();
  // The SCALE values the options offer on this desktop.
  std::vector<int> offeredscales() const { return scalechoices(desktopw, desktoph, drawsfit()); }
  // The largest whole scale whose window fits in 90% of the desktop; 1 when
  // none does or the desktop's size is unknown (0).
  static int windowscale(int desktopw, int desktoph);
  // The largest whole scale at which the picture fits on the desktop; at least 1.
  static int fullscale(int desktopw, int desktoph);

  // Sets the first video mode: full screen or a window at `scale` (0: chosen
  // from the desktop). False when SDL gives no video mode.
  bool open(bool fullscreen, int scale);
  // The surface the game draws into. It may change when the mode changes.
  SDL_Surface *frame() const { return game; }
  SDL_Surface *window() const { return screen; }
  int getscale() const { return scale; }
  bool getfullscreen() const { return bfullscreen; }
  // Shows the frame; called once per frame in place of SDL_Flip.
  void present();
  // Called at the end of every present(); null (the game's setting) for none.
  // The benchmarks' scripted player follows the frames through it.
  using PresentHook = void (*)();
  static void setpresenthook(PresentHook hook) { presenthook = hook; }
  // The window rectangles the latest present() sent, for the tests.
  const std::vector<SDL_Rect> &lastupdate() const { return runs; }
  // Switches between window and full screen, keeping the game's picture.
  // The one place the player's choice changes; false when neither mode could
  // be set again (the previous one is kept when only the new one fails).
  bool togglefullscreen();
  // The window's scale from now on, as SCALE gives it (0: chosen from the
  // desktop); the window opens again at once. False when neither the new
  // nor the old scale could be set.
  bool setscale(int wanted);
  // The window's scale as chosen (kFitScale for FIT), also while full
  // screen shows another.
  int getwindowscale() const { return startscale; }
  // The picture's size in the window, in window pixels.
  int getpicturewidth() const { return picw; }
  int getpictureheight() const { return pich; }
  // The window's title, now or when it opens.
  static void settitle(const char *text);
  static const std::string &gettitle() { return title; }
  // Hides the system's pointer over the window; the menu draws its own.
  void hidepointer() const;
  // The next present() sends the whole window (after an expose).
  void redraw() { bfullredraw = true; }
  // A window position in the game's 640x480 coordinates; positions on the
  // black border around the picture are clamped to its nearest edge.
  void togame(int wx, int wy, int *gx, int *gy) const;
  // The window position of a game position (its pixel's top-left corner).
  void towindow(int gx, int gy, int *wx, int *wy) const;

  // For keyboard and sprites, which work with or without an open seam:
  // togame() of the open seam, unchanged positions without one.
  static void mapmouse(int wx, int wy, int *gx, int *gy);
  // The frame of the open seam; null without one.
  static SDL_Surface *currentframe() { return instance != nullptr ? instance->game : nullptr; }
  // toggles full screen when a seam is open.
  static void toggle();
  // redraw() when a seam is open.
  static void exposed();
  // A loaded bitmap in the game's picture format (SDL_DisplayFormat when the
  // window is the game's surface, or no seam is open); null on failure.
  static SDL_Surface *displayformat(SDL_Surface *loaded);
  // True when `picture` already has that format, so displayformat() would
  // only copy it: software pixels, no palette, the same depth and masks.
  static bool inpictureformat(const SDL_Surface *picture);
  // Draws an opaque picture of the game's format whole at (x, y) of the
  // game's own surface, clipped as SDL_BlitSurface clips; false (nothing
  // drawn) for any other picture or target, which SDL_BlitSurface then draws.
  // SDL 1.2 copies such blits 8 bytes at a time with non-temporal stores,
  // several times slower than memcpy and leaving the frame out of the cache
  // for the tile compare: a full-screen background each frame was about 40 %
  // of a still menu's cost.
  static bool drawopaque(SDL_Surface *picture, SDL_Surface *target, int x, int y);

  // Presents into `target` (any surface: a test's, or a window) at `scale`
  // with the picture's top-left corner at (x, y) of the target; the game gets
  // a surface of its own. Used by setmode, and by tests without a display.
  bool attach(SDL_Surface *target, int scale, int x, int y);

 private:
  using Sender = void (cVideo::*)(int x, int y, int w, int h);
  void show();
  bool setmode(bool fullscreen);
  void converttiles();
  // SDL 2: the frame's rectangle into the texture; where the picture sits in the window.
  void upload(int x, int y, int w, int h);
  void layout();
  void preparetexture();
  // The whole scale the window opens at: SCALE's, or for FIT the largest that fits.
  int wholescale() const;
  void drawpicture();
  void drawchanged();
  bool openrenderer();
  bool attachwindow();
  bool surfacewindow();
  bool openwindow(bool fullscreen);
  void preparesharp();
  static bool plain(const SDL_Surface *picture);
  void blankpointer();
  void seticon() const;
  void buildtable();
  void sendall();
  void sendchanged(Sender send);
  void convert(int x, int y, int w, int h);

  SDL_Surface *screen;  // the window (or a test's target)
  SDL_Surface *game;    // what the game draws into; `screen` when direct
  SDL_Surface *own;     // the game's own surface when it is not the window
  SDL_Cursor *blank;    // an invisible system pointer
  bool bdirect;
  bool bfullscreen;
  bool bfullredraw;
  bool bdummy;
  // The window (SDL 2: the texture) takes x8r8g8b8 at a scale cPixelConvert covers.
  bool bwide;
  bool software;   // SDL 2's renderer is SDL's software one
  bool bborders;   // SDL 2's software renderer: the black around the picture is laid
  bool bstreamed;  // the window is read next by another process, not by this thread
  int scale;       // of the window; the picture's scale in it may differ in full screen
  int startscale;  // the window's scale, as chosen at start-up
  int offx, offy;  // the picture's top-left corner in the window
  int picw, pich;  // the picture's size in the window
  // The window's size in the pixels drawn and in the points its events
  // count in; they differ on a HiDPI display.
  int outw, outh, pointw, pointh;
  int upscale;  // SDL 2's FIT: the whole scale drawn before the smooth step; 0 for none
  // The window's centre before it went full screen, to put it back there; -1 unknown.
  int centrex, centrey;
  int desktopw, desktoph, desktopbpp;
  // 5-6-5 value -> window pixel, as the two halves' parts ORed together: a
  // packed format's channels map bit by bit, so 2 KB do what 256 KB would.
  std::vector<Uint32> table;     // kTableHalf entries for the high byte, then the low byte's
  std::vector<Uint16> previous;  // the frame as last presented
  std::vector<SDL_Rect> runs;
  SDL_Window *sdlwindow;
  SDL_Renderer *renderer;
  SDL_Texture *texture;
  SDL_Texture *sharp;  // FIT: the picture at `upscale`, drawn nearest before the smooth step
  static std::string title;
  static PresentHook presenthook;
};
