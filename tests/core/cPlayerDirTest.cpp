// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/cPlayerDir.h"
#include "tests/harness/TempTree.h"

namespace {

// Sets or clears the variable for one test, and puts it back afterwards.
class ScopedEnv {
 public:
  // The old value is copied into old_ before anything is set, since setenv or unsetenv may
  // invalidate the pointer that getenv returned.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    // A null value unsets the variable, which is a different case from setting it to an empty
    // string.
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char *name_;
  bool had_ = false;
  std::string old_;
};

// A null home or xdg means the variable is unset; an empty expected means that there is no folder
// to give.
struct FolderCase {
  const char *what;
  const char *home;
  const char *xdg;
  cPlayerDir::Kind kind;
  std::string expected;
};

TEST(PlayerDir, FoldersFollowTheXdgVariablesAndHome) {
  const FolderCase cases[] = {
      {"config default", "/home/p", nullptr, cPlayerDir::kConfig, "/home/p/.config/vantorix"},
      {"data default", "/home/p/", nullptr, cPlayerDir::kData, "/home/p/.local/share/vantorix"},
      {"state default", "/home/p", nullptr, cPlayerDir::kState, "/home/p/.local/state/vantorix"},
      {"variable wins", "/home/p", "/x/cfg/", cPlayerDir::kConfig, "/x/cfg/vantorix"},
      {"variable without home", nullptr, "/x/data", cPlayerDir::kData, "/x/data/vantorix"},
      {"relative variable ignored", "/home/p", "rel/data", cPlayerDir::kData,
       "/home/p/.local/share/vantorix"},
      {"empty variable ignored", "/home/p", "", cPlayerDir::kState,
       "/home/p/.local/state/vantorix"},
      {"no home, no variable", nullptr, nullptr, cPlayerDir::kConfig, ""},
      {"relative home", "home/p", nullptr, cPlayerDir::kData, ""},
  };
  // Indexed by cPlayerDir::Kind, so the order here must follow the values of kConfig, kData and
  // kState.
  const char *const variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};
  for (const FolderCase &c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv home("HOME", c.home);
    ScopedEnv xdg(variables[c.kind], c.xdg);
    EXPECT_EQ(cPlayerDir::folder(c.kind), c.expected);
    // Without a folder the path must be empty too, not "/f", which would point into the root
    // directory.
    EXPECT_EQ(cPlayerDir::path(c.kind, "f"), c.expected.empty() ? "" : c.expected + "/f");
  }
}

TEST(PlayerDir, MakeCreatesMissingParentsPrivately) {
  TempTree tree;
  const std::string dir = tree.path("a/b/vantorix");
  ASSERT_TRUE(cPlayerDir::make(dir));
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Only the owner may enter; the mode is checked on the last directory of the three.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(cPlayerDir::make(dir));  // already there
  tree.write("file", "");
  // A regular file stands where a parent directory is needed, so no directory can be made below
  // it.
  EXPECT_FALSE(cPlayerDir::make(tree.path("file/vantorix")));
  EXPECT_FALSE(cPlayerDir::make(""));
}
}  // namespace
