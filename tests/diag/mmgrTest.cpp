// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "diag/mmgr.h"
#include "diag/mmgr_internal.h"
#include "tests/harness/TempTree.h"

// Linked with --wrap=free: copies a chosen system block at the moment the
// tracker hands it back, so the release fill can be read without touching
// freed memory.
extern "C" void __real_free(void *block);

namespace {
// Start of the system block to watch, which lies 16 bytes before the address handed to the
// program. __wrap_free sets it back to null once it has made its copy, so a null value after a
// release shows that the block really reached free.
const void *watchedBlock;
// Holds 256 bytes, and __wrap_free copies releasedLength bytes without checking, so a watched
// block, both guards included, must fit. The one test that uses it copies 42.
unsigned char releasedBytes[256];
size_t releasedLength;
}  // namespace

// The linker sends calls to free in the linked objects here, and __real_free reaches the library's
// own function. The copy has to come first, because reading the block after __real_free would
// touch memory that is no longer owned.
extern "C" void __wrap_free(void *block) {
  // watchedBlock is null while nothing is watched, so without the first condition free(nullptr)
  // would count as a match and copy from a null pointer.
  if (block != nullptr && block == watchedBlock) {
    memcpy(releasedBytes, block, releasedLength);
    // One copy per watch: a later block placed at the same address cannot overwrite the bytes the
    // test is about to read.
    watchedBlock = nullptr;
  }
  __real_free(block);
}

namespace {

// The tracker's log folder of this test process, fixed when it started.
std::string logFile(const char *name) { return std::string(m_logFolder()) + "/" + name; }

std::string readFile(const std::string &path) {
  // Binary mode hands back carriage returns as they stand in the file, which crlfLines depends on.
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits a file of CR LF lines; a line feed without its carriage return fails.
std::vector<std::string> crlfLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "a\r\nb\r\n" gives two entries, "a" and "b": the final CR LF closes a line and does not open
  // an empty one. Empty text gives no entries.
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    // The unterminated rest is reported and left out of the result. The failure is not fatal, so
    // the caller's own line counts still run and come up one short.
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << text.substr(start);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // The search above stops at CR LF pairs, so a bare line feed would end up inside a piece; this
    // catches it there.
    EXPECT_EQ(std::string::npos, lines.back().find('\n')) << lines.back();
    start = end + 2;
  }
  return lines;
}

std::string address(const void *block, bool upper) {
  char text[32];
  // The result is 18 characters wide, "0x" and 16 digits with leading zeros. The allocation table
  // prints upper case digits and the log lower case ones, while the x stays small in both because
  // it belongs to the literal.
  snprintf(text, sizeof text, upper ? "0x%016" PRIXPTR : "0x%016" PRIxPTR,
           reinterpret_cast<uintptr_t>(block));
  return text;
}

std::string padded(const std::string &text, size_t width) {
  // The comparison guards the unsigned subtraction: with a text longer than width it would wrap to
  // a huge count. Such a text comes back unchanged.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

uint32_t wordAt(const unsigned char *at) {
  uint32_t word;
  // Copied rather than read through a cast pointer, since a word may start at any address: the
  // guard behind a 10 byte block starts at offset 10, which is not a multiple of four.
  memcpy(&word, at, sizeof word);
  return word;
}

// Each guard is four words, 16 bytes, so a tracked block takes 32 bytes more than was asked for.
// The statistics tests below count on that number.
void expectGuards(const unsigned char *prefix, const unsigned char *postfix) {
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(0xBAADF00Du, wordAt(prefix + 4 * k)) << "prefix word " << k;
    EXPECT_EQ(0xDEADC0DEu, wordAt(postfix + 4 * k)) << "postfix word " << k;
  }
}

// 132 characters with the blank at each end, the width the boxed title lines of the reports must
// have too.
const std::string ruleLine = " " + std::string(130, '-') + " ";

// The block's line of the allocation table, through a memory report.
std::string tableLineFor(const void *block) {
  // Overwriting keeps earlier reports out of the file, so a line found below describes the blocks
  // as they are now and not a former block at the same address.
  m_dumpMemoryReport("report.log", true);
  const std::vector<std::string> lines = crlfLines(readFile("report.log"));
  std::remove("report.log");
  const std::string wanted = address(block, true);
  for (const std::string &line : lines) {
    // A row starts with a six digit number and a blank, so the reported address fills columns 7 to
    // 24. The length test comes first because compare throws when its start lies beyond the end of
    // a short line.
    if (line.size() > 25 && line.compare(7, wanted.size(), wanted) == 0) return line;
  }
  ADD_FAILURE() << "no table line for " << wanted;
  return "";
}

// C stdio only: usable where a tracked allocation would disturb the counter.
unsigned int allocationNumberOf(const void *block) {
  FILE *fp = tmpfile();
  dumpAllocations(fp);
  // C requires a reposition between writing a stream and reading it back; this also returns to the
  // first row.
  rewind(fp);
  char line[512];
  unsigned int number = 0;
  while (fgets(line, sizeof line, fp) != nullptr) {
    unsigned int n;
    uintptr_t at;
    // Both fields must parse, so the headings drop out and the table's first two columns, number
    // and reported address, are left. Zero comes back when the block has no row.
    if (sscanf(line, "%u 0x%" SCNxPTR, &n, &at) == 2 && at == reinterpret_cast<uintptr_t>(block))
      number = n;
  }
  fclose(fp);
  return number;
}

