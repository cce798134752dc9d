// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/FuzzTree.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace fuzztree {
namespace {
// Empty until init has made the folder, which also serves as its mark that the set-up is done.
std::string root_;
SDL_Surface *screen_ = nullptr;

void writefile(const std::string &relative, const std::string &content) {
  const fs::path p = path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string bmpbytes(int w, int h, int depth) {
  SDL_Surface *s =
      depth == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0)
                 : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (s == nullptr) fail("SDL_CreateRGBSurface failed");
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 120, 30, 200));
  // SDL_SaveBMP writes to a path, so the bytes take a detour through a file in the tree. root_
  // must be set by then.
  const std::string tmp = path(".bmp.tmp");
  if (SDL_SaveBMP(s, tmp.c_str()) != 0) fail("SDL_SaveBMP failed");
  SDL_FreeSurface(s);
  std::ifstream in(tmp, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(tmp);
  return bytes;
}

void makebitmaps() {
  const std::string good = bmpbytes(8, 6, 24);
  writefile("fz/a.bmp", good);
  writefile("fz/b.bmp", bmpbytes(3, 17, 24));
  writefile("fz/c8.bmp", bmpbytes(5, 5, 8));                   // another depth
  // Cut from a valid file, so the header still promises more pixels than follow.
  writefile("fz/short.bmp", good.substr(0, good.size() / 2));  // truncated
  writefile("fz/header.bmp", good.substr(0, 20));              // truncated inside the header
  writefile("fz/text.bmp", "this is a text file, not a bitmap\n");
  writefile("fz/empty.bmp", "");
  // A directory with a bitmap's name: the path exists but holds no image.
  fs::create_directories(path("fz/dir.bmp"));
  const char *shipped = std::getenv("VANTORIX_FUZZ_GFX");
  if (shipped != nullptr && fs::is_directory(shipped)) {
    fs::create_directory_symlink(fs::absolute(shipped), path("gfx"));
    // Writing the stage files after this would go through the link into the shipped folder.
    return;
  }
  for (int i = 0; i <= 5; ++i) writefile("gfx/bgs/stage" + std::to_string(i) + ".bmp", good);
}

void cleanup() {
  if (screen_ != nullptr) SDL_Quit();
  // With an error code remove_all reports failure without throwing, as this runs at exit. It
  // removes a linked gfx itself, not the folder behind it.
  std::error_code ec;
  if (!root_.empty()) fs::remove_all(root_, ec);
}
}  // namespace

void fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::fflush(stderr);
  // abort runs no atexit handlers, so cleanup is skipped.
  std::abort();
}

void init() {
  if (!root_.empty()) return;
  // SDL reads the driver names when it starts, so they must be set before SDL_Init.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char *base = fs::is_directory("/dev/shm") ? "/dev/shm" : P_tmpdir;
  std::string tmpl = std::string(base) + "/vtx-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, hence the writable string; root_ takes the finished name
  // afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) fail("mkdtemp failed");
  root_ = tmpl;
  setenv("VANTORIX_DATADIR", root_.c_str(), 1);
  // The player's folders inside the tree too: a save never reaches the real home.
  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", path("player/config").c_str(), 1);
  setenv("XDG_DATA_HOME", path("player/data").c_str(), 1);
  setenv("XDG_STATE_HOME", path("player/state").c_str(), 1);
  std::atexit(cleanup);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) fail(SDL_GetError());
#if SDL_MAJOR_VERSION >= 2
  // SDL 2 has no SDL_SetVideoMode, so a plain 16-bit surface in 5-6-5 layout stands for the
  // screen.
  screen_ = SDL_CreateRGBSurface(0, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
#else
  screen_ = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
#endif
  if (screen_ == nullptr) fail(SDL_GetError());
  // Needs both root_ and a started SDL.
  makebitmaps();
  if (std::getenv("VANTORIX_FUZZ_VERBOSE") == nullptr) {
    // Only stdout is redirected; messages from fail go to stderr and stay visible.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) fail("cannot silence stdout");
  }
}

std::string path(const std::string &relative) { return root_ + "/" + relative; }

void write(const std::string &relative, const uint8_t *data, size_t size) {
  const fs::path p = path(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  if (!out) fail("cannot write the fuzz input");
}

std::string installedprefix() { return VANTORIX_INSTALL_DATADIR; }

// Null until init has run.
SDL_Surface *screen() { return screen_; }

}  // namespace fuzztree
