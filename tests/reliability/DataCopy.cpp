// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/DataCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tests/reliability/GameRun.h"

namespace fs = std::filesystem;

// Builds a private scratch tree under the temporary folder, lets tests alter single files in it,
// and deletes it at the end of the object's life. Files start as hard links, so a change must
// first break the link: put() does it by removing the name, and own() by rewriting the file
// through put(), which chmod() and givetonobody() rely on.
DataCopy::DataCopy(const std::string &source) {
  std::string tmpl = (fs::temp_directory_path() / "vtx-badinput-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  top_ = tmpl;
  // mkdtemp makes the folder 0700; another user needs 0755 to pass through it.
  fs::permissions(top_, fs::perms(0755));
  data_ = top_ + "/data";
  work_ = top_ + "/run";
  home_ = top_ + "/home";
  std::error_code linked;
  fs::copy(source, data_, fs::copy_options::recursive | fs::copy_options::create_hard_links,
           linked);
  if (linked) {  // another file system: plain copies then
    fs::remove_all(data_);
    fs::copy(source, data_, fs::copy_options::recursive);
  }
  fs::create_directory(work_);
  fs::permissions(work_, fs::perms(0777));
  fs::create_directory(home_);
  if (exists("hscore.dat")) own("hscore.dat");
}

DataCopy::~DataCopy() {
  std::error_code ec;
  // Folders made read-only by a test must open again to be removed.
  for (auto it = fs::recursive_directory_iterator(top_, ec); it != fs::end(it); it.increment(ec)) {
    // The bits are added before increment() steps into that folder, and the error codes keep the
    // destructor from throwing.
    if (it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(top_, ec);
}

void DataCopy::put(const std::string &relative, const std::string &bytes) const {
  const fs::path p = path(relative);
  fs::create_directories(p.parent_path());
  // Truncating a linked file in place would empty the source's file too; removing drops just this
  // name.
  fs::remove(p);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string DataCopy::read(const std::string &relative) const {
  std::ifstream in(path(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool DataCopy::exists(const std::string &relative) const {
  std::error_code ec;
  // symlink_status() does not follow links, so a dangling one counts as present.
  return fs::exists(fs::symlink_status(path(relative), ec));
}

void DataCopy::remove(const std::string &relative) const { fs::remove_all(path(relative)); }

void DataCopy::own(const std::string &relative) const {
  struct stat st;
  if (lstat(path(relative).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return;
  put(relative, read(relative));
  // put() makes a new file with default permissions, so the mode read before it is set again, such
  // as 0444.
  if (::chmod(path(relative).c_str(), st.st_mode & 07777) != 0)
    throw std::runtime_error("chmod failed");
}

void DataCopy::chmod(const std::string &relative, mode_t mode) const {
  own(relative);
  if (::chmod(path(relative).c_str(), mode) != 0) throw std::runtime_error("chmod failed");
}

void DataCopy::givetonobody() const {
  if (geteuid() != 0) return;
  std::vector<fs::path> entries{top_};
  // The list is complete before the loop because own() removes and recreates files.
  for (const auto &entry : fs::recursive_directory_iterator(top_)) entries.push_back(entry.path());
  for (const fs::path &p : entries) {
    // A linked file would hand the source tree's file over as well.
    own(fs::relative(p, data_).string());
    if (lchown(p.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("lchown failed");
  }
}
