// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "diag/mmgr.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "diag/mmgr_internal.h"

namespace mmgr {

// All of it zero- or constant-initialised, so it is in place before the
// first static constructor of the program allocates.
sAllocUnit *hashTable[hashSize];
// Head of the list of unused records, chained through their next fields; null makes takeRecord()
// fetch another block.
sAllocUnit *reservoir;
// Start of each record block that refillReservoir() obtained. Records are handed out singly, but
// only these starts can go back to free(), which releaseReservoir() does.
sAllocUnit **reservoirBuffer;
unsigned int reservoirBufferSize;
// The total fields follow the live blocks up and down, the peak fields hold their highest values,
// and the accumulated fields only grow.
sMStats stats;
// Set when the tracker object is destroyed; from then on each m_deallocator() call ends with a new
// leak report.
bool staticDeinitTime;
bool cleanupLogOnFirstRun = true;
// With the tracker active this stays false until MemStaticTimeTracker is constructed, and blocks
// allocated before that are marked beforeProgramStart. Without the tracker it is true from the
// start.
bool programStarted = !VANTORIX_TRACKER_ACTIVE;
// Live blocks marked beforeProgramStart: allocate() counts them in and m_deallocator() counts them
// out. A reallocation keeps the record and its mark, so it changes nothing here.
unsigned long long liveBlocksBeforeProgramStart;

namespace {

// Numbers allocations and reallocations in one sequence, starting at 1. The number is stamped into
// the record, so it is also what m_breakOnAllocation() takes.
unsigned int currentAllocationCount;
unsigned int breakOnAllocationCount;  // 0: no break point

// Owner of the next operator new or delete, which have no parameters for it. m_setOwner() fills
// these three and resetGlobals() clears them once the operation is done.
const char *pendingFile = "??";
unsigned int pendingLine = 0;
const char *pendingFunc = "??";

// memory.log is created by the first line of a run and added to by the rest.
bool memoryLogCreated = false;

bool randomWipe = false;
bool alwaysValidateAll = false;
bool alwaysLogAll = false;
// Governs only the program's own bytes; the guards are written whatever this says, because
// validation depends on them.
bool alwaysWipeAll = true;

// Indexed by the m_alloc_ constants, so the order here must follow theirs.
constexpr const char *allocationTypes[] = {
    "Unknown",   // m_alloc_unknown
    "new",       // m_alloc_new
    "new[]",     // m_alloc_new_array
    "malloc",    // m_alloc_malloc
    "calloc",    // m_alloc_calloc
    "realloc",   // m_alloc_realloc
    "delete",    // m_alloc_delete
    "delete[]",  // m_alloc_delete_array
    "free",      // m_alloc_free
};
static_assert(sizeof(allocationTypes) / sizeof(allocationTypes[0]) == m_alloc_free + 1,
              "one printed name per allocation type");

// Ends each tracked operation, so that an owner named for one block is not charged with a later
// one that named nobody.
void resetGlobals() {
  pendingFile = "??";
  pendingLine = 0;
  pendingFunc = "??";
}

unsigned char *bytes(void *address) { return static_cast<unsigned char *>(address); }

// Copied with memcpy because guards may lie at odd addresses: for a 5-byte block with 16 bytes in
// front, the postfix guard begins at offset 21.
uint32_t loadWord(const unsigned char *at) {
  uint32_t word;
  memcpy(&word, at, sizeof word);
  return word;
}

void storeWord(unsigned char *at, uint32_t word) { memcpy(at, &word, sizeof word); }

// Measured back from the program's address, not from the start of the system block. With 64-byte
// alignment the front is 64 bytes and the guard is bytes 48 to 63 of it.
unsigned char *prefixGuard(const sAllocUnit *unit) {
  return bytes(unit->reportedAddress) - guardBytes;
}
// The last guardBytes of the system block. Since actualSize is front, reported size and guard
// added up, this is the byte right after the program's last one.
unsigned char *postfixGuard(const sAllocUnit *unit) {
  return bytes(unit->actualAddress) + unit->actualSize - guardBytes;
}

// Copies at most 39 characters and a terminator, so longer names are cut. The record then holds
// its own text and does not depend on how long the caller's string lives.
void copyName(char (&to)[40], const char *from) {
  if (from == nullptr) from = "??";
  const size_t length = strnlen(from, sizeof to - 1);
  memcpy(to, from, length);
  to[length] = '\0';
}

// The type, owner and number of the latest (re)allocation of a record.
void stampOwner(sAllocUnit *unit, unsigned int allocationType, const char *sourceFile,
                unsigned int sourceLine, const char *sourceFunc) {
  unit->allocationType = allocationType;
  unit->sourceLine = sourceLine;
  unit->allocationNumber = currentAllocationCount;
  copyName(unit->sourceFile, sourceFile != nullptr ? sourceFileStripper(sourceFile) : nullptr);
  copyName(unit->sourceFunc, sourceFunc);
}

// Runs only when the list is empty, since it overwrites the head. It takes its memory from malloc
// and realloc: operator new would come back here for a record of its own.
void refillReservoir() {
  auto *block = static_cast<sAllocUnit *>(malloc(reservoirBlockRecords * sizeof(sAllocUnit)));
  m_assert(block != nullptr);
  memset(block, 0, reservoirBlockRecords * sizeof(sAllocUnit));
  // Stops one short of the end; the last record keeps the null link from the memset and so ends
  // the list.
  for (unsigned int i = 0; i + 1 < reservoirBlockRecords; ++i) block[i].next = &block[i + 1];
  reservoir = block;
  m_assert(reservoir != nullptr);

  // An array of pointers to record blocks, so the pointer's size is meant.
  auto *grown = static_cast<sAllocUnit **>(realloc(
      reservoirBuffer,
      (reservoirBufferSize + 1) * sizeof *reservoirBuffer));  // NOLINT(bugprone-sizeof-expression)
  m_assert(grown != nullptr);
  reservoirBuffer = grown;
  reservoirBuffer[reservoirBufferSize++] = block;
}

sAllocUnit *takeRecord() {
  if (reservoir == nullptr) refillReservoir();
  sAllocUnit *unit = reservoir;
  reservoir = unit->next;
  unit->next = nullptr;  // records wait in the reservoir zeroed but for this link
  return unit;
}

// Zeroing also clears the break flags and the beforeProgramStart mark, so the next block to use
// this record does not inherit them.
void returnRecord(sAllocUnit *unit) {
  memset(unit, 0, sizeof *unit);
  unit->next = reservoir;
  reservoir = unit;
}

// Puts the record at the head of its bucket's chain. The bucket comes from reportedAddress, so
// that field must be final before this call.
void linkRecord(sAllocUnit *unit) {
  sAllocUnit *&head = hashTable[bucketOf(unit->reportedAddress)];
  unit->prev = nullptr;
  unit->next = head;
  if (head != nullptr) head->prev = unit;
  head = unit;
}

// The bucket is passed in because m_reallocator() has already stored the new address in the
// record, while the record still hangs in the chain of the old one. The record's own links stay
// stale until linkRecord() or returnRecord() overwrites them.
void unlinkRecord(sAllocUnit *unit, unsigned int bucket) {
  if (hashTable[bucket] == unit) hashTable[bucket] = unit->next;
  if (unit->prev != nullptr) unit->prev->next = unit->next;
  if (unit->next != nullptr) unit->next->prev = unit->prev;
}

// Matches only the exact address handed to the program; a pointer into the middle of a block finds
// nothing. Null is refused by the check, so callers that may hold one must test it first.
sAllocUnit *findAllocUnit(const void *reportedAddress) {
  m_assert(reportedAddress != nullptr);
  for (sAllocUnit *unit = hashTable[bucketOf(reportedAddress)]; unit != nullptr;
       unit = unit->next) {
    if (unit->reportedAddress == reportedAddress) return unit;
  }
  return nullptr;
}

// Each peak is raised on its own, so the three values may come from different moments of the run.
void raisePeaks() {
  if (stats.totalReportedMemory > stats.peakReportedMemory)
    stats.peakReportedMemory = stats.totalReportedMemory;
  if (stats.totalActualMemory > stats.peakActualMemory)
    stats.peakActualMemory = stats.totalActualMemory;
  if (stats.totalAllocUnitCount > stats.peakAllocUnitCount)
    stats.peakAllocUnitCount = stats.totalAllocUnitCount;
}

uint32_t randomPattern() {
  // Draws four numbers from the program's shared rand() sequence, so random wiping shifts the
  // numbers the program itself gets.
  const uint32_t r1 = rand() & 0xFF;
  const uint32_t r2 = rand() & 0xFF;
  const uint32_t r3 = rand() & 0xFF;
  const uint32_t r4 = rand() & 0xFF;
  return (r1 << 24) | (r2 << 16) | (r3 << 8) | r4;
}

// Whole words of the pattern over `length` bytes (a multiple of 4), copied in
// chunks: every block passes through here twice.
void fillWords(unsigned char *at, size_t length, uint32_t pattern) {
  constexpr size_t chunkBytes = 64;
  unsigned char chunk[chunkBytes];
  for (size_t k = 0; k < chunkBytes; k += sizeof(uint32_t)) storeWord(chunk + k, pattern);
  size_t offset = 0;
  // Whole chunks first, then the rest, which is shorter than one chunk: 72 bytes are one copy of
  // 64 and one of 8.
  for (; offset + chunkBytes <= length; offset += chunkBytes)
    memcpy(at + offset, chunk, chunkBytes);
  memcpy(at + offset, chunk, length - offset);
}

// Fills the program's bytes from originalReportedSize on (only the grown
// part after a reallocation) and always rewrites both guards.
void wipeWithPattern(sAllocUnit *unit, uint32_t pattern, size_t originalReportedSize) {
  // Replaces the caller's pattern, so m_calcUnused(), which looks for unusedPattern, can no longer
  // recognise untouched words.
  if (randomWipe) pattern = randomPattern();
  // A block that shrank or kept its size has no new bytes and skips the fill. Subtracting the
  // sizes without this test would wrap around.
  if (alwaysWipeAll && unit->reportedSize > originalReportedSize) {
    unsigned char *at = bytes(unit->reportedAddress) + originalReportedSize;
    const size_t length = unit->reportedSize - originalReportedSize;
    // The bytes after the last whole word take the pattern's low bytes in turn. A length of 10
    // gives 8 bytes of words and then two single bytes, from shifts of 0 and 8.
    const size_t wordBytes = length - length % sizeof(uint32_t);
    fillWords(at, wordBytes, pattern);
    for (size_t k = 0; k < length % sizeof(uint32_t); ++k)
      at[wordBytes + k] = (pattern >> (8 * k)) & 0xFF;
  }
  for (unsigned int k = 0; k < paddingSize; ++k) {
    storeWord(prefixGuard(unit) + k * sizeof(uint32_t), prefixPattern);
    storeWord(postfixGuard(unit) + k * sizeof(uint32_t), postfixPattern);
  }
}

// The C allocator's blocks: the ones realloc and free take.
bool reallocatable(unsigned int allocationType) {
  return allocationType == m_alloc_malloc || allocationType == m_alloc_calloc ||
         allocationType == m_alloc_realloc;
}

// Pairs each kind of release with the kind of allocation it may end. A block resized by realloc
// carries that type and still goes to free; an unlisted release type matches nothing.
bool releaseMatches(unsigned int deallocationType, unsigned int allocationType) {
  switch (deallocationType) {
    case m_alloc_delete:
      return allocationType == m_alloc_new;
    case m_alloc_delete_array:
      return allocationType == m_alloc_new_array;
    case m_alloc_free:
      return reallocatable(allocationType);
    default:
      return false;
  }
}

// Obtains the system block of a record: 16 guard bytes on each side, and for
// alignments above malloc's own the slack in front that puts the program's
// bytes on the boundary. A size whose guards would overflow obtains nothing.
void obtainSystemBlock(sAllocUnit *unit, size_t reportedSize, size_t alignment) {
  // Up to guardBytes the front guard alone keeps malloc's alignment. Above it the whole front is
  // one alignment unit: for alignment 64 and 100 bytes the block is 64 + 100 + 16 = 180 bytes, and
  // the program gets offset 64.
  const bool overAligned = alignment > guardBytes;
  const size_t front = overAligned ? alignment : guardBytes;
  // Written as a subtraction because the sum itself could wrap to a small number and pass. With 16
  // bytes on each side, sizes above SIZE_MAX - 32 are turned away.
  if (reportedSize > SIZE_MAX - front - guardBytes) return;
  const size_t actualSize = front + reportedSize + guardBytes;
  void *system = nullptr;
  if (overAligned) {
    if (posix_memalign(&system, alignment, actualSize) != 0) system = nullptr;
  } else {
    system = malloc(actualSize);
  }
  // On failure the record keeps its zeroed address and sizes; allocate() detects this by the null
  // actualAddress.
  if (system == nullptr) return;
  unit->actualSize = actualSize;
  unit->reportedSize = reportedSize;
  unit->actualAddress = system;
  unit->reportedAddress = bytes(system) + front;
}

void logOwnerLine(unsigned int count, const char *sourceFile, unsigned int sourceLine,
                  const char *sourceFunc, unsigned int type, size_t reportedSize) {
  log("%05u %-40s %8s%*s: %s", count, ownerString(sourceFile, sourceLine, sourceFunc),
      typeName(type), addressFieldWidth, "", memorySizeString(reportedSize));
}

void logOkLine(const void *reportedAddress, int bucket) {
  // The owner line puts 5 + 1 + 40 + 1 + 8 = 55 columns and the address field before its colon.
  // Indenting by 53 and printing the two letters of OK brings this colon under it. A bucket of -1
  // marks a reallocation that did not move.
  log("%*sOK: " MMGR_ADDR " (hash: %d)", 53 + addressFieldWidth, "", MMGR_ADDR_ARG(reportedAddress),
      bucket);
}

}  // namespace

const char *typeName(unsigned int allocationType) {
  // A number beyond the table prints as Unknown instead of reading past its end.
  return allocationType <= m_alloc_free ? allocationTypes[allocationType] : allocationTypes[0];
}

unsigned int bucketOf(const void *reportedAddress) {
  // Blocks aligned to 16 bytes have four zero low bits, which would leave most buckets empty, so
  // they are shifted out: 0x1230 becomes 0x123. The mask works as a remainder only while hashSize
  // is a power of two.
  return (reinterpret_cast<uintptr_t>(reportedAddress) >> 4) & (hashSize - 1);
}

void doCleanupLogOnFirstRun() {
  // The flag lets the old log be removed once per run, whether the first logged line or the
  // tracker's constructor gets here first.
  if (!cleanupLogOnFirstRun) return;
  removeReportFile("memory.log");
  cleanupLogOnFirstRun = false;
}

void log(const char *format, ...) {
  // Longer lines are cut at 2047 characters. The fixed buffer lets a line be formatted without
  // asking the tracker for a block.
  char line[2048];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);

