// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs as a program of its own in a scratch folder: leaves the number of
// blocks given on its command line live at exit, so the leak report that the
// tracker writes while the statics go can be read back.
#include <cstdlib>

#include "diag/mmgr.h"
#include "tests/diag/mmgr_late_release.h"

namespace {

constexpr int maxLeaks = 8;
char *volatile leaked[maxLeaks];

}  // namespace

int main(int argc, char **argv) {
  // Allocated while the shared library was loaded, before main's statics.
  if (!m_validateAddress(libraryBlock())) return 2;
  holdLateBlock();

  const int leaks = argc > 1 ? atoi(argv[1]) : 0;
  for (int i = 0; i < leaks && i < maxLeaks; ++i) leaked[i] = TRACKED_NEW char[16 + i];
  return 0;
}
