// Reading, replacing and locking the files the game keeps for the player, on Windows' own calls:
// UTF-8 names through the wide API, a flushed temporary file moved over the old one with
// MoveFileExW, and the folder's lock file held with LockFileEx.
#include "platform/save_file.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/windows/wide_text.h"

namespace {

constexpr int kTempNameTries = 100;     // names taken by someone else before giving up
constexpr int kTempSuffixChars = 6;
constexpr int kLockStepMs = 1;          // between tries for another copy's lock
constexpr int kMaxFolderLocks = 8;      // folders locked at once by this process
constexpr DWORD kMaxChunk = 1u << 30;   // ReadFile and WriteFile take a DWORD
// Another program (a virus scanner, a backup, an editor) may hold the old file for a moment
// without letting it be replaced: the move is tried again for this long.
constexpr int kBusyFileWaitMs = 2000;
// The lock file in each folder saves are made in: folders themselves cannot be locked on
// Windows, and the file saved is a new one after every save.
constexpr const wchar_t* kLockFileName = L"blazewick.lock";

std::string save_folder;

struct FolderLock {
    bool used;
    DWORD volume;
    std::uint64_t index;
    HANDLE file;  // the locked lock file; INVALID_HANDLE_VALUE when refused
    int holders;
};
FolderLock folder_locks[kMaxFolderLocks];

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    if (slash == std::string::npos) return ".";
    // "C:\name" is in "C:\", "\name" in "\".
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The errno value nearest to a Windows error, for the callers that pass errno on.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_NO_UNICODE_TRANSLATION:
        case ERROR_INVALID_NAME:
            return EINVAL;
        default:
            return EIO;
    }
}

// Windows' own words for an error, and errno set to match, for the caller.
std::string Failed(DWORD error) {
    errno = ErrnoOf(error);
    return SystemMessage(error);
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

long long MonotonicMs() { return static_cast<long long>(GetTickCount64()); }

std::string TempSuffix() {
    static std::uint64_t calls = 0;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::uint64_t x = (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                      static_cast<std::uint64_t>(now.QuadPart) ^ (++calls * 0x9E3779B97F4A7C15u);
    // splitmix64's finaliser, so that close inputs give unrelated names
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (int i = 0; i < kTempSuffixChars; ++i, x /= 36) suffix += kChars[x % 36];
    return suffix;
}

// A new file beside `target` that this call made: CREATE_NEW fails on anything already there.
HANDLE CreateTemp(const std::string& target, std::string& temp, DWORD& error) {
    for (int i = 0; i < kTempNameTries; ++i) {
        temp = target + "." + TempSuffix() + ".tmp";
        const HANDLE file = CreateFileW(Widen(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
    }
    error = ERROR_FILE_EXISTS;
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes, DWORD& error) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > kMaxChunk ? kMaxChunk : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (written == 0) {  // nothing taken and no error: no room
            error = ERROR_DISK_FULL;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Moves the new file into place. Replacing: over the old file, written through to disk.
// Never replacing: only to a free name. A file held by another program is waited for a moment.
bool PlaceFile(const std::string& temp, const std::string& target, SaveOver over, DWORD& error) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (over == SaveOver::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
    const std::wstring from = Widen(temp), to = Widen(target);
    const long long start = MonotonicMs();
    for (;;) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
        error = GetLastError();
        const bool busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && over == SaveOver::Replace &&
                           !(GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_READONLY));
        if (!busy || MonotonicMs() - start >= kBusyFileWaitMs) return false;
        Sleep(10);
    }
}

void ReportUnsaved(const char* what, const std::string& path, const char* step, const std::string& reason) {
    std::fprintf(stderr, "blazewick: cannot save %s to %s: %s%s%s\n", what, PlaceOf(path).c_str(), step,
                 *step ? ": " : "", reason.c_str());
}

bool IsTempOf(const std::string& entry, const std::string& name) {
    return !name.empty() && SavedNameOfTemporary(entry) == name;
}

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
        const std::wstring stale = Widen(prefix + entry);
        const DWORD attributes = GetFileAttributesW(stale.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        if (!DeleteFileW(stale.c_str()) && !IsMissing(GetLastError()))
            std::fprintf(stderr, "blazewick: cannot remove the stale temporary file %s: %s\n",
                         PlaceOf(prefix + entry).c_str(), SystemMessage(GetLastError()).c_str());
    }
}

std::string WorkingFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return "";
    std::wstring here(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, here.data());
    if (got == 0 || got >= length) return "";
    here.resize(got);
    return Narrow(here);
}

std::string AbsoluteOf(const std::string& path) {
    const std::wstring wide = Widen(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (got == 0 || got >= length) return path;
    full.resize(got);
    return Narrow(full);
}

}  // namespace

std::string PlaceOf(const std::string& path) {
    std::string folder = FolderOf(path);
    if (!(folder.size() >= 2 && folder[1] == ':') && !IsSeparator(folder[0])) folder = AbsoluteOf(folder);
    return NameOf(path) + " in " + folder;
}

SavedFileRead ReadSavedFile(const char* path, std::size_t limit, LongerFile longer, std::string& bytes) {
    bytes.clear();
    const std::wstring wide = Widen(path);
    if (wide.empty() && *path) return {SavedFileRead::Unreadable, "the name is not valid UTF-8"};
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (IsMissing(error)) return {SavedFileRead::Missing, ""};
        return {SavedFileRead::Unreadable, Failed(error)};
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {SavedFileRead::Unreadable, "a folder, not a regular file"};
    // Shared for deleting too, so a save of another copy can replace the file while it is read.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (IsMissing(error)) return {SavedFileRead::Missing, ""};
        return {SavedFileRead::Unreadable, Failed(error)};
    }
    SavedFileRead result{SavedFileRead::Read, ""};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        result = {SavedFileRead::Unreadable, "a device, not a regular file"};
    } else {
        const std::size_t want = longer == LongerFile::Refuse ? limit + 1 : limit;
        bytes.resize(want);
        std::size_t have = 0;
        while (have < want) {
            const std::size_t left = want - have;
            const DWORD chunk = left > kMaxChunk ? kMaxChunk : static_cast<DWORD>(left);
            DWORD got = 0;
            if (!ReadFile(file, bytes.data() + have, chunk, &got, nullptr)) {
                result = {SavedFileRead::Unreadable, Failed(GetLastError())};
                break;
            }
            if (got == 0) break;
            have += got;
        }
        bytes.resize(have);
        if (result.outcome == SavedFileRead::Read && have > limit)
            result = {SavedFileRead::Unreadable, "larger than " + std::to_string(limit) + " bytes"};
    }
    CloseHandle(file);
    if (result.outcome != SavedFileRead::Read) bytes.clear();
    return result;
}

