// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Credits file reader: fuzzed text cut into the roll's lines.
#include <cstring>

#include "frontend/cCredits.h"
#include "fuzz/FuzzTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("credits", data, size);
  cCredits *credits = cCredits::getInstance();
  const bool loaded = credits->load();
  // Only a file without a byte has no line; NUL bytes still make lines.
  FUZZ_CHECK(loaded == (size > 0));
  if (loaded) {
    FUZZ_CHECK(credits->getnumlines() >= 1);
    FUZZ_CHECK(static_cast<size_t>(credits->getnumlines()) <= size);
    for (int i = 0; i < credits->getnumlines(); ++i) {
      FUZZ_CHECK(credits->getline(i) != nullptr);
      FUZZ_CHECK(std::strlen(credits->getline(i)) <= static_cast<size_t>(cCredits::kPieceLen));
    }
    for (int frame = 0; frame < 3; ++frame) credits->update();
  }
  cCredits::delInstance();
  return 0;
}