  if (cleanupLogOnFirstRun) doCleanupLogOnFirstRun();
  // Same reasoning as the leak report: no writable log folder, no log.
  FILE *fp = memoryLogCreated ? appendReportFile("memory.log") : createReportFile("memory.log");
  // Stays false after a failed creation, so the next line tries to create the file again rather
  // than append to it.
  memoryLogCreated = memoryLogCreated || fp != nullptr;
  if (fp == nullptr) return;
  fprintf(fp, "%s\r\n", line);
  // Closing after each line puts it in the file at once, so what was logged just before a failed
  // check survives the abort.
  fclose(fp);
}

// Frees the records in use along with the waiting ones, since both live in these blocks. The hash
// table is not cleared, so no tracked block may be looked up or released afterwards.
void releaseReservoir() {
  for (unsigned int i = 0; i < reservoirBufferSize; ++i) free(reservoirBuffer[i]);
  free(reservoirBuffer);
  reservoirBuffer = nullptr;
  reservoirBufferSize = 0;
  reservoir = nullptr;
}

void checkFailed(const char *condition, const char *file, unsigned int line, const char *func) {
  fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", file, line, func, condition);
  fflush(stderr);
  abort();
}

namespace {

// m_allocator with an alignment: 0 or up to 16 bytes is malloc's own.
void *allocate(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
               unsigned int allocationType, size_t reportedSize, size_t alignment) {
  ++currentAllocationCount;
  if (alwaysLogAll)
    logOwnerLine(currentAllocationCount, sourceFile, sourceLine, sourceFunc, allocationType,
                 reportedSize);
  // The count was raised first, so a break point of 1 stops at the very first allocation.
  m_assert(breakOnAllocationCount == 0 || currentAllocationCount != breakOnAllocationCount);

  sAllocUnit *unit = takeRecord();
  obtainSystemBlock(unit, reportedSize, alignment);
  stampOwner(unit, allocationType, sourceFile, sourceLine, sourceFunc);
  m_assert(unit->actualAddress != nullptr);
  m_assert(allocationType != m_alloc_unknown);
  unit->beforeProgramStart = !programStarted;
  if (unit->beforeProgramStart) ++liveBlocksBeforeProgramStart;

  // Linking needs the reported address, so it comes after obtainSystemBlock(). Together with the
  // count raised below it must precede m_validateAllAllocUnits(), which compares the two.
  linkRecord(unit);
  stats.totalReportedMemory += unit->reportedSize;
  stats.totalActualMemory += unit->actualSize;
  stats.totalAllocUnitCount++;
  raisePeaks();
  stats.accumulatedReportedMemory += unit->reportedSize;
  stats.accumulatedActualMemory += unit->actualSize;
  stats.accumulatedAllocUnitCount++;

  wipeWithPattern(unit, unusedPattern, 0);
  // Must follow the wipe, which would otherwise leave its pattern where calloc promises zeros.
  // Only the program's bytes are cleared, so the guards stay intact.
  if (allocationType == m_alloc_calloc) memset(unit->reportedAddress, 0, unit->reportedSize);
  if (alwaysValidateAll) m_validateAllAllocUnits();
  if (alwaysLogAll)
    logOkLine(unit->reportedAddress, static_cast<int>(bucketOf(unit->reportedAddress)));
  resetGlobals();
  return unit->reportedAddress;
}

#if VANTORIX_TRACKER_ACTIVE
// The checks are always on, so an exhausted system allocator stops the program
// inside allocate(): no null comes back for a new-handler or bad_alloc, and
// the nothrow forms share this path.
void *newBlock(size_t reportedSize, unsigned int allocationType, size_t alignment,
               const char *sourceFile, unsigned int sourceLine, const char *sourceFunc) {
  // A new of zero bytes is recorded as one byte. m_allocator() passes a zero through, which gives
  // a block of nothing but guards.
  if (reportedSize == 0) reportedSize = 1;
  return allocate(sourceFile, sourceLine, sourceFunc, allocationType, reportedSize, alignment);
}

void *newPendingBlock(size_t reportedSize, unsigned int allocationType, size_t alignment) {
  return newBlock(reportedSize, allocationType, alignment, pendingFile, pendingLine, pendingFunc);
}

void releaseBlock(void *reportedAddress, unsigned int deallocationType) noexcept {
  // Deleting null is legal and does nothing in C++, whereas the lookup in m_deallocator() would
  // stop the program on it.
  if (reportedAddress == nullptr) return;
  m_deallocator(pendingFile, pendingLine, pendingFunc, deallocationType, reportedAddress);
}

#endif

}  // namespace
}  // namespace mmgr