// Ten bytes make two whole fill words and a tail of two bytes, so the test sees that the fill
// pattern is cut off at the block's end and does not run into the guard that starts at offset 10.
TEST(TrackerBlocks, FillsNewAndReleasedMemoryAndGuardsBothEnds) {
  auto *block = static_cast<unsigned char *>(::operator new[](10));
  EXPECT_EQ(0xFEEDFACEu, wordAt(block));
  EXPECT_EQ(0xFEEDFACEu, wordAt(block + 4));
  // The tail holds the first two bytes of the pattern as stored in memory. On a little-endian
  // machine 0xFEEDFACE begins with CE FA, and 0xDEADBEEF, checked after the release, with EF BE.
  EXPECT_EQ(0xCE, block[8]);
  EXPECT_EQ(0xFA, block[9]);
  expectGuards(block - 16, block + 10);

  // Watched from here on, just before the release, with the length of the whole system block: 10
  // bytes for the program plus 16 for each guard, 42 in all.
  watchedBlock = block - 16;
  releasedLength = 10 + 32;
  ::operator delete[](block);
  // Has to stop the test: had the block not reached __wrap_free, releasedBytes would hold no copy
  // of it and the checks below would say nothing about the release fill.
  ASSERT_EQ(nullptr, watchedBlock) << "the block did not go back to the system";
  const unsigned char *released = releasedBytes + 16;
  EXPECT_EQ(0xDEADBEEFu, wordAt(released));
  EXPECT_EQ(0xDEADBEEFu, wordAt(released + 4));
  EXPECT_EQ(0xEF, released[8]);
  EXPECT_EQ(0xBE, released[9]);
  // The release fill covers the program's ten bytes and leaves both guards as they were.
  expectGuards(releasedBytes, released + 10);
}

// Seeding twice with the same value replays the sequence: the first four numbers build the
// expected word here, and the tracker then draws the same four for its fill. Nothing else may call
// rand between the second srand and the allocation.
TEST(TrackerBlocks, RandomWipeTakesFourRandBytesPerFill) {
  srand(7);
  const uint32_t r1 = rand() & 0xFF, r2 = rand() & 0xFF, r3 = rand() & 0xFF, r4 = rand() & 0xFF;
  // The first number drawn lands in the top byte. With draws 1, 2, 3 and 4 the word is 0x01020304.
  // The parts are uint32_t so that the shift by 24 cannot overflow a signed int.
  const uint32_t pattern = (r1 << 24) | (r2 << 16) | (r3 << 8) | r4;
  srand(7);
  m_randomeWipe() = true;
  auto *block = static_cast<unsigned char *>(::operator new(8));
  // Switched off at once so that later blocks get the fixed pattern the other tests expect.
  m_randomeWipe() = false;
  EXPECT_EQ(pattern, wordAt(block));
  // The second word equals the first, so the four draws are made once for the whole fill and not
  // again for each word.
  EXPECT_EQ(pattern, wordAt(block + 4));
  expectGuards(block - 16, block + 8);
  ::operator delete(block);
}

// C++ demands a distinct, non-null address even for zero bytes. The tracker meets this by treating
// the request as one byte, and that one byte shows up in the statistics and in the table.
TEST(TrackerBlocks, ZeroBytesGiveDistinctOneByteBlocks) {
  const sMStats before = m_getMemoryStatistics();
  void *single = ::operator new(0);
  void *array = ::operator new[](0);
  const sMStats after = m_getMemoryStatistics();
  EXPECT_NE(single, array);
  EXPECT_TRUE(m_validateAddress(single));
  EXPECT_TRUE(m_validateAddress(array));
  EXPECT_EQ(before.totalReportedMemory + 2, after.totalReportedMemory);
  // Each block costs 1 byte plus 32 bytes of guards, so two of them add 66.
  EXPECT_EQ(before.totalActualMemory + 2 * 33, after.totalActualMemory);
  EXPECT_EQ(0x00000001u, std::stoul(tableLineFor(single).substr(26, 10), nullptr, 16));
  ::operator delete(single);
  ::operator delete[](array);
  EXPECT_FALSE(m_validateAddress(single));
}

// m_setOwner leaves an owner waiting for the next tracked operation. Releasing null must not use
// it up, otherwise the allocation that follows would be recorded under the wrong place or none.
TEST(TrackerBlocks, NullReleaseDoesNothingAndKeepsThePendingOwner) {
  const sMStats before = m_getMemoryStatistics();
  m_setOwner("src/kept_owner.cpp", 59, "??");
  ::operator delete(nullptr);
  ::operator delete[](nullptr);
#if __cpp_sized_deallocation
  ::operator delete(nullptr, sizeof(int));
#endif
  void *block = ::operator new(8);
  const sMStats after = m_getMemoryStatistics();
  // Exactly one unit and 8 bytes more: the null releases changed no counter.
  EXPECT_EQ(before.totalAllocUnitCount + 1, after.totalAllocUnitCount);
  EXPECT_EQ(before.totalReportedMemory + 8, after.totalReportedMemory);
  const std::string line = tableLineFor(block);
  EXPECT_EQ("kept_owner.cpp(00059)::??", line.substr(line.size() - 25)) << line;
  ::operator delete(block);
}

// Far more blocks than buckets: records share buckets, and each one is still
// found wherever it sits in its bucket's list.
TEST(TrackerBlocks, ManyLiveBlocksAreAllFoundAndReleased) {
  constexpr int blocks = 10000;
  std::vector<void *> held(blocks);
  // Read after the vector has its storage, so that this buffer belongs to the starting count and
  // does not disturb the comparisons below.
  const unsigned long long live = m_getMemoryStatistics().totalAllocUnitCount;
  for (void *&block : held) block = ::operator new(16);
  EXPECT_EQ(live + blocks, m_getMemoryStatistics().totalAllocUnitCount);
  EXPECT_FALSE(m_validateAllAllocUnits());  // the walk counts as many records as the statistics
  int found = 0;
  for (const void *block : held) found += m_validateAddress(block) ? 1 : 0;
  EXPECT_EQ(blocks, found);
  for (int i = 0; i < blocks; i += 2) ::operator delete(held[i]);  // from the middle of lists
  // The loop above took the even indexes upwards, this one takes the odd ones downwards from 9999
  // to 1. Together they release each block once, in an order unlike that of the allocations.
  for (int i = blocks - 1; i > 0; i -= 2) ::operator delete(held[i]);
  EXPECT_EQ(live, m_getMemoryStatistics().totalAllocUnitCount);
}

