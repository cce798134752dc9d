// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

// Replaces the player's files crash-safely: the new content goes to a fresh
// temporary file beside the old one (`path`.XXXXXX, created exclusively),
// is flushed to the disk and renamed over the name. A kill or a full disk
// leaves the old file or the new one, never a cut one; a symlink at the name
// is replaced, never followed.
class cFileWriter {
 public:
  enum Result { kDone, kWriteProtected, kFailed };

  // Writes `content` as `path`; on failure the temporary file is gone and the
  // old file untouched. A regular file at `path` that its user may not write
  // (say 0444) is left alone: kWriteProtected.
  static Result replace(const std::string &path, const std::string &content);
  // Removes temporary files of `path` that earlier, killed writes left, once
  // they are older than `seconds`.
  static void removestale(const std::string &path, long seconds);
};
