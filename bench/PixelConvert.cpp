// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The present's pixel conversion: a whole 640 x 480 frame of 5-6-5 pixels to
// x8r8g8b8 at a scale, beside a memcpy of the converted picture (the floor
// for writing that much) and beside the byte-table conversion the window has
// used so far, all three in turn within each iteration so they share the machine.
// Also the window's whole present of a frame that changed everywhere (tile
// compare, conversion, the copy kept for the next compare) beside a memcpy of
// what it wrote.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/Clock.h"
#include "bench/Game.h"
#include "platform/cPixelConvert.h"
#include "platform/cVideo.h"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTableHalf = 256;

// Two lookups and an OR per pixel, then the row repeated: the window's way.
class TablePath {
 public:
  TablePath() : table(2 * kTableHalf) {
    for (std::uint32_t byte = 0; byte < kTableHalf; ++byte) {
      table[byte] = cPixelConvert::pixel(static_cast<std::uint16_t>(byte << 8));
      table[kTableHalf + byte] = cPixelConvert::pixel(static_cast<std::uint16_t>(byte));
    }
  }
  void convert(const std::uint16_t *src, int scale, std::uint32_t *dst) const {
    const int outw = kWidth * scale;
    for (int y = 0; y < kHeight; ++y) {
      std::uint32_t *out = dst + static_cast<std::size_t>(y) * scale * outw;
      for (int x = 0; x < kWidth; ++x) {
        const std::uint16_t v = src[y * kWidth + x];
        const std::uint32_t p = table[v >> 8] | table[kTableHalf + (v & 0xFF)];
        for (int k = 0; k < scale; ++k) out[x * scale + k] = p;
      }
      for (int k = 1; k < scale; ++k)
        std::memcpy(out + k * outw, out, static_cast<std::size_t>(outw) * sizeof(std::uint32_t));
    }
  }

 private:
  std::vector<std::uint32_t> table;
};

void BM_PresentConversion(benchmark::State &state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint16_t> frame(kWidth * kHeight);
  std::mt19937 rng(25);
  for (std::uint16_t &v : frame) v = static_cast<std::uint16_t>(rng());
  const std::size_t outpixels = static_cast<std::size_t>(kWidth) * kHeight * scale * scale;
  std::vector<std::uint32_t> window(outpixels), copy(outpixels), tabled(outpixels);
  const TablePath table;
  long long convertns = 0, memcpyns = 0, tablens = 0;
  long iterations = 0;
  for (auto _ : state) {
    long long t0 = benchclock::monotonicns();
    cPixelConvert::convert(frame.data(), kWidth * sizeof(std::uint16_t), kWidth, kHeight, scale,
                           window.data(), kWidth * scale * sizeof(std::uint32_t));
    long long t1 = benchclock::monotonicns();
    benchmark::DoNotOptimize(window.data());
    // From the table's picture, which plain stores left in the cache: the
    // conversion streams its own past it.
    std::memcpy(copy.data(), tabled.data(), outpixels * sizeof(std::uint32_t));
    long long t2 = benchclock::monotonicns();
    benchmark::DoNotOptimize(copy.data());
    table.convert(frame.data(), scale, tabled.data());
    long long t3 = benchclock::monotonicns();
    benchmark::DoNotOptimize(tabled.data());
    state.SetIterationTime(static_cast<double>(t1 - t0) / 1e9);
    convertns += t1 - t0;
    memcpyns += t2 - t1;
    tablens += t3 - t2;
    ++iterations;
  }
  if (iterations == 0 || window != tabled) {
    state.SkipWithError("the conversion does not match the table's pixels");
    return;
  }
  state.SetLabel(cPixelConvert::path());
  state.counters["memcpy_us"] = static_cast<double>(memcpyns) / iterations / 1e3;
  state.counters["table_us"] = static_cast<double>(tablens) / iterations / 1e3;
  state.counters["x_memcpy"] = static_cast<double>(convertns) / static_cast<double>(memcpyns);
  state.counters["table_x_memcpy"] = static_cast<double>(tablens) / static_cast<double>(memcpyns);
}
// Two random frames in turn, so that every tile differs from the one shown
// before; the window is a plain x8r8g8b8 surface, as a 24-bit X display gives.
void wholeframepresent(benchmark::State &state, int scale) {
  // SDL's video, which the present's calls need, as the game started it.
  if (!game::start()) {
    state.SkipWithError("the game did not start: see stderr");
    return;
  }
  SDL_Surface *window = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth * scale, kHeight * scale, 32,
                                             0xFF0000, 0x00FF00, 0x0000FF, 0);
  cVideo video;
  if (window == nullptr || !video.attach(window, scale, 0, 0)) {
    state.SkipWithError("no window surface to present into");
    if (window != nullptr) SDL_FreeSurface(window);
    return;
  }
  SDL_Surface *frame = video.frame();
  std::vector<std::uint16_t> frames[2];
  std::mt19937 rng(23);
  for (auto &f : frames) {
    f.resize(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::uint16_t &v : f) v = static_cast<std::uint16_t>(rng());
  }
  // The floor: as many bytes copied between two buffers of their own, which
  // stay in the cache as the window's pixels (streamed past it) do not.
  const std::size_t outbytes = static_cast<std::size_t>(window->pitch) * window->h;
  std::vector<unsigned char> source(outbytes, 0x5A), copy(outbytes);
  long long presentns = 0, memcpyns = 0;
  long iterations = 0;
  for (auto _ : state) {
    const std::vector<std::uint16_t> &next = frames[iterations % 2];
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(static_cast<unsigned char *>(frame->pixels) + y * frame->pitch,
                  next.data() + static_cast<std::size_t>(y) * kWidth,
                  kWidth * sizeof(std::uint16_t));
    }
    const long long t0 = benchclock::monotonicns();
    video.present();
    const long long t1 = benchclock::monotonicns();
    benchmark::DoNotOptimize(window->pixels);
    std::memcpy(copy.data(), source.data(), outbytes);
    const long long t2 = benchclock::monotonicns();
    benchmark::DoNotOptimize(copy.data());
    state.SetIterationTime(static_cast<double>(t1 - t0) / 1e9);
    presentns += t1 - t0;
    memcpyns += t2 - t1;
    ++iterations;
  }
  SDL_FreeSurface(window);
  if (iterations == 0) return;
  state.counters["memcpy_us"] = static_cast<double>(memcpyns) / iterations / 1e3;
  state.counters["x_memcpy"] = static_cast<double>(presentns) / static_cast<double>(memcpyns);
}
// One name a scale, so that the summary can tell the two apart.
void BM_WholeFramePresent1(benchmark::State &state) { wholeframepresent(state, 1); }
void BM_WholeFramePresent2(benchmark::State &state) { wholeframepresent(state, 2); }
}  // namespace

BENCHMARK(BM_WholeFramePresent1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFramePresent2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentConversion)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
