// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The player's folders of every test binary: a home of its own, so no test
// can read or write the real one.
class TestHome : public ::testing::Environment {
 public:
  TestHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vtx-home-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    home_ = tmpl;
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home_ + "/.local/state").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

 private:
  std::string home_;
};
}  // namespace

// Every test binary runs headless: SDL's dummy drivers unless the caller chose
// others (the end-to-end runs under X set their own).
int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TestHome);  // NOLINT: gtest owns it
  return RUN_ALL_TESTS();
}
