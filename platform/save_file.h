// The files the game keeps for the player (the best score, the settings, the kept runs): read
// without ever waiting on a pipe or a device, replaced whole through a temporary file, and
// locked while one is read, compared and replaced, so two copies of the game take turns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// How a save meets a file already at its name.
enum class SaveOver { Replace, NeverReplace };

// Replaces the file at `path` with `bytes`: a new file beside it that no one else can have
// made (created exclusively, never through a link) is written, flushed to disk and renamed
// over the old one, and then the folder is flushed. A link at `path` is written through: the
// file it leads to is replaced and the link stays. What is there but is not a regular file is
// never replaced. The old file's permissions are kept; a new file gets 0644 less the umask.
// With SaveOver::NeverReplace the new file only takes a name that is free: a file that is
// there already is kept, and the save fails with errno EEXIST for the caller to try another.
//
// The whole save holds the folder's SaveLock: it waits for another copy's save to end and
// never writes while another copy holds the folder. Once the new file is in place, stale
// temporary files that killed saves of the same file left are removed.
//
// Returns true once the new file is in place. A failure at any step before that leaves no
// temporary file, returns false and is reported on one line of standard error naming `what`
// ("the best score"), the file, its folder and the reason; up to the rename the old file stays
// whole. A failed flush of the folder after the rename is said on one line too (the new file is
// there but may not survive a power cut) and returns true: the save is done.
bool WriteSavedFile(const char* path, std::string_view bytes, const char* what,
                    SaveOver over = SaveOver::Replace);

// The file a save's temporary file `entry` ("NAME.xxxxxx.tmp") was made for: NAME; "" for any
// other name.
std::string SavedNameOfTemporary(std::string_view entry);

// The names in `folder` but "." and "..", interruptions retried. False with errno set when it
// cannot be listed.
bool ListSavedFolder(const std::string& folder, std::vector<std::string>& names);

// Removes the kept file at `path`, interruptions retried. False with errno set (ENOENT when it
// is not there).
bool RemoveSavedFile(const std::string& path);

// Makes `folder` and every missing parent, each private to the player (0700), interruptions
// retried. False with errno set when one cannot be made or is not a folder.
bool MakeSavedFolder(const std::string& folder);

// The save folder, for the game's relative save paths: the working folder now, as start-up has
// settled it. A save that finds the working folder removed (the player deleted it while the game
// ran) makes this folder again, says so on one line, and works there; messages name it in full.
void RememberSaveFolder();
// What every save does first: back into the remembered save folder when the working folder has
// been removed. Nothing when none is remembered or the working folder is still there.
void ReturnToSaveFolder();

// Where `path` is, for a message: "NAME in FOLDER", the folder absolute.
std::string PlaceOf(const std::string& path);

// Held while a kept file is read, compared and replaced. It locks the folder the file is
// replaced in: the file itself is a new one after every save. It waits up to kSaveLockWaitMs
// for another copy's lock (saying so on one line after kSaveLockSayMs) and is then Refused: the
// caller writes nothing, and WriteSavedFile refuses at once while such a lock is alive. Where
// the folder cannot be locked at all (no locks on its file system) it goes on unlocked with a
// line on standard error; a folder that is not there is left to the write to report. A lock
// taken again in the same process on a folder it holds (the save inside a read-compare-save)
// shares the first one. One thread saves.
constexpr int kSaveLockWaitMs = 15000;
constexpr int kSaveLockSayMs = 1000;
class SaveLock {
public:
    explicit SaveLock(const char* path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool Held() const { return state_ == Locked; }
    // Another copy of the game held the folder for all of the wait.
    bool Refused() const { return state_ == Busy; }

private:
    enum State { Unlocked, Locked, Busy };
    State state_ = Unlocked;
    int slot_ = -1;  // in the table of folders this process has locked or been refused
};
