// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Owner and number texts, the record dump, the leak report and the memory
// report.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "diag/mmgr.h"
#include "diag/mmgr_internal.h"

namespace mmgr {

namespace {
// The process umask can clear more of these bits when a report is created.
constexpr mode_t kReportFileMode = 0644;
// New folders on the way to the log folder: private to the player, as the
// state folder's convention asks.
constexpr mode_t kFolderMode = 0700;
constexpr const char kGameFolder[] = "vantorix";
constexpr const char kStateUnderHome[] = ".local/state";

// Zero-initialised like the flag below it, so both can be read before any constructor has run. An
// empty string means there is no folder, and the report helpers below test for exactly that.
char logFolder[PATH_MAX];
bool logFolderResolved = false;

// An unset variable arrives as null and an empty one as "", and both fail here just as a relative
// path does.
bool absolute(const char *dir) { return dir != nullptr && dir[0] == '/'; }

// Fixed storage and no std::string: this runs before the program's statics
// and must not allocate through the tracked operators.
void resolveLogFolder() {
  // Set before anything can fail, so a run without a usable folder doesn't read the environment
  // again on each call.
  logFolderResolved = true;
  const char *state = getenv("XDG_STATE_HOME");
  const char *home = getenv("HOME");
  // Stays -1 when neither variable is absolute, which sends that case into the same branch as a
  // path that doesn't fit.
  int length = -1;
  if (absolute(state)) {
    length = snprintf(logFolder, sizeof logFolder, "%s/%s", state, kGameFolder);
  } else if (absolute(home)) {
    length = snprintf(logFolder, sizeof logFolder, "%s/%s/%s", home, kStateUnderHome, kGameFolder);
  }
  // snprintf returns the length it needed, so a result of sizeof or more means the text was cut. A
  // cut path would name some other folder, so it is dropped altogether.
  if (length < 0 || static_cast<size_t>(length) >= sizeof logFolder) {
    logFolder[0] = '\0';
    return;
  }
  // "//" where a variable ended in '/', for the folder as it is printed.
  char *to = logFolder;
  // Squeezes the path in place; `to` never gets ahead of `from`, so no unread character is
  // overwritten. HOME=/home/p/ first gives /home/p//.local/state/vantorix and ends as
  // /home/p/.local/state/vantorix. The test `to > logFolder` keeps to[-1] inside the buffer for
  // the first character.
  for (const char *from = logFolder; *from != '\0'; ++from) {
    if (!(*from == '/' && to > logFolder && to[-1] == '/')) *to++ = *from;
  }
  *to = '\0';
}

// stat follows symlinks, so a link that leads to a folder counts as one.
bool isFolder(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The log folder and its missing parents.
bool makeLogFolder() {
  char path[PATH_MAX];
  // A private copy, because the loop below cuts the path at each slash and m_logFolder() hands out
  // the shared buffer.
  snprintf(path, sizeof path, "%s", m_logFolder());
  if (path[0] == '\0') return false;
  // The search starts after the leading slash, so mkdir is never given an empty path for the root.
  // For /home/p/.local/state/vantorix the loop makes /home, /home/p, /home/p/.local and
  // /home/p/.local/state; the last folder has no slash after it and is made below the loop.
  for (char *slash = strchr(path + 1, '/'); slash != nullptr; slash = strchr(slash + 1, '/')) {
    *slash = '\0';
    // EEXIST is the usual result for parents that are already there; they keep the mode they have.
    if (mkdir(path, kFolderMode) != 0 && errno != EEXIST) return false;
    *slash = '/';
  }
  if (mkdir(path, kFolderMode) != 0 && errno != EEXIST) return false;
  // mkdir also reports EEXIST when a plain file has the folder's name, so the result is checked
  // once more.
  return isFolder(path);
}

// `name` in the log folder; false when there is none or the path is too long.
bool reportPath(const char *name, char (&path)[PATH_MAX]) {
  if (m_logFolder()[0] == '\0') return false;
  const int length = snprintf(path, sizeof path, "%s/%s", m_logFolder(), name);
  // A cut name could hit a different file, so callers must not use `path` after false.
  return length > 0 && static_cast<size_t>(length) < sizeof path;
}
}  // namespace

FILE *createReportFile(const char *name) {
  char path[PATH_MAX];
  // The name is checked first, so a path that is too long leaves no new folders behind.
  if (!reportPath(name, path) || !makeLogFolder()) return nullptr;
  // The result can be ignored: a missing file is normal, and if an old one could not be removed,
  // the exclusive open below fails and the caller gets null. For a symlink, unlink removes the
  // link and not its target.
  unlink(path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReportFileMode);
  if (fd < 0) return nullptr;
  FILE *fp = fdopen(fd, "wb");
  // fdopen takes over the descriptor only when it succeeds; after that, the caller's fclose closes
  // both.
  if (fp == nullptr) close(fd);
  return fp;
}

FILE *appendReportFile(const char *name) {
  char path[PATH_MAX];
  if (!reportPath(name, path) || !makeLogFolder()) return nullptr;
  // Without O_EXCL an existing file is accepted and keeps its content; O_APPEND puts each write at
  // the current end of the file.
  const int fd =
      open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kReportFileMode);
  if (fd < 0) return nullptr;
  FILE *fp = fdopen(fd, "ab");
  if (fp == nullptr) close(fd);
  return fp;
}

void removeReportFile(const char *name) {
  char path[PATH_MAX];
  // Deleting a file that isn't there simply fails, which is fine here.
  if (reportPath(name, path)) unlink(path);
}

}  // namespace mmgr