// Runs the nothrow, array, over-aligned, plain and sized forms, and lets the standard containers
// allocate as well. The live count must return to its starting value, which shows that each
// allocation form is matched by a release the tracker also sees.
TEST(TrackerOperators, EveryFormGoesThroughTheTracker) {
  // Stricter than the default alignment, so the guard in front of the block must not push the
  // address handed out off its 64 byte boundary. The size is rounded up from 100 to 128 bytes.
  struct alignas(64) sWide {
    unsigned char bytes[100];
  };
  const unsigned long long live = m_getMemoryStatistics().totalAllocUnitCount;

  int *single = new (std::nothrow) int(1);
  int *array = new (std::nothrow) int[3];
  sWide *wide = TRACKED_NEW sWide;
  sWide *wides = TRACKED_NEW sWide[2];
  void *sized = ::operator new(24);
  const void *const blocks[] = {single, array, wide, wides, sized};
  for (const void *block : blocks) EXPECT_TRUE(m_validateAddress(block));
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide) % 64);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wides) % 64);
  // Writes the full size of both allocations; if the tracker had reserved less, these writes would
  // run into the rear guard and the release would stop.
  memset(wide->bytes, 1, sizeof wide->bytes);
  memset(wides, 2, 2 * sizeof(sWide));
  {
    std::vector<std::string> texts(50, std::string(100, 'x'));
    // The vector takes one block for its elements and one for each of its 50 strings, as 100
    // characters are too long to be stored inside a string object. That makes 51 on top of the
    // five above.
    EXPECT_GE(m_getMemoryStatistics().totalAllocUnitCount, live + 5 + 51);
  }

  delete single;
  delete[] array;
  TRACKED_DELETE wide;  // the checks would stop here if any guard were off
  TRACKED_DELETE[] wides;
#if __cpp_sized_deallocation
  ::operator delete(sized, 24);
#else
  ::operator delete(sized);
#endif
  EXPECT_EQ(live, m_getMemoryStatistics().totalAllocUnitCount);
}

// Compares snapshots with a starting one instead of with fixed totals, since the test program
// itself holds tracked blocks. Tracked objects created between two snapshots would shift the
// counts.
TEST(TrackerStatistics, FollowAllocationsReallocationsAndReleases) {
  const sMStats start = m_getMemoryStatistics();
  void *block = ::operator new(100);
  sMStats now = m_getMemoryStatistics();
  EXPECT_EQ(start.totalReportedMemory + 100, now.totalReportedMemory);
  EXPECT_EQ(start.totalActualMemory + 132, now.totalActualMemory);
  EXPECT_EQ(start.totalAllocUnitCount + 1, now.totalAllocUnitCount);
  EXPECT_EQ(start.accumulatedReportedMemory + 100, now.accumulatedReportedMemory);
  EXPECT_EQ(start.accumulatedActualMemory + 132, now.accumulatedActualMemory);
  EXPECT_EQ(start.accumulatedAllocUnitCount + 1, now.accumulatedAllocUnitCount);
  // Lower bounds, because the peaks cover the whole run and an earlier test may have pushed them
  // far above the present totals.
  EXPECT_GE(now.peakReportedMemory, now.totalReportedMemory);
  EXPECT_GE(now.peakActualMemory, now.totalActualMemory);
  EXPECT_GE(now.peakAllocUnitCount, now.totalAllocUnitCount);
  ::operator delete(block);
  now = m_getMemoryStatistics();
  EXPECT_EQ(start.totalReportedMemory, now.totalReportedMemory);
  EXPECT_EQ(start.totalActualMemory, now.totalActualMemory);
  EXPECT_EQ(start.totalAllocUnitCount, now.totalAllocUnitCount);
  // A release lowers the current totals and leaves the accumulated ones, which count what was
  // handed out over the whole run.
  EXPECT_EQ(start.accumulatedAllocUnitCount + 1, now.accumulatedAllocUnitCount);

  // Growing keeps the content and fills only the new part; shrinking keeps
  // what fits. Both leave intact guards (checked again on release).
  const sMStats beforeResize = m_getMemoryStatistics();
  auto *bytes =
      static_cast<unsigned char *>(m_allocator("src/resize.cpp", 10, "??", m_alloc_malloc, 6));
  memset(bytes, 0x11, 6);
  bytes = static_cast<unsigned char *>(
      m_reallocator("src/resize.cpp", 11, "??", m_alloc_realloc, 14, bytes));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(0x11, bytes[i]) << i;
  // The eight bytes from offset 6 to 13 are the new part: two fill words, read at offsets 6 and
  // 10.
  EXPECT_EQ(0xFEEDFACEu, wordAt(bytes + 6));
  EXPECT_EQ(0xFEEDFACEu, wordAt(bytes + 10));
  now = m_getMemoryStatistics();
  EXPECT_EQ(beforeResize.totalReportedMemory + 14, now.totalReportedMemory);
  EXPECT_EQ(beforeResize.totalActualMemory + 46, now.totalActualMemory);
  // A reallocation adds just its growth to the accumulated bytes: 6 for the first request and 8
  // for the step to 14, not 6 + 14. It stays the same unit, so the accumulated count rises by one
  // for the pair of calls.
  EXPECT_EQ(beforeResize.accumulatedReportedMemory + 14, now.accumulatedReportedMemory);
  EXPECT_EQ(beforeResize.accumulatedAllocUnitCount + 1, now.accumulatedAllocUnitCount);
  {
    // Scoped so that the row's string, itself a tracked block, is gone before the totals are
    // compared with beforeResize again.
    const std::string line = tableLineFor(bytes);
    EXPECT_NE(std::string::npos, line.find(" realloc "));
    EXPECT_EQ("resize.cpp(00011)::??", line.substr(line.size() - 21)) << line;
  }

  bytes = static_cast<unsigned char *>(
      m_reallocator("src/resize.cpp", 12, "??", m_alloc_realloc, 3, bytes));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0x11, bytes[i]) << i;
  EXPECT_EQ(beforeResize.totalReportedMemory + 3, m_getMemoryStatistics().totalReportedMemory);
  m_deallocator("src/resize.cpp", 13, "??", m_alloc_free, bytes);
  EXPECT_EQ(beforeResize.totalAllocUnitCount, m_getMemoryStatistics().totalAllocUnitCount);
}