bool WriteSavedFile(const char* path, std::string_view bytes, const char* what, SaveOver over) {
    ReturnToSaveFolder();
    const std::string target = path;
    const std::wstring wide = Widen(target);
    if (wide.empty()) {
        ReportUnsaved(what, target, "", "the name is not valid UTF-8");
        errno = EINVAL;
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && !IsMissing(GetLastError())) {
        ReportUnsaved(what, target, "", Failed(GetLastError()));
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ReportUnsaved(what, target, "", "it is a folder, not a regular file, and is left as it is");
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ReportUnsaved(what, target, "", "it is read-only, and is left as it is");
        errno = EACCES;
        return false;
    }
    const SaveLock lock(path);
    if (lock.Refused()) {
        ReportUnsaved(what, target, "",
                      "another copy of the game has held its folder locked for " +
                          std::to_string(kSaveLockWaitMs / 1000) + " s, and its save is not to be written over");
        return false;
    }
    if (over == SaveOver::NeverReplace && exists) {
        errno = EEXIST;
        return false;
    }
    std::string temp;
    DWORD error = 0;
    const HANDLE file = CreateTemp(target, temp, error);
    if (file == INVALID_HANDLE_VALUE) {
        ReportUnsaved(what, target, "creating a temporary file", Failed(error));
        return false;
    }
    const char* step = nullptr;
    if (!WriteAll(file, bytes, error)) {
        step = "writing it";
    } else if (!FlushFileBuffers(file)) {
        step = "flushing it to disk";
        error = GetLastError();
    }
    if (!CloseHandle(file) && step == nullptr) {
        step = "closing it";
        error = GetLastError();
    }
    if (step == nullptr && !PlaceFile(temp, target, over, error)) step = "replacing the old file";
    if (step != nullptr) {
        DeleteFileW(Widen(temp).c_str());
        if (over == SaveOver::NeverReplace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            errno = EEXIST;  // the caller's to choose another name: nothing to say
            return false;
        }
        ReportUnsaved(what, target, step, Failed(error));
        return false;
    }
    if (lock.Held()) RemoveStaleTemps(what, target);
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
    std::string pattern = folder;
    if (pattern.empty() || !IsSeparator(pattern.back())) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileExW(Widen(pattern).c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return true;  // nothing in it, not even "."
        Failed(error);
        // A file where the folder belongs: Windows says only that the path is not found.
        const DWORD attributes = GetFileAttributesW(Widen(folder).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) errno = ENOTDIR;
        return false;
    }
    DWORD error = 0;
    do {
        const std::string name = Narrow(found.cFileName);
        // The lock file is the save files' own, not one of the folder's files.
        if (name != "." && name != ".." && std::wstring_view(found.cFileName) != kLockFileName)
            names.push_back(name);
    } while (FindNextFileW(listing, &found));
    error = GetLastError();
    FindClose(listing);
    if (error != ERROR_NO_MORE_FILES) {
        names.clear();
        Failed(error);
        return false;
    }
    return true;
}

