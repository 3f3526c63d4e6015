// Reading, replacing and locking the files the game keeps for the player, through the system
// call table of file_calls.h.
#include "platform/save_file.h"

#include <dirent.h>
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
constexpr mode_t kFolderMode = 0700;     // a save folder made again is private to the player
constexpr int kMaxFolderLocks = 8;       // folders locked at once by this process

// The save folder the game's relative paths are in, absolute; "" until remembered.
std::string save_folder;

// The folders this process holds locked, or was refused after the whole wait, and for how many
// SaveLocks: a nested lock on the same folder shares the entry instead of waiting on itself.
struct FolderLock {
    bool used;
    dev_t device;
    ino_t inode;
    int fd;     // the locked folder; -1 when refused
    int holders;
};
FolderLock folder_locks[kMaxFolderLocks];

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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
void ReportUnsynced(const char* what, const std::string& path, const char* step, int error) {
    std::fprintf(stderr,
                 "blazewick: saved %s to %s, but %s failed (%s): it may not survive a power cut\n",
                 what, PlaceOf(path).c_str(), step, std::strerror(error));
}

// Flushes the folder's entry for the renamed file to disk; a failure is said, and the save
// stands.
void SyncFolder(const char* what, const std::string& target) {
    const std::string folder = FolderOf(target);
    const int fd = Retry([&] {
        return file_calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    });
    if (fd < 0) return ReportUnsynced(what, target, "opening its folder", errno);
    const int synced = Retry([&] { return file_calls.fsync(fd); });
    const int error = errno;
    file_calls.close(fd);
    if (synced != 0) ReportUnsynced(what, target, "flushing its folder", error);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file CreateTemp made for `name`: "NAME.xxxxxx.tmp".
bool IsTempOf(const std::string& entry, const std::string& name) {
    return !name.empty() && SavedNameOfTemporary(entry) == name;
}

// Removes what saves of `target` that were killed before their rename left. Only under the
// folder's lock: no other copy can be between making its temporary file and renaming it.
void RemoveStaleTemps(const char* what, const std::string& target) {
    const std::string prefix = FolderPrefix(target), name = NameOf(target);
    std::vector<std::string> names;
    if (!ListSavedFolder(FolderOf(target), names)) {
        std::fprintf(stderr, "blazewick: saved %s to %s, but cannot look for stale temporary files there: %s\n",
                     what, PlaceOf(target).c_str(), std::strerror(errno));
        return;
    }
    for (const std::string& entry : names) {
        if (!IsTempOf(entry, name)) continue;
        const std::string stale = prefix + entry;
        // Only a save's own kind of file: a link planted at such a name is not ours.
        struct stat info;
        if (Retry([&] { return file_calls.lstat(stale.c_str(), &info); }) != 0 || !S_ISREG(info.st_mode)) continue;
        if (Retry([&] { return file_calls.unlink(stale.c_str()); }) != 0 && errno != ENOENT)
            std::fprintf(stderr, "blazewick: cannot remove the stale temporary file %s: %s\n",
                         PlaceOf(stale).c_str(), std::strerror(errno));
    }
}

// Puts the new file at a name that must be free: a link fails on anything there. A file system
// without links (FAT; the browser's, which may answer EMLINK) takes a rename once the name is
// seen free, under the lock.
int PlaceNew(const std::string& temp, const std::string& target) {
    if (Retry([&] { return file_calls.link(temp.c_str(), target.c_str()); }) == 0) {
        Retry([&] { return file_calls.unlink(temp.c_str()); });
        return 0;
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP && errno != EMLINK) return -1;
    struct stat info;
    if (Retry([&] { return file_calls.lstat(target.c_str(), &info); }) == 0) {
        errno = EEXIST;
        return -1;
    }
    return Retry([&] { return file_calls.rename(temp.c_str(), target.c_str()); });
}

}  // namespace

std::string PlaceOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string folder = FolderOf(path);
    if (folder[0] != '/') {
        // A removed working folder has no name left: the save folder it was is named instead.
        char here[PATH_MAX];
        const std::string base = getcwd(here, sizeof here) != nullptr ? std::string(here)
                                 : !save_folder.empty() ? save_folder
                                                        : std::string("the working folder, which was removed");
        folder = folder == "." ? base : base + "/" + folder;
    }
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

