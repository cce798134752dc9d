// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/match/FrameLog.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>

#include "platform/cVideo.h"

namespace {
constexpr time_t kFixedTime = 1766000000;  // seconds, any fixed moment

std::vector<FrameLog::Blit> g_drawn;
std::vector<std::string> g_music;
// Text surfaces handed out and not drawn yet.
std::map<const SDL_Surface *, FrameLog::Blit> g_pending;
std::function<void()> g_hook;
long g_flips = 0;

bool startswith(const std::string &s, const std::string &prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// After every frame presented: the frame's blits are complete.
void onpresent() {
  ++g_flips;
  if (g_hook) {
    // The hook may replace itself; keep this one alive while it runs.
    std::function<void()> hook = g_hook;
    hook();
  }
  g_drawn.clear();
  g_pending.clear();
}
[[maybe_unused]] const bool g_following = (cVideo::setpresenthook(&onpresent), true);
}  // namespace

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
SDL_Surface *__real_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg);
#if SDL_MAJOR_VERSION >= 2
Mix_Music *__real_Mix_LoadMUS_RW(SDL_RWops *rw, int freesrc);
#else
Mix_Music *__real_Mix_LoadMUS_RW(SDL_RWops *rw);
#endif

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (src != nullptr && dst != nullptr && dst == cVideo::currentframe()) {
    FrameLog::Blit blit{src->w, src->h, 0, 0, "", 0, 0, 0};
    if (dstrect != nullptr) {
      blit.x = dstrect->x;
      blit.y = dstrect->y;
    }
    auto text = g_pending.find(src);
    if (text != g_pending.end()) {
      blit.text = text->second.text;
      blit.r = text->second.r;
      blit.g = text->second.g;
      blit.b = text->second.b;
      g_pending.erase(text);
    }
    g_drawn.push_back(blit);
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

SDL_Surface *__wrap_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg) {
  SDL_Surface *surface = __real_TTF_RenderText_Solid(font, text, fg);
  if (surface != nullptr) g_pending[surface] = FrameLog::Blit{0, 0, 0, 0, text, fg.r, fg.g, fg.b};
  return surface;
}

// The game hands the mixer a stream of the file it opened; its name is the
// link of that file's descriptor.
#if SDL_MAJOR_VERSION >= 2
Mix_Music *__wrap_Mix_LoadMUS_RW(SDL_RWops *rw, int freesrc) {
#else
Mix_Music *__wrap_Mix_LoadMUS_RW(SDL_RWops *rw) {
#endif
  char link[64], file[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(rw->hidden.stdio.fp));
  const ssize_t len = readlink(link, file, sizeof file - 1);
  g_music.emplace_back(file, len > 0 ? static_cast<size_t>(len) : 0);
#if SDL_MAJOR_VERSION >= 2
  return __real_Mix_LoadMUS_RW(rw, freesrc);
#else
  return __real_Mix_LoadMUS_RW(rw);
#endif
}

time_t __wrap_time(time_t *out) {
  if (out != nullptr) *out = kFixedTime;
  return kFixedTime;
}
}

namespace FrameLog {
const std::vector<Blit> &drawn() { return g_drawn; }

bool drew(int w, int h, int x, int y) {
  for (const Blit &b : g_drawn) {
    if (b.text.empty() && b.w == w && b.h == h && b.x == x && b.y == y) return true;
  }
  return false;
}

const Blit *text(const std::string &prefix) {
  for (const Blit &b : g_drawn) {
    if (!b.text.empty() && startswith(b.text, prefix)) return &b;
  }
  return nullptr;
}

const Blit *textat(int x, int y) {
  for (const Blit &b : g_drawn) {
    if (!b.text.empty() && b.x == x && b.y == y) return &b;
  }
  return nullptr;
}

int count(const std::string &prefix) {
  int n = 0;
  for (const Blit &b : g_drawn) n += !b.text.empty() && startswith(b.text, prefix);
  return n;
}

const std::vector<std::string> &music() { return g_music; }
void clearMusic() { g_music.clear(); }

void afterFlip(std::function<void()> hook) { g_hook = std::move(hook); }
long flips() { return g_flips; }

void reset() {
  std::vector<Blit>().swap(g_drawn);
  std::vector<std::string>().swap(g_music);
  g_pending.clear();
  g_hook = nullptr;
}
}  // namespace FrameLog
