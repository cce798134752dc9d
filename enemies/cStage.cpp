// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/cStage.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "platform/cDataDir.h"
#include "platform/cFileReader.h"

namespace {
constexpr int kRecordFields = 6;
// Home positions a record may give, screen pixels: the screen and one
// screen's width or height around it. An enemy farther out could never be
// reached, and its sway and dive sums would leave the range of int.
constexpr int kMinHomeX = -640, kMaxHomeX = 1279;
constexpr int kMinHomeY = -480, kMaxHomeY = 959;

// The whitespace-separated integers of a stage file, each read with the rules
// of C's %i (sign, then decimal, 0-octal or 0x-hex). A token that is not such
// a number in full ends the reading.
class StageReader {
 public:
  enum Result { kNumber, kEnd, kNotANumber };

  explicit StageReader(std::string text) : text_(std::move(text)) {}

  Result next(int &value) {
    skipspace();
    if (pos_ >= text_.size()) return kEnd;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    token_ = text_.substr(start, pos_ - start);
    return parse(token_, value) ? kNumber : kNotANumber;
  }

  const std::string &token() const { return token_; }
  int line() const { return line_; }

 private:
  void skipspace() {
    while (pos_ < text_.size() && isspace(static_cast<unsigned char>(text_[pos_]))) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  static bool parse(const std::string &token, int &value) {
    char *end = nullptr;
    errno = 0;
    const long v = strtol(token.c_str(), &end, 0);
    if (end != token.c_str() + token.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
      return false;
    value = static_cast<int>(v);
    return true;
  }

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string token_;
};

bool validpowerup(int typ) { return validkind<PowerupType>(typ); }
}  // namespace

VTX_SINGLETON_DEFINE(cStage)

bool cStage::load(const char *path, cEnemyMan *pEnemyMan) {
  std::string text;
  if (!cFileReader::readall(path, cFileReader::kStage, text)) {
    printf("failed to open stage file:%s\n", path);
    return false;
  }
  StageReader reader(text);

  int background = 0;
  StageReader::Result got = reader.next(background);
  if (got != StageReader::kNumber) background = 0;

  const std::string bgpath = cDataDir::path("gfx/bgs/stage" + std::to_string(background) + ".bmp");
  // A failed load leaves no picture of an earlier wave behind.
  gfx_background = cSprite();
  if (!gfx_background.loadBMP(bgpath)) {
    printf("failed to load background graphics %s\n", bgpath.c_str());
    return false;
  }

  int index = 0;
  bool reported_full = false;
  int record[kRecordFields];
  while (got == StageReader::kNumber) {
    int field = 0;
    while (field < kRecordFields && (got = reader.next(record[field])) == StageReader::kNumber)
      ++field;
    if (field < kRecordFields) break;  // end of file or a bad token inside the record

    const int tx = record[0], ty = record[1], ttyp = record[2];
    int typ_powerup = record[4];
    if (record[5] != 1) continue;
    if (!EnemyVars::validtype(ttyp)) {
      printf("stage file %s: enemy type %i at line %i is not 0..6, record skipped\n", path, ttyp,
             reader.line());
      continue;
    }
    if (tx < kMinHomeX || tx > kMaxHomeX || ty < kMinHomeY || ty > kMaxHomeY) {
      printf(
          "stage file %s: enemy at (%i, %i) at line %i is off the playing field, record skipped\n",
          path, tx, ty, reader.line());
      continue;
    }
    if (index >= kEnemySlots) {
      if (!reported_full) {
        printf("stage file %s places more than %i enemies, the rest are ignored\n", path,
               kEnemySlots);
        reported_full = true;
      }
      continue;
    }
    if (!validpowerup(typ_powerup)) typ_powerup = number(PowerupType::kNone);
    pEnemyMan->add(index, tx, ty, ttyp, typ_powerup);
    ++index;
  }

  if (got == StageReader::kNotANumber) {
    printf("stage file %s: \"%s\" at line %i is not a number, reading stopped\n", path,
           reader.token().c_str(), reader.line());
  }
  return true;
}

void cStage::render(SDL_Surface *screen) {
  // A sprite without a picture draws nothing.
  gfx_background.render(screen, 0, 0);
}
