// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/InstalledGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/XSession.h"

namespace {
// Builds a private folder tree for one test from a staged install, then runs the game there as a
// child process and reads back what it leaves behind. The constructor must succeed, which an empty
// problem_ shows, before start() has usable paths. After start(), running() does the upkeep: it
// empties the output pipe, reaps the child and records its status, and wait() merely repeats it
// until the child ends or time runs out. The file readers take whatever is on disk at that moment,
// so results are complete only once the game has ended.
constexpr int kWaitStepMs = 50;

std::string env(const char *name) {
  const char *v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool exists(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}
}  // namespace

InstalledGame::InstalledGame(const std::string &name) {
  const std::string stage = env("E2E_STAGE");
  const std::string prefix = env("E2E_PREFIX");
  const std::string base = env("E2E_WORK");
  const std::string bindir = env("E2E_BINDIR");
  const std::string datadir = env("E2E_DATADIR");
  if (stage.empty() || prefix.empty() || base.empty() || bindir.empty() || datadir.empty()) {
    problem_ =
        "E2E_STAGE, E2E_PREFIX, E2E_WORK, E2E_BINDIR and E2E_DATADIR must be set (CTest sets them)";
    return;
  }
  // Stage and prefix are joined without a slash, so the prefix brings its own: "/tmp/s", "/usr"
  // and "bin" give /tmp/s/usr/bin/vantorix. start() changes folder before it executes this path,
  // so the stage has to be absolute.
  binary_ = stage + prefix + "/" + bindir + "/vantorix";
  const std::string staged = stage + prefix + "/" + datadir;
  if (!exists(binary_) || !exists(staged + "/config.cfg")) {
    problem_ = "no staged install at " + stage + prefix + " (run the e2e_stage test first)";
    return;
  }
  // The steps below depend on their order. data_ is left out of the mkdir because cp -al into an
  // existing folder would nest the copy one level deeper. The linked hscore.dat goes before the
  // real copy, as cp refuses to copy a file onto itself. Hard links also need the stage and the
  // work folder on one file system.
  const std::string top = base + "/" + name;
  data_ = top + "/data";
  work_ = top + "/work";
  home_ = top + "/home";
  // Hard links keep the copy cheap; the high score file is a file of its own.
  if (!run({"rm", "-rf", top}, {}, nullptr) ||
      !run({"mkdir", "-p", top, work_, home_}, {}, nullptr) ||
      !run({"cp", "-al", staged, data_}, {}, nullptr) ||
      !run({"rm", "-f", data_ + "/hscore.dat"}, {}, nullptr) ||
      !run({"cp", staged + "/hscore.dat", data_ + "/hscore.dat"}, {}, nullptr)) {
    problem_ = "cannot copy the staged data to " + data_;
  }
}

InstalledGame::~InstalledGame() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outpipe_ >= 0) close(outpipe_);
}

void InstalledGame::write(const std::string &relative, const std::string &text) const {
  const std::string path = data(relative);
  std::remove(path.c_str());  // never through a hard link into the staged tree
  std::ofstream(path, std::ios::binary) << text;
}

