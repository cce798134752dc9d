#include "bench/Trace.h"

#include <algorithm>

namespace {
bool g_recording = false;
SDL_Surface *g_target = nullptr;
std::vector<Trace::Op> g_ops;
// Text surfaces rendered during the recording and not yet blitted.
struct PendingText {
  SDL_Surface *surface;
  TTF_Font *font;
  std::string text;
  SDL_Color color;
};
std::vector<PendingText> g_pending;
SDL_Surface *g_counted = nullptr;
long g_blits = 0;
long g_texts = 0;
}  // namespace

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);
int __real_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color);
SDL_Surface *__real_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg);

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  if (dst == g_counted) ++g_blits;
  if (g_recording && dst == g_target) {
    Trace::Op op{};
    op.source = src;
    op.wholesource = srcrect == nullptr;
    if (srcrect != nullptr) op.sourcerect = *srcrect;
    op.wholedest = dstrect == nullptr;
    if (dstrect != nullptr) op.dest = *dstrect;
    auto text = std::find_if(g_pending.begin(), g_pending.end(),
                             [src](const PendingText &p) { return p.surface == src; });
    if (text != g_pending.end()) {
      op.kind = Trace::Op::kText;
      op.font = text->font;
      op.text = text->text;
      op.color = text->color;
      g_pending.erase(text);
    } else {
      op.kind = Trace::Op::kBlit;
    }
    g_ops.push_back(op);
  }
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_SDL_FillRect(SDL_Surface *dst, SDL_Rect *dstrect, Uint32 color) {
  if (g_recording && dst == g_target) {
    Trace::Op op{};
    op.kind = Trace::Op::kFill;
    op.wholedest = dstrect == nullptr;
    if (dstrect != nullptr) op.dest = *dstrect;
    op.fillcolor = color;
    g_ops.push_back(op);
  }
  return __real_SDL_FillRect(dst, dstrect, color);
}

SDL_Surface *__wrap_TTF_RenderText_Solid(TTF_Font *font, const char *text, SDL_Color fg) {
  SDL_Surface *rendered = __real_TTF_RenderText_Solid(font, text, fg);
  ++g_texts;
  if (g_recording && rendered != nullptr) g_pending.push_back({rendered, font, text, fg});
  return rendered;
}
}

void Trace::resetcounts(SDL_Surface *target) {
  g_counted = target;
  g_blits = 0;
  g_texts = 0;
}

long Trace::blitcount() { return g_blits; }

long Trace::textcount() { return g_texts; }

void Trace::start(SDL_Surface *target) {
  g_ops.clear();
  g_pending.clear();
  g_target = target;
  g_recording = true;
}

std::vector<Trace::Op> Trace::stop() {
  g_recording = false;
  g_pending.clear();
  return std::move(g_ops);
}

void Trace::replay(const std::vector<Op> &ops, SDL_Surface *screen) {
  for (const Op &op : ops) {
    SDL_Rect dest = op.dest;
    SDL_Rect *destp = op.wholedest ? nullptr : &dest;
    switch (op.kind) {
      case Op::kBlit: {
        SDL_Rect source = op.sourcerect;
        SDL_BlitSurface(op.source, op.wholesource ? nullptr : &source, screen, destp);
        break;
      }
      case Op::kText: {
        SDL_Surface *text = TTF_RenderText_Solid(op.font, op.text.c_str(), op.color);
        if (text != nullptr) {
          SDL_BlitSurface(text, nullptr, screen, destp);
          SDL_FreeSurface(text);
        }
        break;
      }
      case Op::kFill:
        SDL_FillRect(screen, destp, op.fillcolor);
        break;
    }
  }
}

Trace::Counts Trace::count(const std::vector<Op> &ops) {
  Counts c;
  for (const Op &op : ops) {
    if (op.kind == Op::kBlit) ++c.blits;
    if (op.kind == Op::kText) ++c.texts;
    if (op.kind == Op::kFill) ++c.fills;
  }
  return c;
}
