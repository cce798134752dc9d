// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/cFileReader.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/TempTree.h"

namespace {

struct Hostile {
  const char *what;
  // Gets the tree, the full path to occupy and the cap of the kind under test; only the maker of
  // the oversized file needs the tree and the cap.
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
       // truncate() works on an existing file, so an empty one is written first.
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
      // A new tree for each pair, since mkfifo, symlink and mkdir fail when the name is already
      // taken.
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

// Runs `f` with no file descriptor left to open.
template <typename F>
void withoutdescriptors(F &&f) {
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int next = dup(0);  // the lowest free descriptor
  ASSERT_GE(next, 0);
  close(next);
  struct rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(next);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  f();
  setrlimit(RLIMIT_NOFILE, &saved);
}

struct OpenFailure {
  const char *what;
  const char *name;  // of the file opened, under the tree
  // Makes the trouble at `p` and opens it with `open`.
  std::function<void(const TempTree &, const std::string &p, const std::function<void()> &open)>
      run;
  bool absent;        // an ordinary missing file: the reader's own message is enough
  const char *cause;  // named in the line otherwise
  bool asroot;        // root's permissions would let it through
};

const OpenFailure kOpenFailures[] = {
    {"missing", "victim", [](auto &, auto &, auto &open) { open(); }, true, nullptr, true},
    {"folder on the way is a file", "victim/config.cfg",
     [](auto &t, auto &, auto &open) {
       t.write("victim", "");
       open();
     },
     true, nullptr, true},
    {"no descriptor left", "victim",
     [](auto &t, auto &, auto &open) {
       t.write("victim", "SCREEN=0\n");
       withoutdescriptors(open);
     },
     false, "Too many open files", true},
    {"symlink loop", "victim",
     [](auto &, auto &p, auto &open) {
       symlink(p.c_str(), p.c_str());
       open();
     },
     false, "Too many levels of symbolic links", true},
    {"no permission", "victim",
     [](auto &t, auto &p, auto &open) {
       t.write("victim", "SCREEN=0\n");
       chmod(p.c_str(), 0);
       open();
     },
     false, "Permission denied", false},
};

TEST(FileReader, AFileThereButNotOpenableNamesTheCauseOnce) {
  for (const OpenFailure &c : kOpenFailures) {
    SCOPED_TRACE(c.what);
    if (!c.asroot && geteuid() == 0) continue;  // root opens it anyway
    TempTree tree;
    const std::string path = tree.path(c.name);
    std::string text;
    bool read = true;
    const std::string out = stdoutOf([&] {
      c.run(tree, path, [&] { read = cFileReader::readall(path, cFileReader::kConfig, text); });
    });
    EXPECT_FALSE(read);
    EXPECT_EQ(cFileReader::lastcausenamed(), !c.absent);
    EXPECT_EQ(out, c.absent ? std::string()
                            : "config file: " + path + " cannot be opened: " + c.cause + "\n");
  }
  // Each kind names itself; a refused hostile file that did open says nothing here.
  TempTree tree;
  const std::string loop = tree.path("loop");
  symlink(loop.c_str(), loop.c_str());
  EXPECT_EQ(stdoutOf([&] { EXPECT_EQ(cFileReader::openrw(loop, cFileReader::kFont), nullptr); }),
            "font: " + loop + " cannot be opened: Too many levels of symbolic links\n");
  mkdir(tree.path("folder").c_str(), 0755);
  EXPECT_EQ(stdoutOf([&] {
              EXPECT_EQ(cFileReader::open(tree.path("folder"), cFileReader::kBitmap), nullptr);
            }),
            "");
  EXPECT_FALSE(cFileReader::lastcausenamed());
}
}  // namespace
