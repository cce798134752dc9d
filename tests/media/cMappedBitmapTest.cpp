// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap files mapped in place: only the generator's own layout (top-down
// 5-6-5, every row in the file) in the screen's format; anything else is left
// to SDL's reading, and a sprite shows the same picture either way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "media/cMappedBitmap.h"
#include "media/cSprite.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"
#include "tests/media/Bitmap16.h"

namespace {

class MappedBitmap : public SdlVideoTest {
 protected:
  TempTree tree;
};

const std::vector<uint16_t> kStripes = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1234, 0x0841};

TEST_F(MappedBitmap, OnlyTheGeneratorsLayoutIsMapped) {
  struct Case {
    const char *what;
    std::string bytes;
    bool mapped;
  };
  sBitmap16 odd{8, 6, kStripes};
  odd.offset = 67;
  const std::string whole = bitmap16({8, 6, kStripes});
  const Case cases[] = {
      {"top-down 5-6-5", whole, true},
      {"7 wide, rows padded", bitmap16({7, 6, kStripes}), true},
      {"bottom-up", bitmap16({8, 6, kStripes, 0xF800, 0x07E0, 0x001F, false}), false},
      {"5-5-5", bitmap16({8, 6, kStripes, 0x7C00, 0x03E0, 0x001F}), false},
      {"rows at an odd offset", bitmap16(odd), false},
      {"last row cut short", whole.substr(0, whole.size() - 2), false},
      {"header only", whole.substr(0, 60), false},
      {"no bitmap", "BM and then some text, no bitmap at all, long enough for a header...", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    tree.write("pic.bmp", c.bytes);
    cMappedBitmap bitmap;
    SDL_Surface *picture = bitmap.open(tree.path("pic.bmp"));
    EXPECT_EQ(picture != nullptr, c.mapped);
    if (picture == nullptr) continue;
    EXPECT_EQ(picture->h, 6);
    // The rows from the top, padding skipped.
    for (int y = 0; y < 6; ++y) {
      const auto *row = reinterpret_cast<const Uint16 *>(
          static_cast<const Uint8 *>(picture->pixels) + y * picture->pitch);
      EXPECT_EQ(row[0], kStripes[y]) << "row " << y;
      EXPECT_EQ(row[picture->w - 1], kStripes[y]) << "row " << y;
    }
  }
  EXPECT_EQ(cMappedBitmap().open(tree.path("missing.bmp")), nullptr);
}

// Resident kilobytes of the mapping that holds `at`, from /proc/self/smaps.
long residentkb(const void *at) {
  std::ifstream smaps("/proc/self/smaps");
  const auto address = reinterpret_cast<uintptr_t>(at);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= address && address < to;
    } else if (inside && line.compare(0, 4, "Rss:") == 0) {
      return std::atol(line.c_str() + 4);
    }
  }
  return -1;
}

// A drawn picture's pages are the process's until evicted; drawing it again
// brings back the same picture.
TEST_F(MappedBitmap, EvictedPicturesGiveTheirPagesBack) {
  tree.write("big.bmp", bitmap16({256, 256, kStripes}));  // 128 KiB of rows
  cMappedBitmap bitmap;
  SDL_Surface *picture = bitmap.open(tree.path("big.bmp"));
  ASSERT_NE(picture, nullptr);
  const auto sum = [picture] {
    long total = 0;
    for (int y = 0; y < picture->h; ++y) {
      const auto *row = reinterpret_cast<const Uint16 *>(
          static_cast<const Uint8 *>(picture->pixels) + y * picture->pitch);
      for (int x = 0; x < picture->w; ++x) total += row[x];
    }
    return total;
  };
  const long drawn = sum();
  EXPECT_GE(residentkb(picture->pixels), 128);
  bitmap.evict();
  EXPECT_EQ(residentkb(picture->pixels), 0);
  EXPECT_EQ(sum(), drawn);
  EXPECT_GE(residentkb(picture->pixels), 128);
}

