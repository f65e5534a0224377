// A rename that never replaces what is at its target, for every build. Linux
// does it in one call; the browser's file system lacks that call, and there the
// game is the only program on its files, so a look before the rename is as good.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace gl {

inline int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
  struct stat st {};
  if (::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
#else
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace gl
