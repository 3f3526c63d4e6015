// The system calls behind the files the game keeps for the player, as one table: a test swaps
// an entry to make that step fail and puts the real one back after.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*fstat)(int fd, struct stat* info);
    int (*lstat)(const char* path, struct stat* info);
    ssize_t (*readlink)(const char* path, char* buffer, size_t size);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*flock)(int fd, int operation);
    int (*mkdir)(const char* path, mode_t mode);
    int (*chdir)(const char* path);
    int (*link)(const char* from, const char* to);
    DIR* (*opendir)(const char* path);        // openat of the folder
    struct dirent* (*readdir)(DIR* folder);   // getdents64: null at the end or on an error
    int (*closedir)(DIR* folder);
};

// The operating system's own calls.
extern const FileCalls kSystemFileCalls;
// What the save files call: kSystemFileCalls unless a test has swapped an entry.
extern FileCalls file_calls;