bool RemoveSavedFile(const std::string& path) {
    if (DeleteFileW(Widen(path).c_str())) return true;
    Failed(GetLastError());
    return false;
}

bool MakeSavedFolder(const std::string& folder) {
    std::size_t at = 0;
    // A drive ("C:") or a share ("\\server\share") is not made.
    if (folder.size() >= 2 && folder[1] == ':') at = 2;
    while (at < folder.size()) {
        std::size_t slash = folder.find_first_of("/\\", at);
        if (slash == std::string::npos) slash = folder.size();
        const std::string partial = folder.substr(0, slash);
        at = slash + 1;
        if (partial.empty() || IsSeparator(partial.back()) || (partial.size() == 2 && partial[1] == ':')) continue;
        const std::wstring wide = Widen(partial);
        if (CreateDirectoryW(wide.c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        Failed(error);
        if (error == ERROR_ALREADY_EXISTS) errno = ENOTDIR;
        return false;
    }
    return true;
}

void RememberSaveFolder() { save_folder = WorkingFolder(); }

// Windows keeps a process's working folder open, so it cannot be removed while the game runs;
// a folder on a drive taken away is made again all the same.
void ReturnToSaveFolder() {
    if (save_folder.empty()) return;
    if (GetFileAttributesW(L".") != INVALID_FILE_ATTRIBUTES) return;
    if (MakeSavedFolder(save_folder) && SetCurrentDirectoryW(Widen(save_folder).c_str())) {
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
    const std::string target = path;
    std::string folder = FolderOf(target);
    if (!IsSeparator(folder.back())) folder += '\\';
    const std::string lock_path = folder + Narrow(kLockFileName);
    // Shared for reading and writing: every copy opens it; the byte lock is what excludes.
    const HANDLE file = CreateFileW(Widen(lock_path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder that is not there is the write's to report: nothing can be saved in it.
        if (!IsMissing(error))
            std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                         PlaceOf(target).c_str(), SystemMessage(error).c_str());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                     PlaceOf(target).c_str(), SystemMessage(error).c_str());
        return;
    }
    const std::uint64_t index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    int free_slot = -1;
    for (int i = 0; i < kMaxFolderLocks; ++i) {
        FolderLock& held = folder_locks[i];
        if (!held.used) {
            if (free_slot < 0) free_slot = i;
            continue;
        }
        if (held.volume != info.dwVolumeSerialNumber || held.index != index) continue;
        CloseHandle(file);  // this process has it already, or was refused it
        ++held.holders;
        slot_ = i;
        state_ = held.file != INVALID_HANDLE_VALUE ? Locked : Busy;
        return;
    }
    bool said = false;
    DWORD error = 0;
    const long long start = MonotonicMs();
    for (;;) {
        const long long waited = MonotonicMs() - start;
        OVERLAPPED whole{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            state_ = Locked;
            break;
        }
        error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) break;
        if (waited >= kSaveLockWaitMs) {
            state_ = Busy;
            break;
        }
        if (waited >= kSaveLockSayMs && !said) {
            std::fprintf(stderr, "blazewick: waiting for another copy of the game to finish saving in the folder of %s\n",
                         PlaceOf(target).c_str());
            said = true;
        }
        Sleep(kLockStepMs);
    }
    if (state_ == Unlocked)
        std::fprintf(stderr, "blazewick: cannot lock the folder of %s (%s); saving without the lock\n",
                     PlaceOf(target).c_str(), SystemMessage(error).c_str());
    if (state_ == Unlocked || free_slot < 0) {
        CloseHandle(file);
        if (state_ == Locked) state_ = Unlocked;  // no room to remember it: not held after all
        return;
    }
    if (state_ == Busy) CloseHandle(file);
    folder_locks[free_slot] = FolderLock{true, info.dwVolumeSerialNumber, index,
                                         state_ == Locked ? file : INVALID_HANDLE_VALUE, 1};
    slot_ = free_slot;
}

SaveLock::~SaveLock() {
    if (slot_ < 0) return;
    FolderLock& held = folder_locks[slot_];
    if (--held.holders > 0) return;
    if (held.file != INVALID_HANDLE_VALUE) CloseHandle(held.file);  // closing releases the lock
    held = FolderLock{};
}
