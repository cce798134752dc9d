// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State and helpers shared by the tracker's core and its reports. Nothing in
// here may allocate through the tracked operators: C stdio and malloc only.

#include <cinttypes>
#include <cstdint>

#include "diag/mmgr.h"

namespace mmgr {

constexpr unsigned int hashBits = 12;
constexpr unsigned int hashSize = 1u << hashBits;
constexpr unsigned int paddingSize = 4;  // 32-bit words in each guard
constexpr size_t guardBytes = paddingSize * sizeof(uint32_t);
constexpr unsigned int reservoirBlockRecords = 256;

constexpr uint32_t prefixPattern = 0xBAADF00D;
constexpr uint32_t postfixPattern = 0xDEADC0DE;
constexpr uint32_t unusedPattern = 0xFEEDFACE;
constexpr uint32_t releasedPattern = 0xDEADBEEF;

// Addresses print in full: "0x" and two hex digits per byte of a pointer.
constexpr int addressDigits = 2 * sizeof(void *);
#define MMGR_ADDR "0x%0*" PRIxPTR
#define MMGR_ADDR_UPPER "0x%0*" PRIXPTR
#define MMGR_ADDR_ARG(p) mmgr::addressDigits, reinterpret_cast<uintptr_t>(p)
// Width of "(address)" in the log lines, which the blank runs line up with.
constexpr int addressFieldWidth = addressDigits + 4;

// Constant-initialised: valid before any constructor of the program runs.
extern sAllocUnit *hashTable[hashSize];
extern sAllocUnit *reservoir;
extern sAllocUnit **reservoirBuffer;
extern unsigned int reservoirBufferSize;
extern sMStats stats;
extern bool staticDeinitTime;
extern bool cleanupLogOnFirstRun;
// Set when the tracker's static object is built, the first of the program's.
extern bool programStarted;
// Live blocks allocated before that (sAllocUnit::beforeProgramStart).
extern unsigned long long liveBlocksBeforeProgramStart;

// Calls visit(const sAllocUnit *) for every live block, bucket by bucket.
template <typename Visit>
void forEachUnit(Visit visit) {
  for (unsigned int bucket = 0; bucket < hashSize; ++bucket) {
    for (const sAllocUnit *unit = hashTable[bucket]; unit != nullptr; unit = unit->next)
      visit(unit);
  }
}

// A report file in the log folder (made if missing), made anew: an old file of
// that name is deleted and a new one created exclusively, never through a
// symlink that someone planted there. Null when there is no folder or it does
// not allow it.
FILE *createReportFile(const char *name);
// The same file opened again to add to it (made again when it went), never
// through a symlink.
FILE *appendReportFile(const char *name);
// Deletes the log folder's file `name`, if there is one; makes no folder.
void removeReportFile(const char *name);

const char *typeName(unsigned int allocationType);
// The table of live blocks; the leak report leaves out the libraries' blocks.
void dumpAllocationTable(FILE *fp, bool programBlocksOnly);
unsigned int bucketOf(const void *reportedAddress);

const char *sourceFileStripper(const char *sourceFile);
const char *ownerString(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc);
const char *insertCommas(unsigned long long value);
const char *memorySizeString(unsigned long long size);

// Appends one line, ended by CR LF, to memory.log.
void log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void doCleanupLogOnFirstRun();
// Hands every reservoir block back to the system; only while no block is live.
void releaseReservoir();

[[noreturn]] void checkFailed(const char *condition, const char *file, unsigned int line,
                              const char *func);

}  // namespace mmgr

// The tracker's checks: always on, whatever NDEBUG says, and they name the
// condition that failed.
#define m_assert(condition) \
  ((condition) ? (void)0 : mmgr::checkFailed(#condition, __FILE__, __LINE__, __func__))
