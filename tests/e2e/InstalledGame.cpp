#include "tests/e2e/InstalledGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/XSession.h"

namespace {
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
  if (stage.empty() || prefix.empty() || base.empty()) {
    problem_ = "E2E_STAGE, E2E_PREFIX and E2E_WORK must be set (CTest sets them)";
    return;
  }
  binary_ = stage + prefix + "/bin/vantorix";
  const std::string staged = stage + prefix + "/games/vantorix";
  if (!exists(binary_) || !exists(staged + "/config.cfg")) {
    problem_ = "no staged install at " + stage + prefix + " (run the e2e_stage test first)";
    return;
  }
  const std::string top = base + "/" + name;
  data_ = top + "/data";
  work_ = top + "/work";
  // Hard links keep the copy cheap; the high score file is a file of its own.
  if (!run({"rm", "-rf", top}, {}, nullptr) || !run({"mkdir", "-p", top, work_}, {}, nullptr) ||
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
}

void InstalledGame::write(const std::string &relative, const std::string &text) const {
  const std::string path = data(relative);
  std::remove(path.c_str());  // never through a hard link into the staged tree
  std::ofstream(path, std::ios::binary) << text;
}

std::string InstalledGame::read(const std::string &relative) const {
  std::ifstream in(data(relative), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool InstalledGame::start(const std::string &display) {
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(work_.c_str()) != 0) _exit(127);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card here; the mixer still runs
    setenv("VANTORIX_DATADIR", (data_ + "/").c_str(), 1);
    execl(binary_.c_str(), binary_.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  return pid_ > 0;
}

std::string InstalledGame::mapped(const std::string &part) const {
  if (pid_ <= 0) return "";
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t path = line.find('/');
    if (path != std::string::npos && line.find(part, path) != std::string::npos)
      return line.substr(path);
  }
  return "";
}

bool InstalledGame::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

std::string InstalledGame::output() const { return log("stdout.txt"); }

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
