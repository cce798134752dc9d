#pragma once
// Allocation tracker interface. Every allocation and release site of the game
// names its owner right before `new`/`delete`; use the macro pair below.

void m_setOwner(const char *file, unsigned int line, const char *func);

// `TRACKED_NEW T(args)` and `TRACKED_DELETE p;` / `TRACKED_DELETE[] p;`
// record (file, line, "??") as the pending owner, then allocate or release.
#define TRACKED_NEW (m_setOwner(__FILE__, __LINE__, "??"), false) ? nullptr : new
#define TRACKED_DELETE m_setOwner(__FILE__, __LINE__, "??"), delete
