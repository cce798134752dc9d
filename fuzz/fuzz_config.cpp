// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// config.cfg reader: every key of the settings registry, plus odd ones,
// against a fuzzed file.
#include <cstring>
#include <iterator>
#include <vector>

#include "core/cSettings.h"
#include "core/cUtil.h"
#include "fuzz/FuzzTree.h"

namespace {
const char *const kOddKeys[] = {"", "#SCREEN"};
constexpr size_t kLinePiece = 99;  // characters read per line piece
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("config.cfg", data, size);
  const std::string file = fuzztree::path("config.cfg");
  std::vector<const char *> keys(std::begin(kOddKeys), std::end(kOddKeys));
  for (Setting s : allkinds<Setting>()) keys.push_back(cSettings::row(s).key);
  for (const char *key : keys) {
    const auto value = cUtil::getconfigvalue(file, key);
    if (!value) continue;
    // A value is the text after the key's '=' up to the next '=' or the end
    // of its line piece: never empty, never holding '=' or a NUL.
    FUZZ_CHECK(!value->empty());
    FUZZ_CHECK(value->size() <= kLinePiece);
    FUZZ_CHECK(value->find('=') == std::string::npos);
    FUZZ_CHECK(std::strlen(value->c_str()) == value->size());
    FUZZ_CHECK(*key != '\0');
  }
  return 0;
}