TEST(TrackerOwner, RecordsKeepTheBaseNameAndPrintFiveDigitLines) {
  // The case table keeps pointers into these two strings, so they must live until the loop below
  // is done.
  const std::string longFile = "dir/" + std::string(50, 'f') + ".cpp";
  const std::string longFunc(45, 'g');
  struct sOwnerCase {
    const char *file;
    unsigned int line;
    const char *func;
    std::string text;
  };
  // The backslash in the null case keeps the compiler from reading two question marks and a
  // parenthesis as a trigraph; the text itself holds plain question marks.
  const sOwnerCase cases[] = {
      {"core/cUtil.cpp", 59, "??", "cUtil.cpp(00059)::??"},
      {"/src/players/cPlayer.cpp", 123456, "??", "cPlayer.cpp(123456)::??"},
      {"C:\\src\\media\\cSound.cpp", 7, "load", "cSound.cpp(00007)::load"},
      {nullptr, 0, nullptr, "?\?(00000)::??"},
      // the record holds at most 39 characters of each name
      {longFile.c_str(), 1, longFunc.c_str(),
       std::string(39, 'f') + "(00001)::" + std::string(39, 'g')},
  };
  for (const sOwnerCase &owner : cases) {
    // Set directly before the allocation, since the owner goes to the next tracked operation and a
    // string built in between could take it.
    m_setOwner(owner.file, owner.line, owner.func);
    void *block = ::operator new(4);
    const std::string line = tableLineFor(block);
    // Must stop the test on a short line: the subtraction below is unsigned, so with the empty
    // line of a failed lookup it would wrap and substr would throw.
    ASSERT_GE(line.size(), owner.text.size());
    EXPECT_EQ(owner.text, line.substr(line.size() - owner.text.size())) << line;
    ::operator delete(block);
  }
  // The placement form names its owner itself.
  int *direct = new ("src/direct.cpp", 321) int(4);
  const std::string line = tableLineFor(direct);
  EXPECT_EQ("direct.cpp(00321)::??", line.substr(line.size() - 21)) << line;
  // The method column starts at 78 and is padded to eight characters.
  EXPECT_EQ("new     ", line.substr(78, 8));
  delete direct;
  // The text itself is cut at 89 characters.
  EXPECT_EQ(89u, strlen(mmgr::ownerString("a.cpp", 1, std::string(100, 'h').c_str())));
}

// A size changes unit just above the limit and not on it: 1024 is still bytes and 1048576 still
// reads 1024.00K, one byte more switches to M. There is no larger unit, so three gibibytes read
// 3072.00M.
TEST(TrackerFormats, SizesAndCommas) {
  struct sSizeCase {
    unsigned long long size;
    const char *text;
  };
  // The number is padded to ten characters; the last case needs thirteen and widens the text
  // instead of being cut.
  const sSizeCase sizes[] = {
      {0, "         0 bytes     "},       {1024, "     1,024 bytes     "},
      {1025, "     1,025 (   1.00K)"},    {1048576, " 1,048,576 (1024.00K)"},
      {1048577, " 1,048,577 (   1.00M)"}, {3221225472ull, "3,221,225,472 (3072.00M)"},
  };
  for (const sSizeCase &size : sizes)
    EXPECT_STREQ(size.text, mmgr::memorySizeString(size.size)) << size.size;

  struct sCommaCase {
    unsigned long long value;
    const char *text;
  };
  const sCommaCase numbers[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {4294967295ull, "4,294,967,295"},
  };
  for (const sCommaCase &number : numbers)
    EXPECT_STREQ(number.text, mmgr::insertCommas(number.value)) << number.value;
}

// With the flag on, an allocation logs two lines, its owner with the size and then the address,
// and a release logs one. The expected columns are built from the same widths, so a shift in
// either format shows up.
TEST(TrackerLog, AlwaysLogAllWritesOwnerAndAddressLinesInColumns) {
  std::remove(logFile("memory.log").c_str());
  m_alwaysLogAll() = true;
  m_setOwner("src/log_site.cpp", 42, "??");
  void *block = ::operator new(1000);
  // The address is saved as an integer now, because the pointer's value must not be used once the
  // block is released.
  const uintptr_t at = reinterpret_cast<uintptr_t>(block);
  m_setOwner("src/log_site.cpp", 43, "??");
  ::operator delete(block);
  m_alwaysLogAll() = false;
  // Built after logging is switched off: this string may allocate, and its lines would otherwise
  // join the three that are expected.
  const std::string text = address(reinterpret_cast<const void *>(at), false);

  const std::vector<std::string> lines = crlfLines(readFile(logFile("memory.log")));
  std::remove(logFile("memory.log").c_str());
  ASSERT_EQ(3u, lines.size());
  // The bucket is the address without its low four bits, taken modulo 4096. An address ending in
  // 0x12340 gives 0x1234, of which 0x234 remains, printed as 564.
  const std::string hash = std::to_string((at >> 4) & 4095);
  EXPECT_TRUE(std::regex_match(lines[0].substr(0, 5), std::regex("[0-9]{5}"))) << lines[0];
  EXPECT_EQ(" " + padded("log_site.cpp(00042)::??", 40) + "      new" + std::string(20, ' ') +
                ":      1,000 bytes     ",
            lines[0].substr(5));
  // The 73 blanks put the colon of "OK:" in column 75, below the colon that precedes the size in
  // the line above.
  EXPECT_EQ(std::string(73, ' ') + "OK: " + text + " (hash: " + hash + ")", lines[1]);
  EXPECT_EQ(std::string(6, ' ') + padded("log_site.cpp(00043)::??", 40) + "   delete(" + text + ")",
            lines[2]);
  // The colons line up, and the blank run stands where the address would.
  EXPECT_EQ(lines[0].rfind(": "), lines[1].find("OK: ") + 2);
  // The owner and method columns end at 55. The allocation line has 20 blanks from there, just as
  // many as the bracketed address of the release line takes: 18 characters and two parentheses.
  EXPECT_EQ(lines[0].find("    ", 55), lines[2].rfind('('));
}

