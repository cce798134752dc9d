// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library of the helper program: initialised before the program's
// own static objects and finalised after them, like the system's libraries.
#include "tests/diag/mmgr_late_release.h"

#include "diag/mmgr.h"

namespace {

struct sLibraryState {
  // Allocated before the program starts and never released, as some system
  // libraries do: tracked, but no leak of the program's.
  char *kept = TRACKED_NEW char[8];
  // The program's block, released only after the tracker's first leak report.
  char *late = nullptr;
  ~sLibraryState() { TRACKED_DELETE[] late; }
};

sLibraryState state;

}  // namespace

const void *libraryBlock() { return state.kept; }

void holdLateBlock() {
  if (state.late == nullptr) state.late = TRACKED_NEW char[8];
}
