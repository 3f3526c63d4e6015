// Test support: one entry of the save files' system call table made to fail at a chosen call,
// and the real calls put back when the test ends.
#pragma once

#include <cerrno>

#include "platform/file_calls.h"

// One fault at a time: the call table is global.
struct FileFault {
    int calls = 0;    // calls of the hooked entry so far
    int fail_at = 0;  // the first call, from 1, that fails
    int times = 1;    // how many calls in a row fail from there
    int error = 0;    // errno of a failed call
};
inline FileFault file_fault;

// Counts a call of the hooked entry; true, with errno set, when it is one that fails.
inline bool FailThisCall() {
    const int call = ++file_fault.calls;
    if (call < file_fault.fail_at || call >= file_fault.fail_at + file_fault.times) return false;
    errno = file_fault.error;
    return true;
}

// Hooks one entry: from call `fail_at` on, `times` calls fail with `error`.
inline void ArmFault(int fail_at, int error, int times = 1) {
    file_fault = FileFault{0, fail_at, times, error};
}

inline void FailOpen() {
    file_calls.open = [](const char* path, int flags, mode_t mode) {
        return FailThisCall() ? -1 : kSystemFileCalls.open(path, flags, mode);
    };
}
inline void FailLstat() {
    file_calls.lstat = [](const char* path, struct stat* info) {
        return FailThisCall() ? -1 : kSystemFileCalls.lstat(path, info);
    };
}
inline void FailFstat() {
    file_calls.fstat = [](int fd, struct stat* info) {
        return FailThisCall() ? -1 : kSystemFileCalls.fstat(fd, info);
    };
}
inline void FailRead() {
    file_calls.read = [](int fd, void* buffer, size_t size) -> ssize_t {
        return FailThisCall() ? -1 : kSystemFileCalls.read(fd, buffer, size);
    };
}
inline void FailWrite() {
    file_calls.write = [](int fd, const void* buffer, size_t size) -> ssize_t {
        return FailThisCall() ? -1 : kSystemFileCalls.write(fd, buffer, size);
    };
}
inline void FailFchmod() {
    file_calls.fchmod = [](int fd, mode_t mode) {
        return FailThisCall() ? -1 : kSystemFileCalls.fchmod(fd, mode);
    };
}
inline void FailFsync() {
    file_calls.fsync = [](int fd) { return FailThisCall() ? -1 : kSystemFileCalls.fsync(fd); };
}
// The descriptor is released all the same, as Linux does when close reports an error.
inline void FailClose() {
    file_calls.close = [](int fd) {
        const bool fail = FailThisCall();
        const int error = errno;
        const int closed = kSystemFileCalls.close(fd);
        errno = error;
        return fail ? -1 : closed;
    };
}
inline void FailRename() {
    file_calls.rename = [](const char* from, const char* to) {
        return FailThisCall() ? -1 : kSystemFileCalls.rename(from, to);
    };
}
inline void FailFlock() {
    file_calls.flock = [](int fd, int operation) {
        return FailThisCall() ? -1 : kSystemFileCalls.flock(fd, operation);
    };
}

// Puts the real calls back at the end of the test, whatever it hooked.
class FileCallsRestorer {
public:
    FileCallsRestorer() = default;
    FileCallsRestorer(const FileCallsRestorer&) = delete;
    FileCallsRestorer& operator=(const FileCallsRestorer&) = delete;
    ~FileCallsRestorer() {
        file_calls = kSystemFileCalls;
        file_fault = FileFault{};
    }
};
