// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/cSignals.h"
#include "tests/harness/TempTree.h"

namespace {

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cSignals::install();
    cSignals::clear();
  }
  void TearDown() override {
    cSignals::clear();
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGXFSZ, SIGPIPE}) std::signal(sig, SIG_DFL);
  }
};

// SDL 1.2 takes SIGINT and SIGTERM for itself only where no handler is set;
// installed first, each quit signal stays a request of the game's own, both
// while SDL runs and after it shut down, and never becomes an SDL_QUIT.
TEST_F(SignalsTest, QuitSignalsStayTheGamesWhileSdlRuns) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    cSignals::clear();
    EXPECT_FALSE(cSignals::quitrequested());
    std::raise(sig);
    EXPECT_TRUE(cSignals::quitrequested());
    SDL_PumpEvents();
    SDL_Event event;
#if SDL_MAJOR_VERSION >= 2
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 0)
        << "SDL posted a quit";
#else
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK), 0) << "SDL posted a quit";
#endif
  }
  SDL_Quit();
  cSignals::clear();
  std::raise(SIGTERM);
  EXPECT_TRUE(cSignals::quitrequested()) << "SDL_Quit took the handler back";
}

// Under a file-size limit a write that goes past it fails with EFBIG instead
// of killing the process (in a child, which takes the limit with it).
TEST_F(SignalsTest, WritePastTheFileSizeLimitFailsInsteadOfKilling) {
  TempTree tree;
  const std::string path = tree.path("big");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) _exit(3);
    const std::string data(64, 'x');
    std::fwrite(data.data(), 1, data.size(), file);
    _exit(std::fflush(file) != 0 && errno == EFBIG ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Standard output into a pipe nobody reads any more (a closed terminal, a
// logger gone): the write fails with EPIPE and the game lives on.
TEST_F(SignalsTest, WriteToAClosedPipeFailsInsteadOfKilling) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(write(ends[1], "x", 1) < 0 && errno == EPIPE ? 0 : 4);
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
