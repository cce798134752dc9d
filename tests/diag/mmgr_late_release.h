// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The block the library allocated while it was being loaded.
const void *libraryBlock();
// Has the library allocate a block now and release it while it is unloaded.
void holdLateBlock();