bool WriteSavedFile(const char* path, std::string_view bytes, const char* what, SaveOver over) {
    ReturnToSaveFolder();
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
    const SaveLock lock(target.path.c_str());
    if (lock.Refused()) {
        ReportUnsaved(what, target.path, "",
                      "another copy of the game has held its folder locked for " +
                          std::to_string(kSaveLockWaitMs / 1000) + " s, and its save is not to be written over");
        return false;
    }
    if (over == SaveOver::NeverReplace && target.exists) {
        errno = EEXIST;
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
    if (step == nullptr) {
        const int placed = over == SaveOver::NeverReplace
                               ? PlaceNew(temp, target.path)
                               : Retry([&] { return file_calls.rename(temp.c_str(), target.path.c_str()); });
        if (placed != 0) {
            step = "replacing the old file";
            error = errno;
        }
    }
    if (step != nullptr) {
        Retry([&] { return file_calls.unlink(temp.c_str()); });
        if (over == SaveOver::NeverReplace && error == EEXIST) {
            errno = EEXIST;  // the caller's to choose another name: nothing to say
            return false;
        }
        ReportUnsaved(what, target.path, step, std::strerror(error));
        return false;
    }
    SyncFolder(what, target.path);
    if (lock.Held()) RemoveStaleTemps(what, target.path);
    return true;
}

std::string SavedNameOfTemporary(std::string_view entry) {
    constexpr std::string_view kEnd = ".tmp";
    constexpr std::size_t kTail = 1 + kTempSuffixChars + kEnd.size();
    if (entry.size() <= kTail || !entry.ends_with(kEnd) || entry[entry.size() - kTail] != '.') return "";
    for (std::size_t i = entry.size() - kTail + 1; i < entry.size() - kEnd.size(); ++i)
        if (!((entry[i] >= 'a' && entry[i] <= 'z') || (entry[i] >= '0' && entry[i] <= '9'))) return "";
    return std::string(entry.substr(0, entry.size() - kTail));
}

bool ListSavedFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* listing = nullptr;
    do listing = file_calls.opendir(folder.c_str());
    while (listing == nullptr && errno == EINTR);
    if (listing == nullptr) return false;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = file_calls.readdir(listing);
        if (entry == nullptr) {
            // An interrupted read moved nothing on: the same entries come again.
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    file_calls.closedir(listing);
    if (error != 0) {
        names.clear();
        errno = error;
        return false;
    }
    return true;
}

bool RemoveSavedFile(const std::string& path) {
    return Retry([&] { return file_calls.unlink(path.c_str()); }) == 0;
}

bool MakeSavedFolder(const std::string& folder) {
    std::string partial;
    std::size_t at = 0;
    while (at < folder.size()) {
        std::size_t slash = folder.find('/', at);
        if (slash == std::string::npos) slash = folder.size();
        partial = folder.substr(0, slash);
        at = slash + 1;
        if (partial.empty() || partial.back() == '/') continue;
        if (Retry([&] { return file_calls.mkdir(partial.c_str(), kFolderMode); }) == 0) continue;
        const int error = errno;
        // A folder already there is fine, whatever mkdir says of it.
        struct stat info;
        if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        errno = error == EEXIST ? ENOTDIR : error;
        return false;
    }
    return true;
}

void RememberSaveFolder() {
    char here[PATH_MAX];
    save_folder = getcwd(here, sizeof here) != nullptr ? here : "";
}

void ReturnToSaveFolder() {
    if (save_folder.empty()) return;
    struct stat here;
    if (::stat(".", &here) == 0 && here.st_nlink > 0) return;  // still there
    if (MakeSavedFolder(save_folder) && Retry([&] { return file_calls.chdir(save_folder.c_str()); }) == 0) {
        std::fprintf(stderr, "blazewick: the save folder %s was removed while the game ran; it is made again\n",
                     save_folder.c_str());
    } else {
        std::fprintf(stderr,
                     "blazewick: the save folder %s was removed while the game ran and cannot be made again: %s\n",
                     save_folder.c_str(), std::strerror(errno));
    }
}

SaveLock::SaveLock(const char* path) {
    ReturnToSaveFolder();
    SaveTarget target;
    int error = 0;
    FollowLinks(path, target, error);  // the write reports what stops it
    const std::string folder = FolderOf(target.path);
    const int fd = Retry([&] {
        return file_calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    });
    error = errno;
    struct stat info;
    if (fd >= 0 && Retry([&] { return file_calls.fstat(fd, &info); }) != 0) {
        error = errno;
        file_calls.close(fd);
        std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                     PlaceOf(target.path).c_str(), std::strerror(error));
        return;
    }
    if (fd < 0) {
        // A folder that is not there is the write's to report: nothing can be saved in it.
        if (error != ENOENT && error != ENOTDIR)
            std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                         PlaceOf(target.path).c_str(), std::strerror(error));
        return;
    }
    int free_slot = -1;
    for (int i = 0; i < kMaxFolderLocks; ++i) {
        FolderLock& held = folder_locks[i];
        if (!held.used) {
            if (free_slot < 0) free_slot = i;
            continue;
        }
        if (held.device != info.st_dev || held.inode != info.st_ino) continue;
        file_calls.close(fd);  // this process has it already, or was refused it
        ++held.holders;
        slot_ = i;
        state_ = held.fd >= 0 ? Locked : Busy;
        return;
    }
    bool said = false;
    const long long start = MonotonicMs();
    for (;;) {
        const long long waited = MonotonicMs() - start;
        if (Retry([&] { return file_calls.flock(fd, LOCK_EX | LOCK_NB); }) == 0) {
            state_ = Locked;
            break;
        }
        error = errno;
        if (error != EWOULDBLOCK) break;
        if (waited >= kSaveLockWaitMs) {
            state_ = Busy;
            break;
        }
        if (waited >= kSaveLockSayMs && !said) {
            std::fprintf(stderr, "blazewick: waiting for another copy of the game to finish saving in the folder of %s\n",
                         PlaceOf(target.path).c_str());
            said = true;
        }
        const timespec step{0, kLockStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
    if (state_ == Unlocked) {
        std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                     PlaceOf(target.path).c_str(), std::strerror(error));
    }
    if (state_ == Unlocked || free_slot < 0) {
        file_calls.close(fd);
        if (state_ == Locked) state_ = Unlocked;  // no room to remember it: not held after all
        return;
    }
    if (state_ == Busy) file_calls.close(fd);
    folder_locks[free_slot] = FolderLock{true, info.st_dev, info.st_ino, state_ == Locked ? fd : -1, 1};
    slot_ = free_slot;
}

SaveLock::~SaveLock() {
    if (slot_ < 0) return;
    FolderLock& held = folder_locks[slot_];
    if (--held.holders > 0) return;
    if (held.fd >= 0) file_calls.close(held.fd);  // closing the folder releases the lock
    held = FolderLock{};
}