const char *m_logFolder() {
  // Resolved on first use instead of by a constructor, so the order in which static objects are
  // built doesn't matter. The pointer stays valid for the whole run.
  if (!mmgr::logFolderResolved) mmgr::resolveLogFolder();
  return mmgr::logFolder;
}

namespace mmgr {

namespace {

// The address columns are 18 wide ("0x" and 16 digits) on 64-bit: eight more
// than the 32-bit layout, added at the right of both address columns.
const char *const tableHeader[] = {
    "Alloc.   Addr               Size       Addr               Size                        "
    "BreakOn BreakOn              \r\n",
    "Number Reported           Reported    Actual             Actual     Unused    Method  "
    "Dealloc Realloc Allocated by \r\n",
    "------ ------------------ ---------- ------------------ ---------- ---------- -------- "
    "------- ------- --------------------------------------------------- \r\n",
};

const char *const ruleLine =
    " ----------------------------------------------------------------------------------------"
    "------------------------------------------ \r\n";

// fputs adds no line end, so `banner` has to bring its own CR LF.
void writeFramed(FILE *fp, const char *banner) {
  fputs(ruleLine, fp);
  fputs(banner, fp);
  fputs(ruleLine, fp);
}

// "month/day/year hour:minute:second" of the local time.
struct sDate {
  int month, day, year, hour, minute, second;
};

// If the local time can't be worked out, all fields are zero and the report heading shows
// 00/00/0000 00:00:00.
sDate now() {
  const time_t seconds = time(nullptr);
  const struct tm *local = localtime(&seconds);
  if (local == nullptr) return sDate{0, 0, 0, 0, 0, 0};
  // struct tm counts months from 0 and years from 1900, hence the two corrections.
  return sDate{local->tm_mon + 1, local->tm_mday, local->tm_year + 1900,
               local->tm_hour,    local->tm_min,  local->tm_sec};
}

}  // namespace

// Returns a pointer into the argument, so nothing is allocated and the result lives only as long
// as `sourceFile`. "diag/mmgr.h" gives "mmgr.h"; a name without a separator comes back unchanged.
const char *sourceFileStripper(const char *sourceFile) {
  const char *cut = strrchr(sourceFile, '\\');
  if (cut != nullptr) return cut + 1;
  cut = strrchr(sourceFile, '/');
  if (cut != nullptr) return cut + 1;
  return sourceFile;
}

const char *ownerString(const char *sourceFile, unsigned int sourceLine, const char *sourceFunc) {
  static char text[90];
  snprintf(text, sizeof text, "%s(%05u)::%s",
           sourceFile != nullptr ? sourceFileStripper(sourceFile) : "??", sourceLine,
           sourceFunc != nullptr ? sourceFunc : "??");
  return text;
}

// Shares one static buffer between calls, so a single printf can't take two results. The largest
// 64-bit value has 20 digits and 6 commas, which fits.
const char *insertCommas(unsigned long long value) {
  char digits[24];
  const int length = snprintf(digits, sizeof digits, "%llu", value);
  static char text[32];
  char *out = text;
  for (int i = 0; i < length; ++i) {
    // A comma goes in wherever the number of digits left is a multiple of three. For 1234567 that
    // is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567; the i > 0 test prevents a leading
    // comma in 123456.
    if (i > 0 && (length - i) % 3 == 0) *out++ = ',';
    *out++ = digits[i];
  }
  *out = '\0';
  return text;
}

// Also returns a static buffer that the next call overwrites. The limits are exclusive: 1024 still
// prints as bytes, while 1536 prints as 1,536 with 1.50K. The blanks after "bytes" make up the
// width of the bracketed part, so columns stay aligned.
const char *memorySizeString(unsigned long long size) {
  static char text[48];
  if (size > 1048576)
    snprintf(text, sizeof text, "%10s (%7.2fM)", insertCommas(size), size / 1048576.0);
  else if (size > 1024)
    snprintf(text, sizeof text, "%10s (%7.2fK)", insertCommas(size), size / 1024.0);
  else
    snprintf(text, sizeof text, "%10s bytes     ", insertCommas(size));
  return text;
}

}  // namespace mmgr