using namespace mmgr;

// Only the pointers are kept, so the strings must live until the next tracked operation has copied
// them; string literals do.
void m_setOwner(const char *file, unsigned int line, const char *func) {
  pendingFile = file;
  pendingLine = line;
  pendingFunc = func;
}

void *m_allocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                  unsigned int allocationType, size_t reportedSize) {
  return allocate(sourceFile, sourceLine, sourceFunc, allocationType, reportedSize, 0);
}

void *m_reallocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                    unsigned int reallocationType, size_t reportedSize, void *reportedAddress) {
  // Acts as a plain allocation, as realloc does with null. It returns before the count is raised
  // because allocate() raises it, so the call is numbered once.
  if (reportedAddress == nullptr)
    return m_allocator(sourceFile, sourceLine, sourceFunc, reallocationType, reportedSize);

  ++currentAllocationCount;
  m_assert(breakOnAllocationCount == 0 || currentAllocationCount != breakOnAllocationCount);
  if (alwaysLogAll)
    log("%05u %-40s %8s(" MMGR_ADDR "): %s", currentAllocationCount,
        ownerString(sourceFile, sourceLine, sourceFunc), typeName(reallocationType),
        MMGR_ADDR_ARG(reportedAddress), memorySizeString(reportedSize));

  sAllocUnit *unit = findAllocUnit(reportedAddress);
  m_assert(unit != nullptr);
  // The guards are checked while the block still has its old size; afterwards the old postfix
  // guard may be cut off or lie among the program's bytes.
  m_validateAllocUnit(unit);
  m_assert(reallocationType != m_alloc_unknown);
  // Also protects the layout used below, which assumes a front of exactly guardBytes. Blocks with
  // a longer front come only from the aligned forms of new, and those types are refused here.
  m_assert(reallocatable(unit->allocationType));
  m_assert(!unit->breakOnRealloc);

  // Size and bucket are saved now because the record's fields are overwritten before either is
  // needed.
  const size_t originalReportedSize = unit->reportedSize;
  const unsigned int originalBucket = bucketOf(unit->reportedAddress);
  void *resized = nullptr;
  // The guards are added to the request, so a size of zero still asks for a real block and does
  // not turn into a free.
  if (reportedSize <= SIZE_MAX - 2 * guardBytes)
    resized = realloc(unit->actualAddress, reportedSize + 2 * guardBytes);
  m_assert(resized != nullptr);

  // The old sizes leave the totals before the record is overwritten, and the new ones are added
  // once it is complete. The unit count stays, as it is still one block.
  stats.totalReportedMemory -= unit->reportedSize;
  stats.totalActualMemory -= unit->actualSize;
  unit->actualSize = reportedSize + 2 * guardBytes;
  unit->actualAddress = resized;
  unit->reportedSize = reportedSize;
  unit->reportedAddress = bytes(resized) + guardBytes;
  stampOwner(unit, reallocationType, sourceFile, sourceLine, sourceFunc);

  int logBucket = -1;
  // The bucket depends on the address alone, so a block resized in place stays where it is in its
  // chain.
  if (unit->reportedAddress != reportedAddress) {
    unlinkRecord(unit, originalBucket);
    linkRecord(unit);
    logBucket = static_cast<int>(bucketOf(unit->reportedAddress));
  }

  stats.totalReportedMemory += unit->reportedSize;
  stats.totalActualMemory += unit->actualSize;
  raisePeaks();
  // Only growth counts as newly allocated memory: going from 100 to 150 bytes adds 50, and
  // shrinking adds nothing. The guards are the same before and after, so both sums grow by the
  // same amount.
  if (unit->reportedSize > originalReportedSize) {
    stats.accumulatedReportedMemory += unit->reportedSize - originalReportedSize;
    stats.accumulatedActualMemory += unit->reportedSize - originalReportedSize;
  }

  // Starts at the old size so that the program's existing bytes survive. The guards have to be
  // written again because the postfix guard has moved with the end of the block.
  wipeWithPattern(unit, unusedPattern, originalReportedSize);
  m_validateAllocUnit(unit);
  if (alwaysValidateAll) m_validateAllAllocUnits();
  if (alwaysLogAll) logOkLine(unit->reportedAddress, logBucket);
  resetGlobals();
  return unit->reportedAddress;
}

