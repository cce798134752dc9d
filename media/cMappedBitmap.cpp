// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cMappedBitmap.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/cFileReader.h"
#include "platform/cVideo.h"

namespace {
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kMaskBytes = 12;
constexpr uint32_t kBitfields = 3;  // BI_BITFIELDS: the masks follow the info header
constexpr uint32_t kRedMask = 0xF800, kGreenMask = 0x07E0, kBlueMask = 0x001F;

// Builds the value from the lowest byte up, so neither the machine's byte order nor the alignment
// of `at` matters. The casts come before the shifts because a high byte of 0x80 or more would not
// fit a signed int.
uint32_t read32(const uint8_t *at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint16_t read16(const uint8_t *at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

struct sLayout {
  int w = 0, h = 0, pitch = 0;
  size_t offset = 0;
};

// The layout of a top-down 5-6-5 bitmap of `size` bytes that holds all its
// rows; false for anything else.
bool toplayout(const uint8_t *file, size_t size, sLayout &layout) {
  if (size < kFileHeaderBytes + kInfoHeaderBytes + kMaskBytes || file[0] != 'B' || file[1] != 'M')
    return false;
  const uint8_t *info = file + kFileHeaderBytes;
  const uint32_t infobytes = read32(info);
  const auto w = static_cast<int32_t>(read32(info + 4));
  const auto h = static_cast<int32_t>(read32(info + 8));
  if (infobytes != kInfoHeaderBytes || read16(info + 12) != 1 || read16(info + 14) != 16 ||
      read32(info + 16) != kBitfields || w <= 0 || w > 16384 || h >= 0 || h < -16384)
    return false;
  const uint8_t *masks = info + kInfoHeaderBytes;
  if (read32(masks) != kRedMask || read32(masks + 4) != kGreenMask ||
      read32(masks + 8) != kBlueMask)
    return false;
  layout.w = w;
  layout.h = -h;
  layout.pitch = (w * 2 + 3) & ~3;
  layout.offset = read32(file + 10);
  // Rows start on an even byte, so each pixel reads as one 16-bit value.
  return layout.offset % 2 == 0 &&
         layout.offset >= kFileHeaderBytes + kInfoHeaderBytes + kMaskBytes &&
         layout.offset <= size &&
         static_cast<size_t>(layout.pitch) * layout.h <= size - layout.offset;
}
// The mappings open, where the SIGBUS handler looks: a fixed table, as a
// handler may not allocate. A file that finds no free slot is read instead.
constexpr int kSlots = 1024;  // the game maps about 200 pictures
struct sGuard {
  std::atomic<uintptr_t> from{0}, to{0};
  std::atomic<int> cut{0};
};
sGuard g_guards[kSlots];
struct sigaction g_previous {};
uintptr_t g_pagesize = 4096;

extern "C" void onbus(int sig, siginfo_t *info, void *context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (sGuard &guard : g_guards) {
    const uintptr_t from = guard.from.load(std::memory_order_acquire);
    if (from == 0 || at < from || at >= guard.to.load(std::memory_order_acquire)) continue;
    // A zero page of its own in place of the one the file lost; the read
    // that faulted runs again and finds black.
    void *page = reinterpret_cast<void *>(at & ~(g_pagesize - 1));
    if (mmap(page, g_pagesize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
             0) == MAP_FAILED)
      break;
    guard.cut.store(1, std::memory_order_release);
    return;
  }
  // Not a picture's: whoever handled it before, else the fault ends the program as always.
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(sig, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
  } else {
    signal(sig, SIG_DFL);
  }
}

// Puts the handler in place, again where somebody replaced it since (SDL
// puts back what it found when it quits, without its flags).
void guardbus() {
  struct sigaction now {};
  sigaction(SIGBUS, nullptr, &now);
  if ((now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == onbus) return;
  g_pagesize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction bus {};
  bus.sa_sigaction = onbus;
  sigemptyset(&bus.sa_mask);
  bus.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(SIGBUS, &bus, &g_previous);
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction == onbus) g_previous = now;
}

int guard(const void *base, size_t length) {
  for (int slot = 0; slot < kSlots; slot++) {
    sGuard &g = g_guards[slot];
    uintptr_t free = 0;
    if (g.from.load(std::memory_order_acquire) != 0) continue;
    g.cut.store(0, std::memory_order_relaxed);
    g.to.store(reinterpret_cast<uintptr_t>(base) + length, std::memory_order_release);
    if (g.from.compare_exchange_strong(free, reinterpret_cast<uintptr_t>(base))) return slot;
  }
  return -1;
}
}  // namespace

cMappedBitmap::~cMappedBitmap() { close(); }

cMappedBitmap::cMappedBitmap(cMappedBitmap &&other) noexcept
    : picture(std::exchange(other.picture, nullptr)),
      base(std::exchange(other.base, nullptr)),
      length(std::exchange(other.length, 0)),
      slot(std::exchange(other.slot, -1)),
      source(std::move(other.source)),
      reported(std::exchange(other.reported, false)) {}

cMappedBitmap &cMappedBitmap::operator=(cMappedBitmap &&other) noexcept {
  if (this != &other) {
    close();
    picture = std::exchange(other.picture, nullptr);
    base = std::exchange(other.base, nullptr);
    length = std::exchange(other.length, 0);
    slot = std::exchange(other.slot, -1);
    source = std::move(other.source);
    reported = std::exchange(other.reported, false);
  }
  return *this;
}

SDL_Surface *cMappedBitmap::open(const std::string &path) {
  close();
  FILE *file = cFileReader::open(path, cFileReader::kBitmap);
  if (file == nullptr) return nullptr;
  struct stat st {};
  const bool sized = fstat(fileno(file), &st) == 0 && st.st_size > 0;
  // Private and writable: a stray write would change this copy only, never the file.
  void *mapped = sized ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE, fileno(file), 0)
                       : MAP_FAILED;
  std::fclose(file);
  if (mapped == MAP_FAILED) return nullptr;
  base = mapped;
  length = static_cast<size_t>(st.st_size);
  guardbus();
  slot = guard(base, length);
  source = path;
  reported = false;
  sLayout layout;
  if (toplayout(static_cast<const uint8_t *>(base), length, layout)) {
    picture =
        SDL_CreateRGBSurfaceFrom(static_cast<uint8_t *>(base) + layout.offset, layout.w, layout.h,
                                 16, layout.pitch, kRedMask, kGreenMask, kBlueMask, 0);
  }
  if (slot < 0 || picture == nullptr || !cVideo::inpictureformat(picture)) close();
  return picture;
}

void cMappedBitmap::close() {
  report();
  // The surface only points at the mapped rows (SDL_PREALLOC): freeing it leaves them.
  if (picture != nullptr) SDL_FreeSurface(picture);
  picture = nullptr;
  if (slot >= 0) g_guards[slot].from.store(0, std::memory_order_release);
  slot = -1;
  if (base != nullptr) munmap(base, length);
  base = nullptr;
  length = 0;
}

void cMappedBitmap::evict() const {
  report();
  if (base != nullptr) madvise(base, length, MADV_DONTNEED);
}

bool cMappedBitmap::damaged() const {
  return slot >= 0 && g_guards[slot].cut.load(std::memory_order_acquire) != 0;
}

void cMappedBitmap::report() const {
  if (reported || !damaged()) return;
  reported = true;
  std::printf("failed to load sprite %s\n", source.c_str());
}
