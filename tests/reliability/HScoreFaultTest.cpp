// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// hscore.dat under faults: the save killed at random moments, saves onto a
// full or size-limited file system, and saves into a folder a group shares. The file on disk must
// always read as the old or the new tables, never empty or cut short.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "frontend/cHScore.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/TempTree.h"

namespace fs = std::filesystem;

namespace {
constexpr int kKills = 1000;
constexpr int kLongestWaitUs = 3000;  // a save with its fsync takes about this long

std::string oldtables() {
  std::string out;
  for (int i = 0; i < 30; ++i) {
    out += "old" + std::to_string(i) + " " + std::to_string(5000 - i) + " 50 " +
           std::to_string(i % 7) + "\n";
  }
  return out;
}

// Loads the old tables from `tree` and enters a result: what a save writes next.
std::string newtables(const TempTree &tree) {
  tree.write(TempTree::kPlayerScores, oldtables());
  cHScore::delInstance();
  cHScore *tables = cHScore::getInstance();
  stdoutOf([&] {
    tables->load();
    tables->checkfornewentry(999999, 77, 12, 1);
    tables->save();
  });
  std::string text = tree.read(TempTree::kPlayerScores);
  tree.write(TempTree::kPlayerScores, oldtables());
  return text;
}

class HScoreFaults : public ::testing::Test {
 protected:
  void SetUp() override { tree.use_as_datadir(); }
  void TearDown() override { cHScore::delInstance(); }
  TempTree tree;
};

TEST_F(HScoreFaults, KilledSavesLeaveTheOldOrTheNewTables) {
  const std::string before = oldtables(), after = newtables(tree);
  ASSERT_NE(before, after);
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> wait(0, kLongestWaitUs);
  int sawold = 0, sawnew = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    tree.write(TempTree::kPlayerScores, before);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(3);
      for (;;) cHScore::getInstance()->save();
    }
    usleep(static_cast<useconds_t>(wait(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    const std::string disk = tree.read(TempTree::kPlayerScores);
    ASSERT_TRUE(disk == before || disk == after) << "kill " << kill << " left:\n" << disk;
    (disk == before ? sawold : sawnew)++;
  }
  // Both outcomes happened, so the kills did land before and after saves.
  EXPECT_GT(sawold, 0);
  EXPECT_GT(sawnew, 0);
  int strays = 0;  // temporary files of killed saves
  for (const auto &entry : fs::directory_iterator(tree.path("player/data/vantorix"))) {
    strays += entry.path().filename().string().rfind("hscore.dat.", 0) == 0 &&
              entry.path().filename() != "hscore.dat.lock";
  }
  std::printf("%d kills: old tables %d times, new %d times, %d temporary files left\n", kKills,
              sawold, sawnew, strays);
}

TEST_F(HScoreFaults, SaveBeyondTheFileSizeLimitKeepsTheOldFile) {
  const std::string before = oldtables(), after = newtables(tree);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = before.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  bool ok = true;
  const std::string out = stdoutOf([&] { ok = cHScore::getInstance()->save(); });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "failed to create hscore.dat\n");
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), before);
  EXPECT_TRUE(cHScore::getInstance()->save());
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), after);
}

// A small tmpfs of our own, in a mount namespace of this test process only.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string &dir) : dir_(dir) {
    if (unshare(CLONE_NEWNS) != 0) return;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
    mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Takes every free byte with one filler file.
  void fill() const {
    FILE *filler = std::fopen((dir_ + "/filler").c_str(), "wb");
    if (filler == nullptr) return;
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
    // Byte by byte into the last partial block.
    filler = std::fopen((dir_ + "/filler").c_str(), "ab");
    while (filler != nullptr && std::fputc('f', filler) != EOF && std::fflush(filler) == 0) {
    }
    if (filler != nullptr) std::fclose(filler);
  }
  void unfill() const { fs::remove(dir_ + "/filler"); }

 private:
  std::string dir_;
  bool mounted_ = false;
};

TEST_F(HScoreFaults, SaveOntoAFullFileSystemKeepsTheOldFile) {
  SmallFileSystem disk(tree.root());
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a tmpfs here: " << std::strerror(errno);
  const std::string before = oldtables(), after = newtables(tree);
  disk.fill();
  bool ok = true;
  const std::string out = stdoutOf([&] { ok = cHScore::getInstance()->save(); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "failed to create hscore.dat\n");
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), before);
  for (const auto &entry : fs::directory_iterator(tree.path("player/data/vantorix"))) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "hscore.dat" || name == "hscore.dat.lock") << "left behind: " << name;
  }
  disk.unfill();
  EXPECT_TRUE(cHScore::getInstance()->save());
  EXPECT_EQ(tree.read(TempTree::kPlayerScores), after);
}
}  // namespace

namespace {
constexpr uid_t kOtherPlayer = 65534;
constexpr gid_t kSharedGroup = 4242, kOwnGroup = 4343;

// Saves a new result as another player, in `kSharedGroup` only through the
// supplementary groups; the child's exit status says whether it saved.
bool saveasmember() {
  fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(3);
    const gid_t groups[] = {kSharedGroup};
    if (setgroups(1, groups) != 0 || setgid(kOwnGroup) != 0 || setuid(kOtherPlayer) != 0) _exit(4);
    cHScore::delInstance();
    cHScore *tables = cHScore::getInstance();
    tables->load();
    tables->checkfornewentry(999999, 77, 12, 1);
    _exit(tables->save() ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

// A data folder two players share through a group: each may save where the
// file's mode lets the group write, whoever made the file and its lock.
TEST_F(HScoreFaults, GroupMembersSaveIntoASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another player";
  struct Case {
    const char *what;
    mode_t scores;
    bool lockthere;  // left 0644 by the other player's game
    bool saved;
  };
  const Case cases[] = {
      {"group-writable file, the other's lock", 0664, true, true},
      {"group-writable file, no lock yet", 0664, false, true},
      {"file the group may only read", 0644, true, false},
      {"write-protected file", 0444, true, false},
  };
  const std::string folder = tree.path("player/data/vantorix");
  const std::string scores = tree.path(TempTree::kPlayerScores), lock = scores + ".lock";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    tree.write(TempTree::kPlayerScores, oldtables());
    fs::remove(lock);
    if (c.lockthere) tree.write(std::string(TempTree::kPlayerScores) + ".lock", "");
    for (const std::string &dir : {tree.root(), tree.path("player"), tree.path("player/data")})
      ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    ASSERT_EQ(chown(folder.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 02770), 0);
    ASSERT_EQ(chown(scores.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(chmod(scores.c_str(), c.scores), 0);
    if (c.lockthere) {
      ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
    }

    EXPECT_EQ(saveasmember(), c.saved);
    const std::string disk = tree.read(TempTree::kPlayerScores);
    EXPECT_EQ(disk.find("NEW ENTRY 999999 77 12") != std::string::npos, c.saved) << disk;
    struct stat st {};
    ASSERT_EQ(stat(lock.c_str(), &st), 0);
    // A lock the member made lets the group's other players lock it too.
    if (!c.lockthere) {
      EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
  }
}
