#include "core/cUtil.h"

#include <cstdio>
#include <cstring>

#include "core/cDataDir.h"

// Shortest frame. SDL_Flip does not pace a software surface, and motion is
// truncated to whole pixels per frame: at 20 ms every speed of the game's
// tables is a whole number of pixels per frame.
constexpr long kMinFrameMs = 20;
constexpr const char *kConfigFile = "config.cfg";
// A config line is read in pieces of at most this many characters.
constexpr int kConfigLineChars = 99;
constexpr int kConfigBufferSize = 512;

VTX_SINGLETON_DEFINE(cUtil)

cUtil::cUtil() : LastSyncTime(0), SyncTime(0), SyncDiff(0), PassedTime(0) {}

cUtil::~cUtil() {}

void cUtil::updatetime() {
  LastSyncTime = SyncTime;
  SyncTime = static_cast<long>(SDL_GetTicks());
  SyncDiff = SyncTime - LastSyncTime;
}

void cUtil::pace() {
  const long elapsed = static_cast<long>(SDL_GetTicks()) - SyncTime;
  if (elapsed >= 0 && elapsed < kMinFrameMs) SDL_Delay(static_cast<Uint32>(kMinFrameMs - elapsed));
}

float cUtil::sync(float Faktor) {
  return static_cast<float>(SyncDiff * (static_cast<double>(Faktor) / 1000.0));
}

std::string cUtil::configpath() { return cDataDir::path(kConfigFile); }

std::optional<std::string> cUtil::configvalue(const std::string &key) {
  return getconfigvalue(configpath(), key);
}

std::optional<std::string> cUtil::getconfigvalue(const std::string &path,
                                                 const std::string &value) {
  FILE *file = std::fopen(path.c_str(), "r");
  if (file == nullptr) {
    std::printf("config file: %s doesn't exist\n", path.c_str());
    return std::nullopt;
  }
  char line[kConfigBufferSize];
  while (!std::feof(file) && !std::ferror(file)) {
    std::memset(line, 0, sizeof line);
    if (std::fgets(line, kConfigLineChars + 1, file) == nullptr) continue;
    if (line[0] == '#') continue;
    char *rest = nullptr;
    const char *key = strtok_r(line, "=", &rest);
    if (key == nullptr || value != key) continue;
    const char *found = strtok_r(nullptr, "=", &rest);
    std::fclose(file);
    if (found == nullptr) return std::nullopt;
    return std::string(found);
  }
  std::fclose(file);
  return std::nullopt;
}

bool cUtil::collision(SDL_Rect objekt1, SDL_Rect objekt2) {
  // Right and bottom edges live in SDL_Rect's unsigned fields; an edge left of
  // or above the screen wraps there and must read back as negative.
  const Sint16 right1 = static_cast<Sint16>(objekt1.w);
  const Sint16 bottom1 = static_cast<Sint16>(objekt1.h);
  const Sint16 right2 = static_cast<Sint16>(objekt2.w);
  const Sint16 bottom2 = static_cast<Sint16>(objekt2.h);
  if (bottom1 < objekt2.y) return false;
  if (objekt1.y > bottom2) return false;
  if (right1 < objekt2.x) return false;
  if (objekt1.x > right2) return false;
  return true;
}

namespace {
Sint16 saturate(int v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<Sint16>(v);
}
}  // namespace

SDL_Rect cUtil::edgerect(int left, int top, int right, int bottom) {
  SDL_Rect r;
  r.x = saturate(left);
  r.y = saturate(top);
  // Stored as the signed value's bits, which collision() reads back as signed.
  r.w = static_cast<Uint16>(saturate(right));
  r.h = static_cast<Uint16>(saturate(bottom));
  return r;
}

void cUtil::drawpixel(SDL_Surface *screen, int x, int y, Uint8 R, Uint8 G, Uint8 B) {
  const Uint32 color = SDL_MapRGB(screen->format, R, G, B);
  const bool locked = SDL_MUSTLOCK(screen);
  if (locked && SDL_LockSurface(screen) < 0) return;
  Uint8 *row = static_cast<Uint8 *>(screen->pixels) + y * screen->pitch;
  switch (screen->format->BytesPerPixel) {
    case 1:
      row[x] = static_cast<Uint8>(color);
      break;
    case 2:
      reinterpret_cast<Uint16 *>(row)[x] = static_cast<Uint16>(color);
      break;
    case 3:
      row[3 * x] = static_cast<Uint8>(color);
      row[3 * x + 1] = static_cast<Uint8>(color >> 8);
      row[3 * x + 2] = static_cast<Uint8>(color >> 16);
      break;
    case 4:
      reinterpret_cast<Uint32 *>(row)[x] = color;
      break;
    default:
      break;
  }
  if (locked) SDL_UnlockSurface(screen);
}