void m_deallocator(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc,
                   unsigned int deallocationType, const void *reportedAddress) {
  if (alwaysLogAll)
    log("      %-40s %8s(" MMGR_ADDR ")", ownerString(sourceFile, sourceLine, sourceFunc),
        typeName(deallocationType), MMGR_ADDR_ARG(reportedAddress));

  sAllocUnit *unit = findAllocUnit(reportedAddress);
  m_assert(unit != nullptr);
  // Has to come before the wipe, which rewrites both guards and would hide any overrun.
  m_validateAllocUnit(unit);
  m_assert(deallocationType != m_alloc_unknown);
  m_assert(releaseMatches(deallocationType, unit->allocationType));
  m_assert(!unit->breakOnDealloc);

  // Starting from 0 covers all the program's bytes, and it must happen while the block is still
  // ours, before free().
  wipeWithPattern(unit, releasedPattern, 0);
  free(unit->actualAddress);
  // The record lives in the reservoir's memory, not in the freed block, so its fields can still be
  // read. returnRecord() zeroes them and therefore comes after the last use.
  unlinkRecord(unit, bucketOf(unit->reportedAddress));
  stats.totalReportedMemory -= unit->reportedSize;
  stats.totalActualMemory -= unit->actualSize;
  stats.totalAllocUnitCount--;
  if (unit->beforeProgramStart) --liveBlocksBeforeProgramStart;
  returnRecord(unit);
  resetGlobals();

  if (alwaysValidateAll) m_validateAllAllocUnits();
  // Static objects destroyed after the tracker still release blocks, so the report is made again
  // after each release to take those into account.
  if (staticDeinitTime) dumpLeakReport();
}

