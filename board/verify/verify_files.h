// The verifier's files: while a run is verified, the files the game keeps (its best score) live
// in memory, through the save files' table of system calls, so no verification opens, writes or
// leaves a file, and the child's filter lets no file call through.
#pragma once

// While one lives, the save files' calls (platform/file_calls.h) reach an empty folder in
// memory, which is gone with it; the calls they had before come back. One at a time.
class FilesInMemory {
public:
    FilesInMemory();
    ~FilesInMemory();
    FilesInMemory(const FilesInMemory&) = delete;
    FilesInMemory& operator=(const FilesInMemory&) = delete;
};