TEST(TrackerReports, MemoryReportLayout) {
  void *block = ::operator new[](10);
  // Unused memory is found by looking for words that still hold the fill pattern. Changing one
  // byte makes the first word count as used; the second still matches and gives the 4 bytes
  // expected in the row below.
  static_cast<unsigned char *>(block)[0] = 0;  // one word no longer unused
  // The figures and the report must describe the same moment, so no tracked allocation may come
  // between here and the dump. The strings that hold the report are created after it.
  const sMStats stats = m_getMemoryStatistics();
  const size_t unused = m_calcAllUnused();
  m_dumpMemoryReport("report.log", true);
  const std::vector<std::string> lines = crlfLines(readFile("report.log"));
  std::remove("report.log");
  // 33 frame lines and 3 heading lines make 36, so one more means at least one block row. Stopping
  // here also keeps the fixed indexes below in range.
  ASSERT_GT(lines.size(), 36u);

  const std::regex banner(
      "\\|                                             Memory report for: "
      "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}                                   "
      "            \\|");
  EXPECT_TRUE(std::regex_match(lines[1], banner)) << lines[1];
  char count[64];
  snprintf(count, sizeof count, "%10s", mmgr::insertCommas(stats.totalAllocUnitCount));
  char peakCount[64];
  snprintf(peakCount, sizeof peakCount, "%10s", mmgr::insertCommas(stats.peakAllocUnitCount));
  // Copies the formatted text into a string of its own, so the expected lines do not depend on how
  // long memorySizeString keeps its result.
  auto size = [](unsigned long long bytes) { return std::string(mmgr::memorySizeString(bytes)); };
  // The report from its first line down to the blank before the table, one entry per line. The
  // order matters, as entry i is compared with line i; entry 1 is a placeholder for the title that
  // carries the date.
  const std::string frame[] = {
      ruleLine,
      "",  // the title banner, above
      ruleLine,
      "",
      "",
      ruleLine,
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the banner lines are split in two
      "|                                                           T O T A L S                 "
      "                                           |",
      ruleLine,
      std::string("              Allocation unit count: ") + count,
      "            Reported to application: " + size(stats.totalReportedMemory),
      "         Actual total memory in use: " + size(stats.totalActualMemory),
      "           Memory tracking overhead: " +
          size(stats.totalActualMemory - stats.totalReportedMemory),
      "",
      ruleLine,
      "|                                                            P E A K S                  "
      "                                           |",
      ruleLine,
      std::string("              Allocation unit count: ") + peakCount,
      "            Reported to application: " + size(stats.peakReportedMemory),
      "                             Actual: " + size(stats.peakActualMemory),
      "           Memory tracking overhead: " +
          size(stats.peakActualMemory - stats.peakReportedMemory),
      "",
      ruleLine,
      "|                                                      A C C U M U L A T E D            "
      "                                           |",
      ruleLine,
      "              Allocation unit count: " + size(stats.accumulatedAllocUnitCount),
      "            Reported to application: " + size(stats.accumulatedReportedMemory),
      "                             Actual: " + size(stats.accumulatedActualMemory),
      "",
      ruleLine,
      "|                                                           U N U S E D                 "
      "                                           |",
      ruleLine,
      "    Memory allocated but not in use: " + size(unused),
      "",
  };
  const size_t frameLines = sizeof frame / sizeof frame[0];
  for (size_t i = 0; i < frameLines; ++i) {
    if (i != 1) {
      EXPECT_EQ(frame[i], lines[i]) << "line " << i;
    }
    // rfind with position 0 looks at the first character alone, so this picks the rules and the
    // boxed titles, the lines that must be exactly 132 wide.
    if (frame[i] == ruleLine || frame[i].rfind('|', 0) == 0) {
      EXPECT_EQ(132u, lines[i].size());
    }
  }

  // The table: widened address columns, one line per live block, aligned.
  EXPECT_EQ(
      "Alloc.   Addr               Size       Addr               Size                        "
      "BreakOn BreakOn              ",
      lines[frameLines]);
  EXPECT_EQ(
      "Number Reported           Reported    Actual             Actual     Unused    Method  "
      "Dealloc Realloc Allocated by ",
      lines[frameLines + 1]);
  EXPECT_EQ("------ " + std::string(18, '-') + " ---------- " + std::string(18, '-') +
                " ---------- ---------- -------- ------- ------- " + std::string(51, '-') + " ",
            lines[frameLines + 2]);
  // Fixed widths throughout, with the method padded to eight characters. tableLineFor and the
  // column checks in these tests cut rows at offsets that follow from this shape.
  const std::regex row(
      "[0-9]{6} 0x[0-9A-F]{16} 0x[0-9A-F]{8} 0x[0-9A-F]{16} 0x[0-9A-F]{8} 0x[0-9A-F]{8} "
      "(Unknown |new     |new\\[\\]   |malloc  |calloc  |realloc |delete  |delete\\[\\]|free    )"
      "    [YN]       [YN]    .+");
  for (size_t i = frameLines + 3; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], row)) << lines[i];
  // What remains after the frame and three heading lines is one row per live unit, so a block
  // missing from the table or listed twice changes the count.
  EXPECT_EQ(stats.totalAllocUnitCount, lines.size() - frameLines - 3);

  const std::string line = tableLineFor(block);
  // The actual address is where the system block begins, 16 bytes before the one the program got.
  // The sizes that follow are 10 and 42 in hexadecimal.
  EXPECT_EQ(address(static_cast<unsigned char *>(block) - 16, true), line.substr(37, 18));
  EXPECT_EQ("0x0000000A", line.substr(26, 10));
  EXPECT_EQ("0x0000002A", line.substr(56, 10));
  EXPECT_EQ("0x00000004", line.substr(67, 10));  // 10 bytes, one word written over
  EXPECT_EQ("new[]   ", line.substr(78, 8));
  ::operator delete[](block);
}

