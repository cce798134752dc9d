// Loaded before the program's own static objects are built and torn down
// after them: its block is allocated before the tracker's static object
// exists and released after the leak report was first written.
#include "tests/diag/mmgr_late_release.h"

#include "diag/mmgr.h"

namespace {

struct sLateRelease {
  char *block;
  sLateRelease() : block(TRACKED_NEW char[8]) {}
  ~sLateRelease() { TRACKED_DELETE[] block; }
};

sLateRelease lateRelease;

}  // namespace

const void *lateBlock() { return lateRelease.block; }
