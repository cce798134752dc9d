// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// High score file reader: whatever a fuzzed file loads as must survive a
// save and a second load unchanged (names with blanks or empty included).
#include <cstdio>
#include <cstring>

#include "frontend/cHScore.h"
#include "fuzz/FuzzTree.h"

namespace {
struct Row {
  std::string name;
  long score;
  int hitratio;
  int waves;
  bool operator==(const Row &o) const {
    return name == o.name && score == o.score && hitratio == o.hitratio && waves == o.waves;
  }
};
constexpr int kRows = cHScore::kNumTables * cHScore::kNumRows;

void snapshot(Row (&rows)[kRows]) {
  cHScore *tables = cHScore::getInstance();
  for (int i = 0; i < kRows; ++i) {
    const int t = i / cHScore::kNumRows, r = i % cHScore::kNumRows;
    const SCOREENTRY &e = tables->getentry(t, r);
    rows[i] = {tables->getname(t, r), e.score, e.hitratio, e.waves};
    FUZZ_CHECK(rows[i].name.size() <= static_cast<size_t>(cHScore::kNameLen));
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("hscore.dat", data, size);
  // The fuzzed file is the installed one: read while the player has none of their own.
  std::remove(fuzztree::path("player/data/vantorix/hscore.dat").c_str());

  FUZZ_CHECK(cHScore::getInstance()->load());
  Row first[kRows];
  snapshot(first);
  FUZZ_CHECK(cHScore::getInstance()->save());
  cHScore::delInstance();

  FUZZ_CHECK(cHScore::getInstance()->load());
  Row second[kRows];
  snapshot(second);
  cHScore::delInstance();
  for (int i = 0; i < kRows; ++i) {
    if (!(first[i] == second[i])) fuzztree::fail("a saved row reads back differently");
  }
  return 0;
}
