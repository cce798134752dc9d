#include "media/cBitmapPreload.h"

#include <SDL/SDL_thread.h>

#include "core/cFileReader.h"

namespace {
// Sized by the main thread before the reader starts; the reader writes its
// own slots of `loaded`, and the main thread reads them only after the join.
struct sPreload {
  std::vector<std::string> paths;
  std::vector<SDL_Surface *> loaded;
  SDL_Thread *reader = nullptr;
};
sPreload g_preload;

int readall(void *) {
  for (size_t i = 0; i < g_preload.paths.size(); ++i) {
    SDL_RWops *file = cFileReader::openrw(g_preload.paths[i], cFileReader::kBitmap);
    g_preload.loaded[i] = file != nullptr ? SDL_LoadBMP_RW(file, 1) : nullptr;
  }
  return 0;
}

void join() {
  if (g_preload.reader == nullptr) return;
  SDL_WaitThread(g_preload.reader, nullptr);
  g_preload.reader = nullptr;
}
}  // namespace

void cBitmapPreload::start(const std::vector<std::string> &paths) {
  finish();
  g_preload.paths = paths;
  g_preload.loaded.assign(paths.size(), nullptr);
  g_preload.reader = SDL_CreateThread(readall, nullptr);
  // Without a thread every picture is read where it is loaded, as before.
  if (g_preload.reader == nullptr) finish();
}

SDL_Surface *cBitmapPreload::take(const std::string &path) {
  if (g_preload.paths.empty()) return nullptr;
  join();
  for (size_t i = 0; i < g_preload.paths.size(); ++i) {
    if (g_preload.paths[i] != path || g_preload.loaded[i] == nullptr) continue;
    SDL_Surface *picture = g_preload.loaded[i];
    g_preload.loaded[i] = nullptr;
    return picture;
  }
  return nullptr;
}

void cBitmapPreload::finish() {
  join();
  for (SDL_Surface *picture : g_preload.loaded) {
    if (picture != nullptr) SDL_FreeSurface(picture);
  }
  // Storage too: the tracker counts a session's blocks once it has ended.
  std::vector<SDL_Surface *>().swap(g_preload.loaded);
  std::vector<std::string>().swap(g_preload.paths);
}
