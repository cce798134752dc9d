// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cSettings.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "core/cUtil.h"
#include "enemies/DifficultyTable.h"
#include "media/cGamepad.h"
#include "media/cSound.h"
#include "platform/cVideo.h"

using settingstable::kSettings;

// The registry states its ranges as numbers so that it stays readable on its
// own; these keep them equal to the owners' limits.
static_assert(settingstable::kMaxButton == cGamepad::kMaxButtons - 1, "pad buttons");
static_assert(settingstable::kMaxVolume == cSound::kMaxVolume, "volumes");
static_assert(settingstable::kMaxScale == cVideo::kMaxScale, "window scales");
static_assert(settingstable::kMaxScale + 1 == cVideo::kFitScale, "SCALE's word reads as FIT");

namespace {
constexpr bool sametext(const char *a, const char *b, char end) {
  while (*a != '\0' && *a != end && *a == *b) ++a, ++b;
  return (*a == '\0' || *a == end) && *b == '\0';
}
// DIFFICULTY's choices are the difficulties, by number and by name.
constexpr bool difficultychoices() {
  const cSettings::sRow &r = kSettings[Setting::kDifficulty];
  if (r.min != 0 || r.max + 1 != static_cast<int>(enumcount<Difficulty>())) return false;
  if (r.fallback != number(Difficulty::kNormal)) return false;
  const char *name = r.choices;
  for (const sDifficulty &d : kDifficulties) {
    if (!sametext(name, d.name, '|')) return false;
    while (*name != '\0' && *name != '|') ++name;
    if (*name == '|') ++name;
  }
  return *name == '\0';
}
static_assert(difficultychoices(), "DIFFICULTY offers each difficulty under its own name");
}  // namespace

namespace {
// What a config line holds for a switched-off flag, line end and all.
constexpr const char *kOffLine = "0\n";

// Run-only values by key; a small map, filled before start-up reads anything.
std::map<std::string, std::string> &overrides() {
  static std::map<std::string, std::string> values;
  return values;
}

std::string withoutlineend(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The decimal number at the start of `text` (blanks and a sign allowed), if any.
std::optional<long> leadingnumber(const std::string &text) {
  char *end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return std::nullopt;
  return n;
}
}  // namespace

const cSettings::sRow &cSettings::row(Setting setting) { return kSettings[setting]; }

std::optional<Setting> cSettings::find(const std::string &key) {
  for (const sRow &r : kSettings) {
    if (key == r.key) return r.setting;
  }
  return std::nullopt;
}

std::optional<std::string> cSettings::text(Setting setting) {
  const std::optional<std::string> value = cUtil::configvalue(row(setting).key);
  if (!value) return std::nullopt;
  return withoutlineend(*value);
}

bool cSettings::flag(Setting setting) {
  const std::optional<int> on = value(setting);
  return on ? *on != 0 : row(setting).fallback != 0;
}

int cSettings::normalised(Setting setting, int value) {
  const sRow &r = row(setting);
  if (value >= r.min && value <= r.max) return value;
  if (r.outside == eOutside::kFallback) return r.fallback;
  return value < r.min ? r.min : r.max;
}

int cSettings::number(Setting setting) { return value(setting).value_or(row(setting).fallback); }

std::optional<int> cSettings::value(Setting setting) {
  const sRow &r = row(setting);
  if (r.type == eType::kFlag) {
    // The line as the file holds it: only "0" with its newline switches off.
    const std::optional<std::string> line = cUtil::configvalue(r.key);
    if (!line) return std::nullopt;
    return *line != kOffLine ? 1 : 0;
  }
  const std::optional<std::string> value = text(setting);
  if (!value) return std::nullopt;
  switch (r.type) {
    case eType::kChoice:
      // Only a choice's own number counts: "02" or "2x" is no choice.
      for (int n = r.min; n <= r.max; n++) {
        if (*value == std::to_string(n)) return n;
      }
      return std::nullopt;
    case eType::kKeys:
      // As the key maps read it: the first code, 0 without digits.
      return std::atoi(value->c_str());
    case eType::kNumber:
      if (r.choices != nullptr && strcasecmp(value->c_str(), r.choices) == 0) return r.max + 1;
      break;
    case eType::kFlag:
    case eType::kButton:
      break;
  }
  const std::optional<long> n = leadingnumber(*value);
  if (!n) return std::nullopt;
  const int asked = static_cast<int>(std::clamp<long>(*n, INT_MIN, INT_MAX));
  if ((asked < r.min || asked > r.max) && r.outside == eOutside::kFallback) return std::nullopt;
  return normalised(setting, asked);
}

std::optional<std::vector<int>> cSettings::keycodes(Setting setting) {
  const std::optional<std::string> value = text(setting);
  if (!value) return std::nullopt;
  std::vector<int> codes{std::atoi(value->c_str())};
  for (size_t comma = value->find(','); comma != std::string::npos;
       comma = value->find(',', comma + 1)) {
    const char *piece = value->c_str() + comma + 1;
    char *end = nullptr;
    const long code = std::strtol(piece, &end, 10);
    if (end != piece) codes.push_back(static_cast<int>(code));
  }
  return codes;
}

std::string cSettings::choicename(Setting setting, int value) {
  const sRow &r = row(setting);
  if (r.type != eType::kChoice || r.choices == nullptr || value < r.min || value > r.max) return "";
  std::string names = r.choices;
  for (int n = r.min; n < value; n++) names.erase(0, names.find('|') + 1);
  return names.substr(0, names.find('|'));
}

bool cSettings::save(Setting setting, const std::string &value) {
  return cUtil::setconfigvalue(row(setting).key, value);
}

bool cSettings::reset(Setting setting) { return cUtil::unsetconfigvalue(row(setting).key); }

bool cSettings::override(const std::string &key, const std::string &value) {
  if (!find(key)) return false;
  overrides()[key] = withoutlineend(value);
  return true;
}

void cSettings::clearoverrides() { overrides().clear(); }

void cSettings::dropoverride(const std::string &key) { overrides().erase(key); }

std::optional<std::string> cSettings::overridden(const std::string &key) {
  const auto it = overrides().find(key);
  if (it == overrides().end()) return std::nullopt;
  return it->second;
}
