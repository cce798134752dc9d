// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/PlayManagers.h"

#include "core/cSystem.h"

void dropPlayManagers() { cSystem::dropplaymanagers(); }
