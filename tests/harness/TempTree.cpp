// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/TempTree.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempTree::TempTree() {
  // mkdtemp() overwrites the six X in place, so the template has to be a writable string, and
  // root_ is taken from it only afterwards.
  std::string tmpl = (fs::temp_directory_path() / "vtx-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
}

TempTree::~TempTree() {
  // Newest first: if a variable was replaced twice, the value from before the first change is
  // written last and stays.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // string.
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
  // The error_code overload reports a failed removal without throwing, which would end the program
  // from a destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TempTree::write(const std::string &relative, const std::string &content) const {
  fs::path p = path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

void TempTree::bitmap(const std::string &relative, int w, int h, unsigned char r, unsigned char g,
                      unsigned char b) const {
  fs::path p = path(relative);
  fs::create_directories(p.parent_path());
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (s == nullptr) throw std::runtime_error("SDL_CreateRGBSurface failed");
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
  int rc = SDL_SaveBMP(s, p.string().c_str());
  // Freed before the result is checked, so the throw below does not leak the surface.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("SDL_SaveBMP failed");
}

// A file that cannot be opened gives an empty string; exists() tells it from an empty file.
std::string TempTree::read(const std::string &relative) const {
  std::ifstream in(path(relative), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempTree::exists(const std::string &relative) const { return fs::exists(path(relative)); }

void TempTree::remove(const std::string &relative) const { fs::remove(path(relative)); }

void TempTree::setenvfor(const char *name, const std::string &value) {
  const char *old = std::getenv(name);
  // The old value is copied before setenv() runs, since that call may invalidate the pointer from
  // getenv().
  saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
  setenv(name, value.c_str(), 1);
}

void TempTree::use_as_datadir() {
  // Going through setenvfor() records each old value for the destructor. The player's folders are
  // only named here, not created.
  setenvfor("VANTORIX_DATADIR", root_);
  setenvfor("XDG_CONFIG_HOME", path("player/config"));
  setenvfor("XDG_DATA_HOME", path("player/data"));
  setenvfor("XDG_STATE_HOME", path("player/state"));
}
