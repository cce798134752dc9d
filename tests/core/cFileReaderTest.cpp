// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/cFileReader.h"
#include "tests/harness/TempTree.h"

namespace {

struct Hostile {
  const char *what;
  std::function<void(const TempTree &, const std::string &, long)> make;
};

// What a hostile local user can put where a file of the game belongs. Each
// must count as unreadable at once: no hang, no endless read.
const Hostile kHostile[] = {
    {"FIFO", [](const TempTree &, const std::string &p, long) { mkfifo(p.c_str(), 0644); }},
    {"link to /dev/zero",
     [](const TempTree &, const std::string &p, long) { symlink("/dev/zero", p.c_str()); }},
    {"folder", [](const TempTree &, const std::string &p, long) { mkdir(p.c_str(), 0755); }},
    {"one byte over the cap",
     [](const TempTree &t, const std::string &p, long cap) {
       t.write("victim", "");
       truncate(p.c_str(), cap + 1);  // sparse: no disk used
     }},
};

const cFileReader::Kind kKinds[] = {
    cFileReader::kConfig, cFileReader::kScores, cFileReader::kCredits, cFileReader::kAnim,
    cFileReader::kStage,  cFileReader::kBitmap, cFileReader::kSound,   cFileReader::kMusic,
    cFileReader::kFont,   cFileReader::kReplay,
};
static_assert(sizeof kKinds / sizeof *kKinds == cFileReader::kKinds, "every kind is tried");

TEST(FileReader, HostileFilesAreUnreadableForEveryKind) {
  for (const cFileReader::Kind kind : kKinds) {
    for (const Hostile &h : kHostile) {
      SCOPED_TRACE(std::string(h.what) + ", kind " + std::to_string(kind));
      TempTree tree;
      const std::string path = tree.path("victim");
      h.make(tree, path, cFileReader::cap(kind));
      EXPECT_EQ(cFileReader::open(path, kind), nullptr);
      EXPECT_EQ(cFileReader::openrw(path, kind), nullptr);
      std::string text = "untouched";
      EXPECT_FALSE(cFileReader::readall(path, kind, text));
    }
  }
}

TEST(FileReader, CapsHoldTheTextKindsSmallAndTheMediaAboveTheShippedFiles) {
  for (const cFileReader::Kind kind :
       {cFileReader::kConfig, cFileReader::kScores, cFileReader::kCredits, cFileReader::kAnim,
        cFileReader::kStage}) {
    EXPECT_EQ(cFileReader::cap(kind), 1024 * 1024);
  }
  // The largest shipped files: a 640 x 480 menu bitmap and a music track under 1 MiB.
  for (const cFileReader::Kind kind :
       {cFileReader::kBitmap, cFileReader::kSound, cFileReader::kMusic, cFileReader::kFont}) {
    EXPECT_GE(cFileReader::cap(kind), 16L * 1024 * 1024);
  }
}

TEST(FileReader, RegularFileUpToTheCapReadsWhole) {
  TempTree tree;
  const std::string path = tree.path("cfg");
  const std::string atcap(static_cast<size_t>(cFileReader::cap(cFileReader::kConfig)), 'x');
  tree.write("cfg", atcap);
  std::string text;
  ASSERT_TRUE(cFileReader::readall(path, cFileReader::kConfig, text));
  EXPECT_EQ(text, atcap);

  // The stream is back in blocking mode, and SDL's stream reads the same file.
  tree.write("cfg", "SCREEN=0\n");
  FILE *file = cFileReader::open(path, cFileReader::kConfig);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0);
  fclose(file);
  SDL_RWops *rw = cFileReader::openrw(path, cFileReader::kConfig);
  ASSERT_NE(rw, nullptr);
  char head[6] = {};
  EXPECT_EQ(SDL_RWread(rw, head, 1, 6), 6);
  EXPECT_EQ(std::string(head, 6), "SCREEN");
  SDL_RWclose(rw);
}
}  // namespace
