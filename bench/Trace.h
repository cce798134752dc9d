#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

// Records what a frame draws -- every blit, every text render and every fill
// -- so that a bare loop can make exactly the same SDL calls without any game
// logic. Recording hooks SDL_UpperBlit, SDL_FillRect and TTF_RenderText_Solid
// at link time; outside a recording they only pass the calls on.
class Trace {
 public:
  struct Op {
    enum Kind { kBlit, kText, kFill } kind;
    SDL_Surface *source;  // kBlit: the picture, owned by the game
    bool wholesource;     // kBlit: the whole picture (no source rectangle)
    SDL_Rect sourcerect;
    SDL_Rect dest;  // as passed in, before SDL clips it
    bool wholedest;
    TTF_Font *font;  // kText
    std::string text;
    SDL_Color color;
    Uint32 fillcolor;  // kFill
  };

  // Starts recording; ops drawn into `target` only.
  static void start(SDL_Surface *target);
  static std::vector<Op> stop();

  // Makes the recorded calls again into `screen`.
  static void replay(const std::vector<Op> &ops, SDL_Surface *screen);

  // Blits and text renders made into `target` since the last reset, recorded or not.
  static void resetcounts(SDL_Surface *target);
  static long blitcount();
  static long textcount();

  struct Counts {
    int blits = 0;
    int texts = 0;
    int fills = 0;
  };
  static Counts count(const std::vector<Op> &ops);
};
