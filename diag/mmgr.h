// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Allocation tracker interface. Every allocation and release site of the game
// names its owner right before `new`/`delete`; use the macro pair below.
//
// The replaced global operators guard, fill and record every block and write
// problems to memory.log; the leak report memleaks.log is written at exit.
// Both go to the player's state folder (m_logFolder), never the working one.
// With the CMake option VANTORIX_TRACKER off the operators are not replaced:
// everything below still links, but only blocks handed out by m_allocator are
// recorded.

#include <cstddef>
#include <cstdio>

void m_setOwner(const char *file, unsigned int line, const char *func);

// `TRACKED_NEW T(args)` and `TRACKED_DELETE p;` / `TRACKED_DELETE[] p;`
// record (file, line, "??") as the pending owner, then allocate or release.
#define TRACKED_NEW (m_setOwner(__FILE__, __LINE__, "??"), false) ? nullptr : new
#define TRACKED_DELETE m_setOwner(__FILE__, __LINE__, "??"), delete

// Allocation types; the reports print them by name.
constexpr unsigned int m_alloc_unknown = 0;
constexpr unsigned int m_alloc_new = 1;
constexpr unsigned int m_alloc_new_array = 2;
constexpr unsigned int m_alloc_malloc = 3;
constexpr unsigned int m_alloc_calloc = 4;
constexpr unsigned int m_alloc_realloc = 5;
constexpr unsigned int m_alloc_delete = 6;
constexpr unsigned int m_alloc_delete_array = 7;
constexpr unsigned int m_alloc_free = 8;

// The record of one live block. The guard in front of the program's memory
// lies at reportedAddress - 16, the one behind it at actualAddress +
// actualSize - 16; for ordinary blocks actualAddress is reportedAddress - 16.
struct sAllocUnit {
  size_t actualSize;      // bytes obtained from the system allocator
  size_t reportedSize;    // bytes the program asked for
  void *actualAddress;    // start of the system block
  void *reportedAddress;  // the address handed to the program
  char sourceFile[40];    // base name of the owner's file, "??" when none
  char sourceFunc[40];    // owner's function, "??" when none
  unsigned int sourceLine;
  unsigned int allocationType;
  bool breakOnDealloc;
  bool breakOnRealloc;
  unsigned int allocationNumber;  // allocation counter at (re)allocation
  sAllocUnit *next;               // next in the bucket, or next free record
  sAllocUnit *prev;               // previous in the bucket, null at the head
  // Allocated by a shared library's initialisers, before the program's own
  // static objects: checked like any other, but not the program's leak.
  bool beforeProgramStart;
};

// Running statistics. 64-bit so the accumulated amounts of a long session
// don't wrap.
struct sMStats {
  unsigned long long totalReportedMemory;
  unsigned long long totalActualMemory;
  unsigned long long peakReportedMemory;
  unsigned long long peakActualMemory;
  unsigned long long accumulatedReportedMemory;
  unsigned long long accumulatedActualMemory;
  unsigned long long accumulatedAllocUnitCount;
  unsigned long long totalAllocUnitCount;  // live blocks
  unsigned long long peakAllocUnitCount;
};

// Allocation with the owner given directly (function "??").
void *operator new(size_t reportedSize, const char *sourceFile, int sourceLine);
void *operator new[](size_t reportedSize, const char *sourceFile, int sourceLine);
void operator delete(void *reportedAddress, const char *sourceFile, int sourceLine) noexcept;
void operator delete[](void *reportedAddress, const char *sourceFile, int sourceLine) noexcept;

// Core operations; each consumes the pending owner.
void *m_allocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                  unsigned int allocationType, size_t reportedSize);
void *m_reallocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                    unsigned int reallocationType, size_t reportedSize, void *reportedAddress);
void m_deallocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                   unsigned int deallocationType, const void *reportedAddress);

// Queries and checks.
bool m_validateAddress(const void *reportedAddress);
bool m_validateAllocUnit(const sAllocUnit *allocUnit);
bool m_validateAllAllocUnits();
size_t m_calcUnused(const sAllocUnit *allocUnit);
size_t m_calcAllUnused();
sMStats m_getMemoryStatistics();

// Break points and options: references through which the caller reads or sets.
bool &m_breakOnDealloc(void *reportedAddress);
bool &m_breakOnRealloc(void *reportedAddress);
void m_breakOnAllocation(unsigned int count);
bool &m_alwaysValidateAll();
bool &m_alwaysLogAll();
bool &m_alwaysWipeAll();
bool &m_randomeWipe();

// Reports.
void m_dumpAllocUnit(const sAllocUnit *allocUnit, const char *prefix);
void m_dumpMemoryReport(const char *filename, bool overwrite);
// Where memory.log and memleaks.log go: $XDG_STATE_HOME/vantorix, else
// $HOME/.local/state/vantorix (a relative value counts as none), taken once
// from the environment the program started with and made when a report is
// written. Empty without either: the reports are then skipped.
const char *m_logFolder();
void dumpAllocations(FILE *fp);
void dumpLeakReport();
