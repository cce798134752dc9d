/*
 * Forwards to cSystem's static function, so callers need not include core/cSystem.h.
 */
#include "tests/harness/PlayManagers.h"

#include "core/cSystem.h"

void dropPlayManagers() { cSystem::dropplaymanagers(); }