bool m_validateAddress(const void *reportedAddress) {
  // Null is answered here because findAllocUnit() would stop the program on it.
  return reportedAddress != nullptr && findAllocUnit(reportedAddress) != nullptr;
}

bool m_validateAllocUnit(const sAllocUnit *allocUnit) {
  for (unsigned int k = 0; k < paddingSize; ++k) {
    const uint32_t prefixWord = loadWord(prefixGuard(allocUnit) + k * sizeof(uint32_t));
    // The damage is logged and the unit dumped before the check below, which ends the program.
    if (prefixWord != prefixPattern) {
      // cppcheck-suppress ignoredReturnValue ; our log, not the maths one
      log("A memory allocation unit was corrupt because of an underrun:");
      m_dumpAllocUnit(allocUnit, "  ");
    }
    m_assert(prefixWord == prefixPattern);

    const uint32_t postfixWord = loadWord(postfixGuard(allocUnit) + k * sizeof(uint32_t));
    if (postfixWord != postfixPattern) {
      // cppcheck-suppress ignoredReturnValue ; our log, not the maths one
      log("A memory allocation unit was corrupt because of an overrun:");
      m_dumpAllocUnit(allocUnit, "  ");
    }
    m_assert(postfixWord == postfixPattern);
  }
  return true;
}

