// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/frontend/FrontendProbe.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>

#include "media/cFont.h"
#include "media/cSound.h"
#include "tests/harness/StartupTree.h"
#include "tests/harness/TempTree.h"

namespace {
// Fakes fonts and sound at the library calls, so tests can read what was drawn and played.
// Rendering a text returns a one-pixel surface and notes its string and colour; blitting that
// surface adds the position and moves the note to the recorded texts. A played chunk is recorded
// as the sample that startMedia matched to its address, so startMedia must run before samples mean
// anything. The records are globals that last across tests until cleared.
std::vector<Probe::Text> g_texts;
std::vector<Sample> g_samples;
std::map<const Mix_Chunk *, Sample> g_sampleIndex;
bool g_calibrating = false;
std::vector<const Mix_Chunk *> g_calibration;
// Text surfaces handed out and not blitted yet, with their pending record.
std::map<const SDL_Surface *, Probe::Text> g_pending;
// Only its address is used, as a non-null font handle.
int g_fakeFont;

}  // namespace

extern "C" {
int __real_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect);

TTF_Font *__wrap_TTF_OpenFontRW(SDL_RWops *src, int freesrc, int) {
  if (freesrc != 0) SDL_RWclose(src);
  return reinterpret_cast<TTF_Font *>(&g_fakeFont);
}
void __wrap_TTF_CloseFont(TTF_Font *) {}

// The stand-in font is Probe::kCharWidth pixels a character.
int __wrap_TTF_SizeText(TTF_Font *, const char *text, int *w, int *h) {
  if (w != nullptr) *w = Probe::kCharWidth * static_cast<int>(std::strlen(text));
  if (h != nullptr) *h = Probe::kCharHeight;
  return 0;
}

// Every glyph of the stand-in font loads and has an outline, as the font's
// check of itself expects.
int __wrap_TTF_GlyphMetrics(TTF_Font *, Uint16, int *minx, int *maxx, int *miny, int *maxy,
                            int *advance) {
  if (minx != nullptr) *minx = 0;
  if (maxx != nullptr) *maxx = Probe::kCharWidth;
  if (miny != nullptr) *miny = 0;
  if (maxy != nullptr) *maxy = Probe::kCharHeight;
  if (advance != nullptr) *advance = Probe::kCharWidth;
  return 0;
}

SDL_Surface *__wrap_TTF_RenderText_Solid(TTF_Font *, const char *text, SDL_Color fg) {
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0);
  if (s == nullptr) return s;
  SDL_FillRect(s, nullptr, 1);  // some ink, as a real text has
  // Keyed by address: a surface freed without being blitted leaves its record behind, and a new
  // one at the same address overwrites it.
  g_pending[s] = Probe::Text{text, fg.r, fg.g, fg.b, 0, 0};
  return s;
}

int __wrap_SDL_UpperBlit(SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect) {
  auto it = g_pending.find(src);
  if (it != g_pending.end()) {
    Probe::Text t = it->second;
    t.x = dstrect != nullptr ? dstrect->x : 0;
    t.y = dstrect != nullptr ? dstrect->y : 0;
    g_texts.push_back(t);
    // One rendering counts once; a later surface reusing this address must not match the old
    // record.
    g_pending.erase(it);
  }
  // Runs after the position is copied, because SDL writes the clipped rectangle back into dstrect:
  // an x of -1 would otherwise be recorded as 0.
  return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_Mix_PlayChannelTimed(int, Mix_Chunk *chunk, int, int) {
  if (g_calibrating) {
    g_calibration.push_back(chunk);
    return 0;
  }
  auto it = g_sampleIndex.find(chunk);
  // A chunk that calibration never saw is recorded as Sample::kCount.
  g_samples.push_back(it != g_sampleIndex.end() ? it->second : Sample::kCount);
  return 0;
}
}

namespace Probe {
const std::vector<Text> &texts() { return g_texts; }
void clearTexts() { g_texts.clear(); }
// The pointer leads into g_texts, so the next recorded text or clearTexts may invalidate it.
const Text *findText(const std::string &text) {
  for (const Text &t : g_texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}

const std::vector<Sample> &samples() { return g_samples; }
void clearSamples() { g_samples.clear(); }

bool startMedia(const TempTree &tree) {
  tree.write("arial.ttf", "not read: the font is faked at the library boundary");
  if (!cFont::initttf() || !cFont::getInstance()->load(tree.path("arial.ttf"), 14)) return false;
  cSound *sound = cSound::getInstance();
  if (!sound->init()) return false;
  for (Sample s : allkinds<Sample>()) {
    tree.write(kSampleFiles[s], wavBytes(64 + 16 * number(s)));
    if (!sound->loadwav(s, tree.path(kSampleFiles[s]))) return false;
  }
  g_calibrating = true;
  g_calibration.clear();
  // Plays each sample once in order, so the chunk at position i belongs to sample number i. These
  // plays do not reach g_samples.
  for (Sample s : allkinds<Sample>()) sound->playwav(s);
  g_calibrating = false;
  // A sample that played no chunk, or two, would shift the positions after it.
  if (g_calibration.size() != static_cast<size_t>(cSound::kNumSamples)) return false;
  g_sampleIndex.clear();
  for (Sample s : allkinds<Sample>()) g_sampleIndex[g_calibration[number(s)]] = s;
  // Two samples sharing one chunk would leave fewer keys than samples.
  return g_sampleIndex.size() == static_cast<size_t>(cSound::kNumSamples);
}
}  // namespace Probe
