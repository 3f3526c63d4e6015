// Reading, replacing and locking the files the game keeps for the player, through the system
// call table of file_calls.h.
#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/file_calls.h"

namespace {

constexpr mode_t kNewFileMode = 0644;    // less the umask
constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxLinks = 40;            // links followed to the file, as the kernel's own limit
constexpr int kTempNameTries = 100;      // names taken by someone else before giving up
constexpr int kTempSuffixChars = 6;
constexpr int kLockStepMs = 1;           // between tries for another copy's lock

// Calls `call` again for as long as a signal interrupts it.
template <typename Call>
auto Retry(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// "dir/" for "dir/name", "" for "name": what a name in the same folder starts with.
std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file type in words, for what is found where a regular file belongs.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "a special file";
}

std::string NotRegular(mode_t mode) { return std::string(KindOf(mode)) + ", not a regular file"; }

// The file a save at `path` lands in: `path` itself, or where the links it names lead. `info`
// describes it when `exists`; a link that leads nowhere gives a file to create.
struct SaveTarget {
    std::string path;
    bool exists;
    struct stat info;
};

bool FollowLinks(const char* path, SaveTarget& target, int& error) {
    target.path = path;
    for (int links = 0;; ++links) {
        if (Retry([&] { return file_calls.lstat(target.path.c_str(), &target.info); }) != 0) {
            error = errno;
            target.exists = false;
            return error == ENOENT;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return true;
        }
        char lead[PATH_MAX];
        const ssize_t length =
            Retry([&] { return file_calls.readlink(target.path.c_str(), lead, sizeof lead); });
        if (links == kMaxLinks || length < 0 || length == static_cast<ssize_t>(sizeof lead)) {
            error = links == kMaxLinks ? ELOOP : length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(lead, static_cast<std::size_t>(length));
        target.path = next[0] == '/' ? next : FolderPrefix(target.path) + next;
    }
}

// Six letters and digits that differ between processes and between calls of one process.
std::string TempSuffix() {
    static std::uint64_t calls = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = (static_cast<std::uint64_t>(getpid()) << 32) ^
                      static_cast<std::uint64_t>(now.tv_nsec) ^ (++calls * 0x9E3779B97F4A7C15u);
    // splitmix64's finaliser, so that close inputs give unrelated names
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < kTempSuffixChars; ++i, x /= 36) suffix += kChars[x % 36];
    return suffix;
}

// A new file beside `target` that this call made: O_EXCL fails on anything already there,
// a planted link included, and another name is tried.
int CreateTemp(const std::string& target, mode_t mode, std::string& temp) {
    for (int i = 0; i < kTempNameTries; ++i) {
        temp = target + "." + TempSuffix() + ".tmp";
        const int fd = Retry([&] {
            return file_calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   mode);
        });
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Retry([&] { return file_calls.write(fd, bytes.data(), bytes.size()); });
        if (n < 0) return false;
        if (n == 0) {  // nothing taken and no error: no room
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void ReportUnsaved(const char* what, const std::string& path, const char* step,
                   const std::string& reason) {
    std::fprintf(stderr, "blazewick: cannot save %s to %s: %s%s%s\n", what, PlaceOf(path).c_str(),
                 step, *step ? ": " : "", reason.c_str());
}

// The new file is in place; only its survival of a power cut is in doubt.
bool ReportUnsynced(const char* what, const std::string& path, const char* step, int error) {
    std::fprintf(stderr,
                 "blazewick: saved %s to %s, but %s failed (%s): it may not survive a power cut\n",
                 what, PlaceOf(path).c_str(), step, std::strerror(error));
    return false;
}

// Flushes the folder's entry for the renamed file to disk.
bool SyncFolder(const char* what, const std::string& target) {
    const std::string folder = FolderOf(target);
    const int fd = Retry([&] {
        return file_calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    });
    if (fd < 0) return ReportUnsynced(what, target, "opening its folder", errno);
    const int synced = Retry([&] { return file_calls.fsync(fd); });
    const int error = errno;
    file_calls.close(fd);
    if (synced != 0) return ReportUnsynced(what, target, "flushing its folder", error);
    return true;
}

}  // namespace

std::string PlaceOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = FolderOf(path);
    char here[PATH_MAX];
    if (folder[0] != '/' && getcwd(here, sizeof here) != nullptr)
        folder = folder == "." ? std::string(here) : std::string(here) + "/" + folder;
    return name + " in " + folder;
}

SavedFileRead ReadSavedFile(const char* path, std::size_t limit, LongerFile longer,
                            std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: a pipe with no writer would otherwise hold the open for ever.
    const int fd = Retry([&] {
        return file_calls.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    });
    if (fd < 0) {
        if (errno == ENOENT) return {SavedFileRead::Missing, ""};
        return {SavedFileRead::Unreadable, std::strerror(errno)};
    }
    SavedFileRead result{SavedFileRead::Read, ""};
    struct stat info;
    if (Retry([&] { return file_calls.fstat(fd, &info); }) != 0) {
        result = {SavedFileRead::Unreadable, std::strerror(errno)};
    } else if (!S_ISREG(info.st_mode)) {
        result = {SavedFileRead::Unreadable, NotRegular(info.st_mode)};
    } else {
        // One byte more than the limit tells a file that is too long.
        const std::size_t want = longer == LongerFile::Refuse ? limit + 1 : limit;
        bytes.resize(want);
        std::size_t have = 0;
        while (have < want) {
            const ssize_t n =
                Retry([&] { return file_calls.read(fd, bytes.data() + have, want - have); });
            if (n < 0) {
                result = {SavedFileRead::Unreadable, std::strerror(errno)};
                break;
            }
            if (n == 0) break;
            have += static_cast<std::size_t>(n);
        }
        bytes.resize(have);
        if (result.outcome == SavedFileRead::Read && have > limit)
            result = {SavedFileRead::Unreadable, "larger than " + std::to_string(limit) + " bytes"};
    }
    file_calls.close(fd);  // read only: nothing to lose
    if (result.outcome != SavedFileRead::Read) bytes.clear();
    return result;
}

bool WriteSavedFile(const char* path, std::string_view bytes, const char* what) {
    SaveTarget target;
    int error = 0;
    if (!FollowLinks(path, target, error)) {
        ReportUnsaved(what, target.path, "", std::strerror(error));
        return false;
    }
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        ReportUnsaved(what, target.path, "",
                      "it is " + NotRegular(target.info.st_mode) + " and is left as it is");
        return false;
    }
    const mode_t mode = target.exists ? (target.info.st_mode & kPermissionBits) : kNewFileMode;
    std::string temp;
    const int fd = CreateTemp(target.path, mode, temp);
    if (fd < 0) {
        ReportUnsaved(what, target.path, "creating a temporary file", std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(fd, bytes)) {
        step = "writing it";
    } else if (target.exists && Retry([&] { return file_calls.fchmod(fd, mode); }) != 0) {
        step = "giving it the old file's permissions";  // the umask may have taken some away
    } else if (Retry([&] { return file_calls.fsync(fd); }) != 0) {
        step = "flushing it to disk";
    }
    error = errno;
    // Linux releases the descriptor even when close is interrupted: never close it twice.
    if (file_calls.close(fd) != 0 && errno != EINTR && step == nullptr) {
        step = "closing it";
        error = errno;
    }
    if (step == nullptr &&
        Retry([&] { return file_calls.rename(temp.c_str(), target.path.c_str()); }) != 0) {
        step = "replacing the old file";
        error = errno;
    }
    if (step != nullptr) {
        Retry([&] { return file_calls.unlink(temp.c_str()); });
        ReportUnsaved(what, target.path, step, std::strerror(error));
        return false;
    }
    return SyncFolder(what, target.path);
}

SaveLock::SaveLock(const char* path) {
    SaveTarget target;
    int error = 0;
    FollowLinks(path, target, error);  // the write reports what stops it
    const std::string folder = FolderOf(target.path);
    folder_ = Retry([&] {
        return file_calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    });
    error = errno;
    for (int waited = 0; folder_ >= 0; waited += kLockStepMs) {
        if (Retry([&] { return file_calls.flock(folder_, LOCK_EX | LOCK_NB); }) == 0) return;
        error = errno;
        if (error != EWOULDBLOCK || waited >= kSaveLockWaitMs) break;
        const timespec step{0, kLockStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
    if (error == EWOULDBLOCK) {
        std::fprintf(stderr,
                     "blazewick: another copy of the game has held %s for %d ms; saving without "
                     "waiting for it\n",
                     PlaceOf(target.path).c_str(), kSaveLockWaitMs);
    } else if (folder_ >= 0 || (error != ENOENT && error != ENOTDIR)) {
        // A folder that is not there is the write's to report: nothing can be saved in it.
        std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                     PlaceOf(target.path).c_str(), std::strerror(error));
    }
    if (folder_ >= 0) file_calls.close(folder_);
    folder_ = -1;
}

SaveLock::~SaveLock() {
    if (folder_ >= 0) file_calls.close(folder_);  // closing the folder releases the lock
}