// Mapped or read, a sprite draws the file's rows where they belong and says
// so in one line; an evicted picture draws the same again.
TEST_F(MappedBitmap, SpritesShowTheSamePictureMappedOrRead) {
  tree.write("down.bmp", bitmap16({8, 6, kStripes}));
  tree.write("up.bmp", bitmap16({8, 6, kStripes, 0xF800, 0x07E0, 0x001F, false}));
  tree.write("cut.bmp", bitmap16({8, 6, kStripes}).substr(0, 100));
  for (const char *file : {"down.bmp", "up.bmp"}) {
    SCOPED_TRACE(file);
    cSprite sprite;
    bool ok = false;
    EXPECT_EQ(stdoutOf([&] { ok = sprite.loadBMP(tree.path(file)); }),
              "loaded sprite " + tree.path(file) + "\n");
    ASSERT_TRUE(ok);
    for (int pass = 0; pass < 2; ++pass) {
      video.clear();
      sprite.render(video.screen(), 20, 30);
      for (int y = 0; y < 6; ++y) {
        SDL_Color want{};
        SDL_GetRGB(kStripes[y], video.screen()->format, &want.r, &want.g, &want.b);
        EXPECT_EQ(video.pixel(20, 30 + y), want) << "row " << y << ", pass " << pass;
        EXPECT_EQ(video.pixel(27, 30 + y), want) << "row " << y << ", pass " << pass;
      }
      EXPECT_EQ(video.pixel(28, 30), video.mapped(0, 0, 0));
      sprite.evict();
    }
    cSprite moved = std::move(sprite);
    EXPECT_EQ(moved.getwidth(), 8);
  }
  cSprite cut;
  bool ok = true;
  EXPECT_EQ(stdoutOf([&] { ok = cut.loadBMP(tree.path("cut.bmp")); }),
            "failed to load sprite " + tree.path("cut.bmp") + "\n");
  EXPECT_FALSE(ok);
}

}  // namespace

namespace {
long sumrows(const SDL_Surface *picture) {
  long total = 0;
  for (int y = 0; y < picture->h; ++y) {
    const auto *row = reinterpret_cast<const Uint16 *>(static_cast<const Uint8 *>(picture->pixels) +
                                                       y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) total += row[x];
  }
  return total;
}
}  // namespace

// A file cut short under a mapped picture (rewritten in place, truncated):
// the rows it lost read as black, and the picture says once that it failed.
TEST_F(MappedBitmap, FileCutShortUnderThePictureReadsBlackAndSaysSo) {
  tree.write("big.bmp", bitmap16({256, 256, {0xFFFF}}));  // 128 KiB of white rows
  const std::string path = tree.path("big.bmp");
  cMappedBitmap bitmap;
  SDL_Surface *picture = bitmap.open(path);
  ASSERT_NE(picture, nullptr);
  const long white = sumrows(picture);
  bitmap.evict();
  ASSERT_EQ(truncate(path.c_str(), 8192), 0);
  const long cut = sumrows(picture);
  EXPECT_GT(cut, 0);  // the first page's rows are still there
  EXPECT_LT(cut, white / 10);
  EXPECT_TRUE(bitmap.damaged());
  EXPECT_EQ(stdoutOf([&] { bitmap.evict(); }), "failed to load sprite " + path + "\n");
  EXPECT_EQ(sumrows(picture), cut);  // evicted, read again: the same
  EXPECT_EQ(stdoutOf([&] { bitmap.close(); }), "");
  // Whole again, a picture opened anew is intact.
  tree.write("big.bmp", bitmap16({256, 256, {0xFFFF}}));
  ASSERT_NE(bitmap.open(path), nullptr);
  EXPECT_EQ(sumrows(bitmap.surface()), white);
  EXPECT_FALSE(bitmap.damaged());
}

// The signal a fault outside the pictures ends the program with: the previous
// handler's. Under AddressSanitizer that is the sanitizer's, which reports the
// fault and aborts (the sanitizer build sets abort_on_error).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kForeignFaultSignal = SIGABRT;
#else
constexpr int kForeignFaultSignal = SIGBUS;
#endif

// A fault in a mapping that is not a picture's still ends the program.
TEST_F(MappedBitmap, OtherMappingsCutShortStillFault) {
  tree.write("pic.bmp", bitmap16({8, 6, kStripes}));
  cMappedBitmap bitmap;
  ASSERT_NE(bitmap.open(tree.path("pic.bmp")), nullptr);  // the handler is in place
  tree.write("other", std::string(65536, 'x'));
  EXPECT_EXIT(
      {
        const int fd = ::open(tree.path("other").c_str(), O_RDONLY);
        const auto *bytes =
            static_cast<const volatile char *>(mmap(nullptr, 65536, PROT_READ, MAP_PRIVATE, fd, 0));
        if (ftruncate(::open(tree.path("other").c_str(), O_WRONLY), 0) != 0) std::exit(2);
        std::exit(bytes[40000]);
      },
      ::testing::KilledBySignal(kForeignFaultSignal), "");
}
