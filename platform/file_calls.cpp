// The table of system calls the save files go through, filled with the real ones.
#include "platform/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>  // rename

namespace {

// open is variadic; the table holds a plain three-argument function.
int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

}  // namespace

// Constant, so the table is filled before any code runs.
constexpr FileCalls kSystemFileCalls = {
    OpenFile, ::fstat, ::lstat, ::readlink, ::read,   ::write,
    ::fchmod, ::fsync, ::close, ::rename,   ::unlink, ::flock,
    ::mkdir,  ::chdir, ::link,  ::opendir,  ::readdir, ::closedir,
};

FileCalls file_calls = kSystemFileCalls;