namespace {
// A missing or unreadable file gives an empty string, the same as an empty file.
std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::string InstalledGame::read(const std::string &relative) const { return slurp(data(relative)); }

std::string InstalledGame::scores() const {
  return slurp(home_ + "/.local/share/vantorix/hscore.dat");
}

std::string InstalledGame::playerconfig() const {
  return slurp(home_ + "/.config/vantorix/config.cfg");
}

std::vector<std::string> InstalledGame::replays() const {
  std::vector<std::string> names;
  // With an error code the iterator of a missing folder is simply at its end, so no replays folder
  // means an empty list instead of an exception. The order of the names is unspecified.
  std::error_code error;
  for (const auto &entry :
       std::filesystem::directory_iterator(home_ + "/.local/share/vantorix/replays", error))
    names.push_back(entry.path().filename());
  return names;
}

// Runs one game at a time, since pid_ and outpipe_ are overwritten. True means only that the fork
// worked: a failed chdir or exec shows up later as exit status 127, a failed setrlimit as 126.
bool InstalledGame::start(const std::string &display) {
  int pipefd[2] = {-1, -1};
  if (fsizelimit_ >= 0 && pipe(pipefd) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(work_.c_str()) != 0) _exit(127);
    const int out =
        fsizelimit_ >= 0 ? pipefd[1] : open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Relative names, so these land in work_ thanks to the chdir above.
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (fsizelimit_ >= 0) {
      close(pipefd[0]);
      close(pipefd[1]);
      const rlimit limit{static_cast<rlim_t>(fsizelimit_), static_cast<rlim_t>(fsizelimit_)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    if (display.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", display.c_str(), 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card here; the mixer still runs
    setenv("VANTORIX_DATADIR", (data_ + "/").c_str(), 1);
    // The XDG defaults below HOME, as on a player's machine.
    setenv("HOME", home_.c_str(), 1);
    // Values inherited from the tester's session would send the files away from home_, where
    // scores(), playerconfig() and replays() look.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_STATE_HOME");
    execl(binary_.c_str(), binary_.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  if (fsizelimit_ >= 0) {
    // The parent has to drop its write end, or drain() would never see end of file after the game
    // exits.
    close(pipefd[1]);
    outpipe_ = pipefd[0];
    fcntl(outpipe_, F_SETFL, O_NONBLOCK);
  }
  return pid_ > 0;
}

void InstalledGame::sendsignal(int sig) const {
  if (pid_ > 0) kill(pid_, sig);
}

void InstalledGame::drain() {
  if (outpipe_ < 0) return;
  char buffer[4096];
  ssize_t n;
  // The read end is non-blocking, so an empty pipe ends the loop with -1 and stays open for the
  // next call; only 0 means that no writer is left.
  while ((n = ::read(outpipe_, buffer, sizeof buffer)) > 0)
    piped_.append(buffer, static_cast<size_t>(n));
  if (n == 0) {  // the game closed it
    close(outpipe_);
    outpipe_ = -1;
  }
}

std::string InstalledGame::mapped(const std::string &part) const {
  if (pid_ <= 0) return "";
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // The path is the first slash in a maps line. Searching from there keeps `part` from matching
    // the address or permission columns, though it may match a folder name.
    const size_t path = line.find('/');
    if (path != std::string::npos && line.find(part, path) != std::string::npos)
      return line.substr(path);
  }
  return "";
}

bool InstalledGame::running() {
  // Emptying the pipe on each poll keeps a talkative game from blocking on a full one, which would
  // make wait() time out.
  drain();
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  // Death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
  if (r == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Forgetting the reaped child keeps sendsignal() and the destructor from hitting a process that
  // has since been given the same number.
  pid_ = -1;
  return false;
}

int InstalledGame::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (running()) {
    if (std::chrono::steady_clock::now() >= end) return -1;
    sleepms(kWaitStepMs);
  }
  return status_;
}

std::string InstalledGame::output() {
  if (fsizelimit_ < 0) return log("stdout.txt");
  // Picks up what the game wrote between the last drain in running() and its exit.
  drain();
  return piped_;
}

std::string InstalledGame::log(const std::string &name) const {
  std::ifstream in(work_ + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int configkey(const std::string &configtext, const std::string &key, int fallback) {
  std::istringstream in(configtext);
  std::string line;
  while (std::getline(in, line)) {
    // The prefix includes the equals sign, so "sound" does not match "sound2=1". The first
    // matching line wins, and a value that is not a number gives 0, not the fallback.
    if (line.rfind(key + "=", 0) == 0) return std::atoi(line.c_str() + key.size() + 1);
  }
  return fallback;
}

std::string xkeyname(int sdlkey) {
  struct Name {
    int sdl;
    const char *x;
  };
  // The keys a config.cfg is likely to give; letters and digits are their own names.
  static const Name kNames[] = {
      {273, "Up"},      {274, "Down"},      {275, "Right"},     {276, "Left"},  {303, "Shift_R"},
      {304, "Shift_L"}, {305, "Control_R"}, {306, "Control_L"}, {307, "Alt_R"}, {308, "Alt_L"},
      {32, "space"},    {13, "Return"},     {9, "Tab"},
  };
  if ((sdlkey >= 'a' && sdlkey <= 'z') || (sdlkey >= '0' && sdlkey <= '9')) {
    return std::string(1, static_cast<char>(sdlkey));
  }
  for (const Name &n : kNames) {
    if (n.sdl == sdlkey) return n.x;
  }
  return "";
}