bool m_validateAllAllocUnits() {
  unsigned long long records = 0;
  unsigned long long problems = 0;
  forEachUnit([&](const sAllocUnit *unit) {
    ++records;
    if (!m_validateAllocUnit(unit)) ++problems;
  });
  // The records reached through the chains must equal the separately kept count; a difference
  // means a broken chain or a record linked without being counted.
  if (records != stats.totalAllocUnitCount) {
    // cppcheck-suppress ignoredReturnValue ; our log, not the maths one
    log("Memory tracking hash table corrupt!");
    ++problems;
  }
  m_assert(records == stats.totalAllocUnitCount);
  m_assert(problems == 0);
  return problems != 0;
}

size_t m_calcUnused(const sAllocUnit *allocUnit) {
  const auto *at = static_cast<const unsigned char *>(allocUnit->reportedAddress);
  size_t unused = 0;
  for (size_t offset = 0; offset < allocUnit->reportedSize; offset += sizeof(uint32_t)) {
    // Counts words that still hold the fill pattern. This is an estimate: a program value equal to
    // the pattern counts as unused, and a block allocated with wiping off shows little or nothing.
    if (loadWord(at + offset) == unusedPattern) unused += sizeof(uint32_t);
  }
  return unused;
}

size_t m_calcAllUnused() {
  size_t unused = 0;
  forEachUnit([&](const sAllocUnit *unit) { unused += m_calcUnused(unit); });
  return unused;
}