using namespace mmgr;

// Writes one log line per field, each starting with `prefix`. The two sizes need separate log
// calls because memorySizeString reuses its buffer. `allocUnit` must not be null.
void m_dumpAllocUnit(const sAllocUnit *allocUnit, const char *prefix) {
  log("%sAddress (reported): " MMGR_ADDR, prefix, MMGR_ADDR_ARG(allocUnit->reportedAddress));
  log("%sAddress (actual)  : " MMGR_ADDR, prefix, MMGR_ADDR_ARG(allocUnit->actualAddress));
  log("%sSize (reported)   : 0x%08zX (%s)", prefix, allocUnit->reportedSize,
      memorySizeString(allocUnit->reportedSize));
  log("%sSize (actual)     : 0x%08zX (%s)", prefix, allocUnit->actualSize,
      memorySizeString(allocUnit->actualSize));
  log("%sOwner             : %s(%u)::%s", prefix, allocUnit->sourceFile, allocUnit->sourceLine,
      allocUnit->sourceFunc);
  log("%sAllocation type   : %s", prefix, typeName(allocUnit->allocationType));
  log("%sAllocation number : %u", prefix, allocUnit->allocationNumber);
}

void dumpAllocations(FILE *fp) { dumpAllocationTable(fp, false); }

void mmgr::dumpAllocationTable(FILE *fp, bool programBlocksOnly) {
  for (const char *line : tableHeader) fputs(line, fp);
  // Rows come out in bucket order, not sorted by allocation number.
  forEachUnit([&](const sAllocUnit *unit) {
    if (programBlocksOnly && unit->beforeProgramStart) return;
    fprintf(fp,
            "%06u " MMGR_ADDR_UPPER " 0x%08zX " MMGR_ADDR_UPPER
            " 0x%08zX 0x%08zX %-8s    %c       %c    %s\r\n",
            unit->allocationNumber, MMGR_ADDR_ARG(unit->reportedAddress), unit->reportedSize,
            MMGR_ADDR_ARG(unit->actualAddress), unit->actualSize, m_calcUnused(unit),
            typeName(unit->allocationType), unit->breakOnDealloc ? 'Y' : 'N',
            unit->breakOnRealloc ? 'Y' : 'N',
            ownerString(unit->sourceFile, unit->sourceLine, unit->sourceFunc));
  });
}

