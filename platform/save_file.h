// The files the game keeps for the player (the best score, the settings): read without ever
// waiting on a pipe or a device, replaced whole through a temporary file, and locked while
// one is read, compared and replaced, so two copies of the game take turns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What reading a kept file found.
struct SavedFileRead {
    enum Outcome { Read, Missing, Unreadable };
    Outcome outcome;
    std::string reason;  // why it is Unreadable, in words for the player
};

// What to make of a file longer than the bytes asked for.
enum class LongerFile { Cut, Refuse };

// Reads at most `limit` bytes from the start of the file at `path` into `bytes`. Missing: there
// is no such file. Unreadable: anything else that stops the reading, a read error after the
// open included; what is not a regular file (a folder, a pipe, a device) is refused without
// waiting on it, and so, with LongerFile::Refuse, is a file longer than `limit`.
// Says nothing: the caller knows what the file is for.
SavedFileRead ReadSavedFile(const char* path, std::size_t limit, LongerFile longer,
                            std::string& bytes);

// Replaces the file at `path` with `bytes`: a new file beside it that no one else can have
// made (created exclusively, never through a link) is written, flushed to disk and renamed
// over the old one, and then the folder is flushed. A link at `path` is written through: the
// file it leads to is replaced and the link stays. What is there but is not a regular file is
// never replaced. The old file's permissions are kept; a new file gets 0644 less the umask.
// A failure at any step, the folder's flush included, leaves no temporary file, returns false
// and is reported on one line of standard error naming `what` ("the best score"), the file,
// its folder and the reason; up to the rename the old file stays whole.
bool WriteSavedFile(const char* path, std::string_view bytes, const char* what);

// Where `path` is, for a message: "NAME in FOLDER", the folder absolute.
std::string PlaceOf(const std::string& path);

// Held while a kept file is read, compared and replaced. It locks the folder the file is
// replaced in: the file itself is a new one after every save. After kSaveLockWaitMs of another
// copy's lock it goes on unlocked, with a line on standard error, as it does where the folder
// cannot be locked at all; a folder that is not there is left to the write to report.
constexpr int kSaveLockWaitMs = 2000;
class SaveLock {
public:
    explicit SaveLock(const char* path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int folder_ = -1;  // the locked folder, -1 when unlocked
};
