#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

// The game as a packager installs it (cmake --install into a DESTDIR staging
// folder), run on a copy of its staged data so that each test writes its own
// high score file, in a working folder of its own for the tracker's logs.
class InstalledGame {
 public:
  // `name` names the test's folder under the e2e working folder.
  explicit InstalledGame(const std::string &name);
  ~InstalledGame();
  InstalledGame(const InstalledGame &) = delete;
  InstalledGame &operator=(const InstalledGame &) = delete;

  // Empty when the staged install is complete and copied; else what is wrong.
  const std::string &problem() const { return problem_; }
  std::string data(const std::string &relative) const { return data_ + "/" + relative; }
  const std::string &workdir() const { return work_; }

  void write(const std::string &relative, const std::string &text) const;
  std::string read(const std::string &relative) const;

  // Starts the binary on `display`.
  bool start(const std::string &display);
  // The exit status once the game has ended, -1 when it is still running after `timeout`.
  int wait(std::chrono::milliseconds timeout);
  bool running();
  // The path of the first file the running game has mapped whose name holds
  // `part`; empty when there is none (yet).
  std::string mapped(const std::string &part) const;
  std::string output() const;                      // standard output so far
  std::string log(const std::string &name) const;  // a file of the working folder

 private:
  std::string problem_;
  std::string binary_;
  std::string data_;
  std::string work_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// The value of KEY in a config file's KEY=VALUE lines, or `fallback`.
int configkey(const std::string &configtext, const std::string &key, int fallback);
// The X name of an SDL 1.2 key code used by the game's key maps; empty when unknown.
std::string xkeyname(int sdlkey);