sMStats m_getMemoryStatistics() { return stats; }

// The reference points into the block's record. It stays good across reallocations but not past
// the release, when the record is zeroed and may serve another block.
bool &m_breakOnDealloc(void *reportedAddress) {
  sAllocUnit *unit = findAllocUnit(reportedAddress);
  m_assert(unit != nullptr);
  return unit->breakOnDealloc;
}

bool &m_breakOnRealloc(void *reportedAddress) {
  sAllocUnit *unit = findAllocUnit(reportedAddress);
  m_assert(unit != nullptr);
  m_assert(reallocatable(unit->allocationType));
  return unit->breakOnRealloc;
}

// Takes effect when the running count reaches exactly this number, so it must be set before then;
// 0 switches it off.
void m_breakOnAllocation(unsigned int count) { breakOnAllocationCount = count; }

// These four return references to the switches themselves, so a caller can assign to them as well
// as read them.
bool &m_alwaysValidateAll() { return alwaysValidateAll; }
bool &m_alwaysLogAll() { return alwaysLogAll; }
bool &m_alwaysWipeAll() { return alwaysWipeAll; }
bool &m_randomeWipe() { return randomWipe; }

#if VANTORIX_TRACKER_ACTIVE

// Every form of the global operators lands in the same two paths, so no block
// is ever handed out by one allocator and released by another.
void *operator new(size_t size) { return newPendingBlock(size, m_alloc_new, 0); }
void *operator new[](size_t size) { return newPendingBlock(size, m_alloc_new_array, 0); }
void *operator new(size_t size, const std::nothrow_t &) noexcept {
  return newPendingBlock(size, m_alloc_new, 0);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
  return newPendingBlock(size, m_alloc_new_array, 0);
}
// Alignments up to guardBytes end in plain malloc, larger ones in posix_memalign;
// obtainSystemBlock() chooses.
void *operator new(size_t size, std::align_val_t alignment) {
  return newPendingBlock(size, m_alloc_new, static_cast<size_t>(alignment));
}
void *operator new[](size_t size, std::align_val_t alignment) {
  return newPendingBlock(size, m_alloc_new_array, static_cast<size_t>(alignment));
}
void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return newPendingBlock(size, m_alloc_new, static_cast<size_t>(alignment));
}
void *operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return newPendingBlock(size, m_alloc_new_array, static_cast<size_t>(alignment));
}

