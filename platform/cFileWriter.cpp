// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
const char kTempSuffix[] = ".XXXXXX";
const size_t kTempRandomChars = 6;  // mkstemp's X's

std::string folderof(const std::string &path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameof(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The user's groups, the supplementary ones too: a folder shared by a group
// is usually shared through one of those.
bool ingroup(gid_t gid) {
  // Tested apart because getgroups() need not list the effective group.
  if (gid == getegid()) return true;
  // A size of 0 only asks for the count; an error's -1 becomes an empty list.
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  const int count = getgroups(static_cast<int>(groups.size()), groups.data());
  const auto end = groups.begin() + std::max(count, 0);
  return std::find(groups.begin(), end, gid) != end;
}

// Write permission as the file's mode gives it to this user, without root's
// override: a player who write-protects a file means it for every account.
bool writeprotected(const struct stat &st) {
  // The first class that matches decides alone, as in the kernel: with mode 0466 the owner counts
  // as protected even though the group may write.
  if (st.st_uid == geteuid()) return (st.st_mode & S_IWUSR) == 0;
  if (ingroup(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
  return (st.st_mode & S_IWOTH) == 0;
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t newfilemode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool writeall(int fd, const std::string &content) {
  const char *at = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t wrote = write(fd, at, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += wrote;
    left -= static_cast<size_t>(wrote);
  }
  return true;
}

// Makes the rename itself last through a crash. Failures are ignored, since the new file is
// already in place.
void syncfolder(const std::string &dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A name of mkstemp's pattern for `base`: base, a dot, six random characters.
bool istempof(const char *entry, const std::string &base) {
  // For "scores" the length must be 6 + 1 + 6 = 13; the last six characters themselves are not
  // checked.
  const size_t len = strlen(entry);
  return len == base.size() + 1 + kTempRandomChars &&
         strncmp(entry, base.c_str(), base.size()) == 0 && entry[base.size()] == '.';
}
}  // namespace

cFileWriter::Result cFileWriter::replace(const std::string &path, const std::string &content) {
  struct stat old;
  // lstat() sees a symlink as itself, so its target's mode neither blocks the write nor is copied.
  const bool exists = lstat(path.c_str(), &old) == 0;
  const bool regular = exists && S_ISREG(old.st_mode);
  if (regular && writeprotected(old)) return kWriteProtected;

  std::string temp = path + kTempSuffix;
  // Being in the same folder keeps the file on one filesystem, which rename() needs. The call
  // writes the chosen name into `temp`.
  const int fd = mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) return kFailed;
  // mkostemp() creates the file as 0600, so the old file's mode is carried over here.
  fchmod(fd, regular ? (old.st_mode & 07777) : newfilemode());
  // The content must reach the disk before the rename, or a crash could leave the name on a cut
  // file.
  bool ok = writeall(fd, content) && fsync(fd) == 0;
  // close() stands first so that the descriptor is released even when an earlier step failed.
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return kFailed;
  }
  syncfolder(folderof(path));
  return kDone;
}

void cFileWriter::removestale(const std::string &path, long seconds) {
  const std::string dir = folderof(path);
  const std::string base = nameof(path);
  DIR *folder = opendir(dir.c_str());
  if (folder == nullptr) return;
  const time_t now = time(nullptr);
  const int fd = dirfd(folder);
  while (const struct dirent *entry = readdir(folder)) {
    if (!istempof(entry->d_name, base)) continue;
    struct stat st;
    if (fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A young file may belong to a write still running. With `seconds` 60, one aged 60 stays and
    // one aged 61 goes.
    if (!S_ISREG(st.st_mode) || now - st.st_mtime <= seconds) continue;
    unlinkat(fd, entry->d_name, 0);
  }
  closedir(folder);
}
