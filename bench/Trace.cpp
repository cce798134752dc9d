// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Trace.h"

#include <algorithm>

namespace {
// Catches SDL's blits and fills and SDL_ttf's text rendering on their way to the libraries, and
// counts them or records those that reach one target surface. Between start() and stop() the
// wrappers build up a frame of operations, which replay() later draws with plain SDL calls. The
// state is global and unlocked, so there is one recording at a time.
bool g_recording = false;
SDL_Surface *g_target = nullptr;
Trace::Frame g_frame;
// Text surfaces rendered during the recording and not yet blitted.
struct PendingText {
  // Serves as an identity to compare with, and is not owned or read through.
  SDL_Surface *surface;
  Trace::Text text;
};
std::vector<PendingText> g_pending;
// Separate from g_target, so counting works without a recording.
SDL_Surface *g_counted = nullptr;
long g_blits = 0;
long g_texts = 0;
}  // namespace

extern "C" {
// The __real_ and __wrap_ names are bound by the linker's --wrap option, which must list each of
// these functions.
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __real_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color);
SDL_Surface *__real_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg);

// SDL_BlitSurface is a macro for SDL_UpperBlit, so this is the symbol that callers reach.
int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (dst == g_counted) ++g_blits;
  if (g_recording && dst == g_target) {
    Trace::Op op{};
    op.source = src;
    op.wholesource = srcrect == nullptr;
    if (srcrect != nullptr) op.sourcerect = *srcrect;
    op.wholedest = dstrect == nullptr;
    // Copied before the real call, because SDL writes the clipped rectangle back into dstrect.
    if (dstrect != nullptr) op.dest = *dstrect;
    auto text = std::find_if(g_pending.begin(), g_pending.end(),
                             [src](const PendingText &p) { return p.surface == src; });
    if (text != g_pending.end()) {
      op.kind = Trace::Op::kText;
      // Taken before the push_back, so it is the index of the new text: 0 for the first.
      op.value = static_cast<Uint32>(g_frame.texts.size());
      g_frame.texts.push_back(text->text);
      // Forgotten after its first blit, so a later surface at the same address is not taken for
      // this text.
      g_pending.erase(text);
    } else {
      op.kind = Trace::Op::kBlit;
    }
    g_frame.ops.push_back(op);
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color) {
  if (g_recording && dst == g_target) {
    Trace::Op op{};
    op.kind = Trace::Op::kFill;
    op.wholedest = dstrect == nullptr;
    if (dstrect != nullptr) op.dest = *dstrect;
    op.value = color;
    g_frame.ops.push_back(op);
  }
  return __real_SDL_FillRect(dst, dstrect, color);
}

SDL_Surface *__wrap_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg) {
  // Rendered first, since the new surface's address is what the later blit is matched by.
  SDL_Surface *rendered = __real_TTF_RenderText_Solid(font, text, fg);
  ++g_texts;
  if (g_recording && rendered != nullptr) g_pending.push_back({rendered, {font, text, fg}});
  return rendered;
}
}

// Leaves out text, unlike blitcount(), which includes blits of rendered text.
int Trace::Frame::blits() const {
  return static_cast<int>(
      std::count_if(ops.begin(), ops.end(), [](const Op &op) { return op.kind == Op::kBlit; }));
}

void Trace::resetcounts(SDL_Surface *target) {
  g_counted = target;
  g_blits = 0;
  g_texts = 0;
}

long Trace::blitcount() { return g_blits; }

long Trace::textcount() { return g_texts; }

void Trace::start(SDL_Surface *target) {
  g_frame = Frame();
  g_pending.clear();
  g_target = target;
  g_recording = true;
}

// Moves the frame out; start() assigns a fresh one before the next recording.
Trace::Frame Trace::stop() {
  g_recording = false;
  g_pending.clear();
  return std::move(g_frame);
}

// Blit sources are borrowed pointers, so the recorded surfaces must still exist. Text is rendered
// anew, which makes its cost part of the replay.
void Trace::replay(const Frame &frame, SDL_Surface *screen) {
  for (const Op &op : frame.ops) {
    // A copy, because SDL may change the rectangle and the frame must stay fit for another replay.
    SDL_Rect dest = op.dest;
    SDL_Rect *destp = op.wholedest ? nullptr : &dest;
    switch (op.kind) {
      case Op::kBlit: {
        SDL_Rect source = op.sourcerect;
        SDL_BlitSurface(op.source, op.wholesource ? nullptr : &source, screen, destp);
        break;
      }
      case Op::kText: {
        const Text &t = frame.texts[op.value];
        SDL_Surface *text = TTF_RenderText_Solid(t.font, t.text.c_str(), t.color);
        if (text != nullptr) {
          SDL_BlitSurface(text, nullptr, screen, destp);
          SDL_FreeSurface(text);
        }
        break;
      }
      case Op::kFill:
        SDL_FillRect(screen, destp, op.value);
        break;
    }
  }
}
