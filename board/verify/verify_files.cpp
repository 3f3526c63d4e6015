// A folder in memory behind the save files' system calls: files by path, descriptors from a
// table of their own, the folder itself always there and empty of links.
#include "board/verify/verify_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/file_calls.h"

namespace {

// Stands in for the system's file calls with a map from path to contents. FilesInMemory saves the
// current call table, installs this one and puts the old one back when it is destroyed. Open gives
// out a slot in a fixed table as a descriptor, and the calls that take a descriptor find their
// slot again through Lookup. The functions share the one global folder without a lock or a null
// check, so they may run only while a FilesInMemory lives.
constexpr int kFirstFd = 1 << 20;  // far above any real descriptor, so none is mistaken for one
constexpr int kMaxOpen = 64;

struct OpenFile {
    bool used;
    bool folder;
    std::string path;
    std::size_t at;  // read and write position
};

struct MemoryFolder {
    std::map<std::string, std::string> files;
    OpenFile open[kMaxOpen];
    FileCalls before;
};

MemoryFolder* folder = nullptr;

// Reports failure as the system calls do, -1 with errno set, so callers' error handling works
// unchanged.
int Fail(int error) {
    errno = error;
    return -1;
}

// Descriptor kFirstFd + 3 is slot 3. Numbers outside the table and closed slots give null, which
// callers turn into EBADF.
OpenFile* Lookup(int fd) {
    const int i = fd - kFirstFd;
    if (i < 0 || i >= kMaxOpen || !folder->open[i].used) return nullptr;
    return &folder->open[i];
}

bool IsFolder(const std::string& path) { return path.empty() || path == "." || path == "./" || path == "/"; }

void StatOf(bool is_folder, std::size_t size, struct stat* info) {
    std::memset(info, 0, sizeof *info);
    info->st_mode = is_folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    info->st_nlink = 1;
    info->st_dev = 1;
    // Files all share inode 2, so the number tells a file from the folder but not one file from
    // another.
    info->st_ino = is_folder ? 1 : 2;
    info->st_size = static_cast<off_t>(size);
}

int Open(const char* path, int flags, mode_t) {
    const std::string name = path;
    const auto file = folder->files.find(name);
    // With O_DIRECTORY, any name that is not a kept file opens as the folder; a kept file gives
    // ENOTDIR.
    const bool is_folder = IsFolder(name) || (flags & O_DIRECTORY);
    if (is_folder && file != folder->files.end()) return Fail(ENOTDIR);
    if (!is_folder && file == folder->files.end() && !(flags & O_CREAT)) return Fail(ENOENT);
    if (!is_folder && file != folder->files.end() && (flags & O_CREAT) && (flags & O_EXCL)) return Fail(EEXIST);
    for (int i = 0; i < kMaxOpen; ++i) {
        if (folder->open[i].used) continue;
        // Creates or empties the file only once a slot is found, so an EMFILE failure leaves the
        // files as they were.
        if (!is_folder && (file == folder->files.end() || (flags & O_TRUNC))) folder->files[name].clear();
        folder->open[i] = OpenFile{true, is_folder, name, 0};
        return kFirstFd + i;
    }
    return Fail(EMFILE);
}

int Fstat(int fd, struct stat* info) {
    const OpenFile* f = Lookup(fd);
    if (!f) return Fail(EBADF);
    StatOf(f->folder, f->folder ? 0 : folder->files[f->path].size(), info);
    return 0;
}

int Lstat(const char* path, struct stat* info) {
    if (IsFolder(path)) {
        StatOf(true, 0, info);
        return 0;
    }
    const auto file = folder->files.find(path);
    if (file == folder->files.end()) return Fail(ENOENT);
    StatOf(false, file->second.size(), info);
    return 0;
}

ssize_t Readlink(const char*, char*, size_t) { return Fail(EINVAL); }  // no links here

ssize_t Read(int fd, void* buffer, size_t size) {
    OpenFile* f = Lookup(fd);
    if (!f) return Fail(EBADF);
    if (f->folder) return Fail(EISDIR);
    const std::string& bytes = folder->files[f->path];
    // A position at or past the end gives 0 bytes, which is end of file. With 10 bytes kept and
    // the position at 8, a request for 4 gets 2.
    const std::size_t n = f->at >= bytes.size() ? 0 : std::min(size, bytes.size() - f->at);
    std::memcpy(buffer, bytes.data() + f->at, n);
    f->at += n;
    return static_cast<ssize_t>(n);
}

ssize_t Write(int fd, const void* buffer, size_t size) {
    OpenFile* f = Lookup(fd);
    if (!f) return Fail(EBADF);
    if (f->folder) return Fail(EISDIR);
    std::string& bytes = folder->files[f->path];
    // Grows the file, never shrinks it: 4 bytes written at 8 into a file of 10 make it 12. A gap
    // before the position is filled with zeros.
    if (bytes.size() < f->at + size) bytes.resize(f->at + size);
    std::memcpy(bytes.data() + f->at, buffer, size);
    f->at += size;
    return static_cast<ssize_t>(size);
}

// Mode, sync and lock have no effect in memory, so these calls only check that the descriptor is
// open.
int Done(int fd) { return Lookup(fd) ? 0 : Fail(EBADF); }
int Fchmod(int fd, mode_t) { return Done(fd); }
int Fsync(int fd) { return Done(fd); }
int Flock(int fd, int) { return Done(fd); }

// Frees the slot for the next Open; the contents stay in the map under their path.
int Close(int fd) {
    OpenFile* f = Lookup(fd);
    if (!f) return Fail(EBADF);
    *f = OpenFile{};
    return 0;
}

int Rename(const char* from, const char* to) {
    const auto file = folder->files.find(from);
    if (file == folder->files.end()) return Fail(ENOENT);
    std::string bytes = std::move(file->second);
    folder->files.erase(file);
    // Replaces a file already at the target, as rename does. The source was erased first, so
    // renaming a file to itself keeps its bytes.
    folder->files[to] = std::move(bytes);
    return 0;
}

int Unlink(const char* path) { return folder->files.erase(path) == 1 ? 0 : Fail(ENOENT); }

int Link(const char* from, const char* to) {
    const auto file = folder->files.find(from);
    if (file == folder->files.end()) return Fail(ENOENT);
    if (folder->files.count(to) != 0) return Fail(EEXIST);
    // Copies the bytes rather than sharing them: a later write under one name does not show under
    // the other.
    folder->files[to] = file->second;
    return 0;
}

// The folder itself already exists and no other can be made, so the folder stays flat.
int Mkdir(const char* path, mode_t) { return IsFolder(path) ? Fail(EEXIST) : Fail(EROFS); }
int Chdir(const char* path) { return IsFolder(path) ? 0 : Fail(ENOENT); }

// A listing of the folder: never read through the system, so any pointer stands for it. What
// is in it is never listed; the saves only look there for temporary files of their own, which
// a folder in memory never keeps past a save.
int folder_listing;
DIR* Opendir(const char* path) {
    if (!IsFolder(path)) {
        errno = ENOENT;
        return nullptr;
    }
    return reinterpret_cast<DIR*>(&folder_listing);
}
struct dirent* Readdir(DIR*) {
    errno = 0;  // the end, not an error
    return nullptr;
}
int Closedir(DIR*) { return 0; }

// Filled by position, so the order must follow the members of FileCalls.
constexpr FileCalls kMemoryFileCalls = {Open,   Fstat,  Lstat, Readlink, Read,  Write, Fchmod,  Fsync,   Close,
                                        Rename, Unlink, Flock, Mkdir,    Chdir, Link,  Opendir, Readdir, Closedir};

}  // namespace

FilesInMemory::FilesInMemory() {
    folder = new MemoryFolder{};
    // The old table is saved and the folder is in place before the switch, so the new calls find
    // it from the first one.
    folder->before = file_calls;
    file_calls = kMemoryFileCalls;
}

FilesInMemory::~FilesInMemory() {
    // Restored before the delete, while the saved table still exists and so that no call reaches a
    // deleted folder.
    file_calls = folder->before;
    delete folder;
    folder = nullptr;
}
