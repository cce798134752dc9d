#pragma once

// The block the library allocated while it was being loaded.
const void *libraryBlock();
// Has the library allocate a block now and release it while it is unloaded.
void holdLateBlock();