void operator delete(void *address) noexcept { releaseBlock(address, m_alloc_delete); }
void operator delete[](void *address) noexcept { releaseBlock(address, m_alloc_delete_array); }
void operator delete(void *address, const std::nothrow_t &) noexcept {
  releaseBlock(address, m_alloc_delete);
}
void operator delete[](void *address, const std::nothrow_t &) noexcept {
  releaseBlock(address, m_alloc_delete_array);
}
// The size is ignored here and below, since the record already holds it.
void operator delete(void *address, size_t) noexcept { releaseBlock(address, m_alloc_delete); }
void operator delete[](void *address, size_t) noexcept {
  releaseBlock(address, m_alloc_delete_array);
}
// The alignment is not needed: the record keeps the start of the system block, and free() accepts
// memory from posix_memalign as well.
void operator delete(void *address, std::align_val_t) noexcept {
  releaseBlock(address, m_alloc_delete);
}
void operator delete[](void *address, std::align_val_t) noexcept {
  releaseBlock(address, m_alloc_delete_array);
}
void operator delete(void *address, std::align_val_t, const std::nothrow_t &) noexcept {
  releaseBlock(address, m_alloc_delete);
}
void operator delete[](void *address, std::align_val_t, const std::nothrow_t &) noexcept {
  releaseBlock(address, m_alloc_delete_array);
}
void operator delete(void *address, size_t, std::align_val_t) noexcept {
  releaseBlock(address, m_alloc_delete);
}
void operator delete[](void *address, size_t, std::align_val_t) noexcept {
  releaseBlock(address, m_alloc_delete_array);
}

// Placement forms with the owner given directly; the deletes run only when a
// constructor throws.
void *operator new(size_t reportedSize, const char *sourceFile, int sourceLine) {
  // This form receives no function name. An owner left by m_setOwner() is not used, though
  // allocate() still clears it.
  return newBlock(reportedSize, m_alloc_new, 0, sourceFile, sourceLine, "??");
}
void *operator new[](size_t reportedSize, const char *sourceFile, int sourceLine) {
  return newBlock(reportedSize, m_alloc_new_array, 0, sourceFile, sourceLine, "??");
}
void operator delete(void *reportedAddress, const char *, int) noexcept {
  releaseBlock(reportedAddress, m_alloc_delete);
}
void operator delete[](void *reportedAddress, const char *, int) noexcept {
  releaseBlock(reportedAddress, m_alloc_delete_array);
}

namespace {

// Constructed before, and so destroyed after, every ordinary static object of
// the program: the leak report sees their releases.
class MemStaticTimeTracker {
 public:
  MemStaticTimeTracker() {
    // Blocks allocated from here on no longer count as made before the program started.
    programStarted = true;
    doCleanupLogOnFirstRun();
  }
  ~MemStaticTimeTracker() {
    // Set before the report so that releases still to come each bring it up to date.
    staticDeinitTime = true;
    dumpLeakReport();
  }
};

// 101 is the earliest priority open to programs, as those up to 100 are reserved for the
// implementation. Objects without a priority are constructed later and destroyed sooner.
MemStaticTimeTracker mstt __attribute__((init_priority(101)));

}  // namespace

#else  // the system allocator stays in charge

// The file and line are dropped and the block comes from the ordinary global operator, so an
// ordinary delete releases it.
void *operator new(size_t reportedSize, const char *, int) { return ::operator new(reportedSize); }
void *operator new[](size_t reportedSize, const char *, int) {
  return ::operator new[](reportedSize);
}
void operator delete(void *reportedAddress, const char *, int) noexcept {
  ::operator delete(reportedAddress);
}
void operator delete[](void *reportedAddress, const char *, int) noexcept {
  ::operator delete[](reportedAddress);
}

#endif