TEST(TrackerReports, MemoryReportAppendsUnlessOverwriting) {
  auto reports = [] {
    const std::string text = readFile("report.log");
    size_t count = 0;
    // Each report has this title once, so counting it counts the reports in the file.
    for (size_t at = text.find("Memory report for:"); at != std::string::npos;
         at = text.find("Memory report for:", at + 1))
      ++count;
    return count;
  };
  m_dumpMemoryReport("report.log", true);
  EXPECT_EQ(1u, reports());
  m_dumpMemoryReport("report.log", false);
  EXPECT_EQ(2u, reports());
  m_dumpMemoryReport("report.log", true);
  EXPECT_EQ(1u, reports());
  std::remove("report.log");
}

// The helper run from the folder `work` of `run`, with the environment
// `env` (NAME=VALUE words, quoted for the shell); its exit status, or -1.
int runHelper(const TempTree &run, const std::string &env, const std::string &args) {
  // Named first: cppcheck, not knowing the macro, misreads literals pasted to it.
  const std::string helper = MMGR_EXIT_HELPER;
  // Both variables are removed before env sets its own, so the folder the helper picks depends on
  // the case and not on the account running the tests.
  const std::string command = "mkdir -p '" + run.path("work") + "' && cd '" + run.path("work") +
                              "' && env -u XDG_STATE_HOME -u HOME " + env + " '" + helper + "' " +
                              args;
  const int status = std::system(command.c_str());
  // system returns a wait status, not an exit status, so it has to be unpacked. A shell that did
  // not exit normally gives -1, which matches none of the expected values.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program ending normally: the leak report is written while the statics
// go and rewritten by the helper library's later release; the block that the
// library keeps from before the program started is no leak of the program's;
// memory.log from the last run is gone. Both live in the state folder, made
// if missing; a stranger's files of those names in the working folder stay.
TEST(TrackerExit, LeakReportListsTheBlocksLiveAtTheLastRelease) {
  struct sLeakCase {
    int leaks;
    const char *countLine;
  };
  const sLeakCase cases[] = {
      {0, "Congratulations! No memory leaks found!"},
      {1, "1 memory leak found:"},
      {2, "2 memory leaks found:"},
  };
  const std::regex banner(
      "\\|                                          Memory leak report for:  "
      "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}                                   "
      "         \\|");
  for (const sLeakCase &leakCase : cases) {
    SCOPED_TRACE(leakCase.leaks);
    TempTree run;
    // An earlier log in the state folder must be removed by the run, while the files of the same
    // names in the working folder must keep their bytes.
    run.write("state/vantorix/memory.log", "from an earlier run\r\n");
    run.write("work/memory.log", "a stranger's\n");
    run.write("work/memleaks.log", "a stranger's\n");
    ASSERT_EQ(0, runHelper(run, "XDG_STATE_HOME='" + run.path("state") + "'",
                           std::to_string(leakCase.leaks)));
    EXPECT_FALSE(run.exists("state/vantorix/memory.log"));
    EXPECT_EQ(run.read("work/memory.log"), "a stranger's\n");
    EXPECT_EQ(run.read("work/memleaks.log"), "a stranger's\n");

    const std::vector<std::string> lines = crlfLines(run.read("state/vantorix/memleaks.log"));
    // Three banner lines, two blanks, the count line and a blank make 7. Leaks add three heading
    // lines and a row each, so two leaks give 12 lines.
    const size_t expected = leakCase.leaks == 0 ? 7 : 10 + leakCase.leaks;
    ASSERT_EQ(expected, lines.size());
    EXPECT_EQ(ruleLine, lines[0]);
    EXPECT_TRUE(std::regex_match(lines[1], banner)) << lines[1];
    EXPECT_EQ(132u, lines[1].size());
    EXPECT_EQ(ruleLine, lines[2]);
    EXPECT_EQ("", lines[3]);
    EXPECT_EQ("", lines[4]);
    EXPECT_EQ(leakCase.countLine, lines[5]);
    EXPECT_EQ("", lines[6]);
    if (leakCase.leaks == 0) continue;
    EXPECT_EQ(0u, lines[7].rfind("Alloc.", 0));
    for (size_t i = 10; i < lines.size(); ++i) {
      EXPECT_NE(std::string::npos, lines[i].find(" new[]   "));
      // The row must end with the helper's source file, which shows that the leak is charged to
      // the place that made it. The line number is left open.
      EXPECT_TRUE(
          std::regex_search(lines[i], std::regex(" mmgr_exit_helper\\.cpp\\([0-9]{5}\\)::\\?\\?$")))
          << lines[i];
    }
  }
}

// Where the reports go: XDG_STATE_HOME when it is a full path, else the
// convention's folder in the home; with neither, nowhere.
TEST(TrackerExit, TheStateFolderFollowsTheEnvironment) {
  struct sFolderCase {
    const char *env;     // with @ for the scratch folder
    const char *report;  // memleaks.log's place in the scratch folder, nullptr: none
  };
  // A trailing slash changes nothing, and an empty or relative XDG_STATE_HOME counts as unset, so
  // the home is used. When that is missing too, the run must still succeed and leave no file
  // behind.
  const sFolderCase cases[] = {
      {"XDG_STATE_HOME=@/state", "state/vantorix/memleaks.log"},
      {"XDG_STATE_HOME=@/state/ HOME=@/home", "state/vantorix/memleaks.log"},
      {"HOME=@/home", "home/.local/state/vantorix/memleaks.log"},
      {"XDG_STATE_HOME= HOME=@/home", "home/.local/state/vantorix/memleaks.log"},
      {"XDG_STATE_HOME=state HOME=@/home", "home/.local/state/vantorix/memleaks.log"},
      {"XDG_STATE_HOME=state", nullptr},
      {"", nullptr},
  };
  for (const sFolderCase &folderCase : cases) {
    SCOPED_TRACE(folderCase.env);
    TempTree run;
    const std::string env = std::regex_replace(folderCase.env, std::regex("@"), run.root());
    ASSERT_EQ(0, runHelper(run, env, "0"));
    if (folderCase.report != nullptr) {
      EXPECT_NE(run.read(folderCase.report).find("Congratulations! No memory leaks found!"),
                std::string::npos);
      struct stat st;
      ASSERT_EQ(0, stat(run.path(folderCase.report).c_str(), &st));
      const std::string folder =
          run.path(folderCase.report).substr(0, run.path(folderCase.report).rfind('/'));
      ASSERT_EQ(0, stat(folder.c_str(), &st));
      // The mask leaves the permission bits and drops the file type that st_mode also carries.
      EXPECT_EQ(0700u, st.st_mode & 0777u) << "a new state folder is the player's alone";
    }
    // Nothing anywhere else in the scratch folder, the working folder included.
    const std::string listing = "cd '" + run.root() + "' && find . -type f > ../files.txt";
    ASSERT_EQ(0, std::system(listing.c_str()));
    std::string files = readFile(run.root() + "/../files.txt");
    std::remove((run.root() + "/../files.txt").c_str());
    // The whole listing must be the one report, which also rules out a leftover memory.log.
    // Folders do not show up, as find was asked for plain files.
    EXPECT_EQ(files, folderCase.report ? std::string("./") + folderCase.report + "\n" : "");
  }
}

// A symlink planted where a report goes is never followed: its target keeps
// its bytes and the report is a file of its own.
TEST(TrackerExit, ReportsNeverWriteThroughAPlantedSymlink) {
  TempTree run;
  run.write("target", "precious\n");
  // Creates the state folder beforehand, since the link has to stand in it before the helper runs.
  run.write("state/vantorix/.keep", "");
  const std::string report = run.path("state/vantorix/memleaks.log");
  ASSERT_EQ(symlink(run.path("target").c_str(), report.c_str()), 0);
  EXPECT_EQ(0, runHelper(run, "XDG_STATE_HOME='" + run.path("state") + "'", "0"));
  EXPECT_EQ(run.read("target"), "precious\n");
  struct stat st;
  // lstat looks at the entry itself. stat would follow a link and report its target as a regular
  // file, so the next check would pass even with the link still in place.
  ASSERT_EQ(lstat(report.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(readFile(report).find("Congratulations! No memory leaks found!"), std::string::npos);

  // memory.log: a line logged after the link was planted goes nowhere near the target.
  std::remove(logFile("memory.log").c_str());
  // This half uses the tracker in the test process, so the link goes into that process's own log
  // folder and not into the scratch folder of the helper.
  ASSERT_EQ(symlink(run.path("target").c_str(), logFile("memory.log").c_str()), 0);
  m_alwaysLogAll() = true;
  m_setOwner("src/log_site.cpp", 44, "??");
  ::operator delete(::operator new(16));
  m_alwaysLogAll() = false;
  EXPECT_EQ(run.read("target"), "precious\n");
  // Removes whatever stands under that name; if it is the link, its target is untouched.
  std::remove(logFile("memory.log").c_str());
}

// A state folder that cannot take the reports (here its parent is a file)
// costs the reports only: the program still ends with its own exit status.
TEST(TrackerExit, NoWritableStateFolderSkipsTheReports) {
  TempTree run;
  // A plain file where the folder's parent should be means that vantorix cannot be created below
  // it. The helper also leaks one block here, so there is something to report when the folder
  // fails.
  run.write("state", "a file, not a folder\n");
  EXPECT_EQ(0, runHelper(run, "XDG_STATE_HOME='" + run.path("state") + "'", "1"));
  EXPECT_EQ(run.read("state"), "a file, not a folder\n");
}

// The optimiser drops a write into a block that nothing reads before its
// release; this makes the write visible, as it is when real code does it.
void keepWrites(const volatile void *block) { asm volatile("" : : "r"(block) : "memory"); }

// Index 10 is the first byte behind the block and so the first byte of the rear guard. The write
// itself goes unnoticed; the check runs at the release. The volatile pointer is read afresh at
// each use, which keeps the compiler from tying the index to the known size.
void overrunOneByte() {
  char *volatile block = TRACKED_NEW char[10];
  block[10] = 'x';
  keepWrites(block);
  TRACKED_DELETE[] block;
}

// Index -1 is the last byte of the front guard, in its fourth word, so the check has to cover the
// whole guard and not just its first word.
void underrunOneByte() {
  char *volatile block = TRACKED_NEW char[10];
  block[-1] = 'x';
  keepWrites(block);
  TRACKED_DELETE[] block;
}

// The damaging code runs in a child process that the failed check ends. The damage stays there,
// while the log file the child wrote remains for this process to read.
TEST(TrackerChecksDeathTest, DamagedGuardIsLoggedWithItsRecordThenStops) {
  struct sDamage {
    void (*provoke)();
    const char *condition;
    const char *message;
  };
  const sDamage damages[] = {
      {overrunOneByte, "postfixWord == postfixPattern",
       "A memory allocation unit was corrupt because of an overrun:"},
      {underrunOneByte, "prefixWord == prefixPattern",
       "A memory allocation unit was corrupt because of an underrun:"},
  };
  // The seven lines that follow the message, in the order they are logged, since entry i is
  // matched against line i + 1. The sizes show the same 10 and 42 bytes as the table.
  const char *const record[] = {
      "  Address \\(reported\\): 0x[0-9a-f]{16}",
      "  Address \\(actual\\)  : 0x[0-9a-f]{16}",
      "  Size \\(reported\\)   : 0x0000000A \\(        10 bytes     \\)",
      "  Size \\(actual\\)     : 0x0000002A \\(        42 bytes     \\)",
      "  Owner             : mmgrTest\\.cpp\\([0-9]+\\)::\\?\\?",
      "  Allocation type   : new\\[\\]",
      "  Allocation number : [0-9]+",
  };
  for (const sDamage &damage : damages) {
    SCOPED_TRACE(damage.message);
    // Starts each case without a log, so that the eight lines counted below come from this one
    // child.
    std::remove(logFile("memory.log").c_str());
    EXPECT_DEATH(damage.provoke(), damage.condition);
    const std::vector<std::string> lines = crlfLines(readFile(logFile("memory.log")));
    std::remove(logFile("memory.log").c_str());
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ(damage.message, lines[0]);
    for (int i = 0; i < 7; ++i)
      EXPECT_TRUE(std::regex_match(lines[i + 1], std::regex(record[i]))) << lines[i + 1];
    // The labels are padded so that the values start in column 22; stoull accepts the 0x in front
    // when the base is 16.
    const unsigned long long reported = std::stoull(lines[1].substr(22), nullptr, 16);
    const unsigned long long actual = std::stoull(lines[2].substr(22), nullptr, 16);
    EXPECT_EQ(actual + 16, reported);
  }
}

// Each case breaks one rule, and the text of the failed condition shows which check stopped it. As
// the cases run in child processes, the marks, flags and damage they set do not reach later tests.
TEST(TrackerChecksDeathTest, MisuseStopsAtTheCheckThatNamesIt) {
  struct sStop {
    const char *what;
    void (*provoke)();
    const char *condition;
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // sStop.
  const sStop stops[] = {
      {"new[] released with delete",
       [] {
         char *volatile block = TRACKED_NEW char[4];
         TRACKED_DELETE block;
       },
       "releaseMatches\\(deallocationType, unit->allocationType\\)"},
      {"new released with delete[]",
       [] {
         int *volatile block = TRACKED_NEW int(3);
         TRACKED_DELETE[] block;
       },
       "releaseMatches\\(deallocationType, unit->allocationType\\)"},
      {"an address never handed out",
       [] {
         // A valid address, but of a static object, so the tracker has no record of it and the
         // lookup itself must fail.
         static int notABlock;
         void *volatile block = &notABlock;
         ::operator delete(block);
       },
       "unit != nullptr"},
      {"a block marked to break on release",
       [] {
         void *block = ::operator new(4);
         m_breakOnDealloc(block) = true;
         ::operator delete(block);
       },
       "!unit->breakOnDealloc"},
      {"the allocation marked as break point",
       [] {
         void *block = ::operator new(4);
         // Numbers rise by one per allocation, so the one after this block is the next allocation
         // made. That holds because allocationNumberOf works without tracked allocations of its
         // own.
         m_breakOnAllocation(allocationNumberOf(block) + 1);
         keepWrites(::operator new(4));
       },
       "currentAllocationCount != breakOnAllocationCount"},
      {"a new block reallocated",
       [] {
         void *block = ::operator new(4);
         m_reallocator("src/x.cpp", 1, "??", m_alloc_realloc, 8, block);
       },
       "reallocatable\\(unit->allocationType\\)"},
      {"a block marked to break on reallocation",
       [] {
         // Taken as a malloc block, because a block from new is refused for its type, as the case
         // before shows, and would not test the mark.
         void *block = m_allocator("src/x.cpp", 1, "??", m_alloc_malloc, 4);
         m_breakOnRealloc(block) = true;
         m_reallocator("src/x.cpp", 2, "??", m_alloc_realloc, 8, block);
       },
       "!unit->breakOnRealloc"},
      {"reallocating an address never handed out",
       [] {
         static int notABlock;
         m_reallocator("src/x.cpp", 1, "??", m_alloc_realloc, 8, &notABlock);
       },
       "unit != nullptr"},
      {"a damaged block met by validating everything",
       [] {
         m_alwaysValidateAll() = true;
         char *volatile damaged = static_cast<char *>(::operator new(4));
         damaged[4] = 'x';
         keepWrites(damaged);
         // The damaged block is not released here. With validation on, the next allocation checks
         // the blocks that are already live and stops on it.
         keepWrites(::operator new(4));
       },
       "postfixWord == postfixPattern"},
  };
  for (const sStop &stop : stops) {
    SCOPED_TRACE(stop.what);
    EXPECT_DEATH(stop.provoke(), stop.condition);
  }
  // A failed check writes its record to the log, so the file the children leave is cleared away
  // for the next test or run.
  std::remove(logFile("memory.log").c_str());
}

}  // namespace