// Replaces the previous run's report, then lists the live blocks that count as the program's own.
void dumpLeakReport() {
  // A player without a home, or whose state folder cannot be written, loses
  // the report, not the good end of the run.
  FILE *fp = createReportFile("memleaks.log");
  if (fp == nullptr) return;

  const sDate date = now();
  fputs(ruleLine, fp);
  fprintf(fp,
          "|                                          Memory leak report for:  "
          "%02d/%02d/%04d %02d:%02d:%02d                                            |\r\n",
          date.month, date.day, date.year, date.hour, date.minute, date.second);
  fputs(ruleLine, fp);
  fputs("\r\n\r\n", fp);

  // Both counters are unsigned, so this relies on the second counting only blocks that are still
  // live. With 5 live blocks, 2 of them from before the program's start, 3 leaks are reported.
  const unsigned long long leaks = stats.totalAllocUnitCount - liveBlocksBeforeProgramStart;
  if (leaks > 0) {
    fprintf(fp, "%llu memory leak%s found:\r\n", leaks, leaks == 1 ? "" : "s");
  } else {
    fputs("Congratulations! No memory leaks found!\r\n", fp);
    // Zero leaks can still mean live library blocks, whose records sit in the reservoir; it may go
    // only when the total is zero too.
    if (stats.totalAllocUnitCount == 0) releaseReservoir();
  }
  fputs("\r\n", fp);
  // Leaves out the same blocks that were subtracted above, so the rows match the number printed.
  if (leaks > 0) dumpAllocationTable(fp, true);
  fclose(fp);
}

// `filename` is used as given and isn't placed in the log folder. Without `overwrite` the report
// is added after whatever the file already holds.
void m_dumpMemoryReport(const char *filename, bool overwrite) {
  FILE *fp = fopen(filename, overwrite ? "w+b" : "ab");
  // Unlike the leak report, which is skipped quietly, a file that can't be opened here ends in
  // checkFailed, which doesn't return.
  m_assert(fp != nullptr);

  const sDate date = now();
  fputs(ruleLine, fp);
  fprintf(fp,
          "|                                             Memory report for: "
          "%02d/%02d/%04d %02d:%02d:%02d                                               |\r\n",
          date.month, date.day, date.year, date.hour, date.minute, date.second);
  fputs(ruleLine, fp);
  fputs("\r\n\r\n", fp);

  writeFramed(fp,
              "|                                                           T O T A L S          "
              "                                                  |\r\n");
  // Each figure gets its own fprintf because the number helpers return shared static buffers.
  fprintf(fp, "              Allocation unit count: %10s\r\n",
          insertCommas(stats.totalAllocUnitCount));
  fprintf(fp, "            Reported to application: %s\r\n",
          memorySizeString(stats.totalReportedMemory));
  fprintf(fp, "         Actual total memory in use: %s\r\n",
          memorySizeString(stats.totalActualMemory));
  fprintf(fp, "           Memory tracking overhead: %s\r\n",
          memorySizeString(stats.totalActualMemory - stats.totalReportedMemory));
  fputs("\r\n", fp);

  writeFramed(fp,
              "|                                                            P E A K S           "
              "                                                  |\r\n");
  fprintf(fp, "              Allocation unit count: %10s\r\n",
          insertCommas(stats.peakAllocUnitCount));
  fprintf(fp, "            Reported to application: %s\r\n",
          memorySizeString(stats.peakReportedMemory));
  fprintf(fp, "                             Actual: %s\r\n",
          memorySizeString(stats.peakActualMemory));
  // The difference between the two recorded peaks; no peak of the overhead itself is kept in the
  // statistics.
  fprintf(fp, "           Memory tracking overhead: %s\r\n",
          memorySizeString(stats.peakActualMemory - stats.peakReportedMemory));
  fputs("\r\n", fp);

  writeFramed(fp,
              "|                                                      A C C U M U L A T E D     "
              "                                                  |\r\n");
  fprintf(fp, "              Allocation unit count: %s\r\n",
          memorySizeString(stats.accumulatedAllocUnitCount));
  fprintf(fp, "            Reported to application: %s\r\n",
          memorySizeString(stats.accumulatedReportedMemory));
  fprintf(fp, "                             Actual: %s\r\n",
          memorySizeString(stats.accumulatedActualMemory));
  fputs("\r\n", fp);

  writeFramed(fp,
              "|                                                           U N U S E D          "
              "                                                  |\r\n");
  fprintf(fp, "    Memory allocated but not in use: %s\r\n", memorySizeString(m_calcAllUnused()));
  fputs("\r\n", fp);

  // Lists the libraries' early blocks too, so this table can be longer than the one in the leak
  // report.
  dumpAllocations(fp);
  fclose(fp);
}
