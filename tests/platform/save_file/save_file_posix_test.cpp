// The files the game keeps: what a read finds, a replacement that never leaves a broken file
// or follows a planted link, a failure at any step said on one line, and the save lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/save_file.h"
#include "tests/platform/file_faults.h"
#include "tests/temp_working_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFile = "Hiscore.sav";

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every name in the working folder, sorted: what a save left behind.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

class SaveFileTest : public ::testing::Test {
protected:
    std::string Here() const { return fs::current_path().string(); }
    TempWorkingDirectory dir_;
    FileCallsRestorer restorer_;
};

// --- reading ---

struct ReadCase {
    const char* what;
    void (*make)();  // puts something at kFile
    std::size_t limit;
    LongerFile longer;
    SavedFileRead::Outcome outcome;
    const char* text;  // the bytes read, or the reason for Unreadable
};

TEST_F(SaveFileTest, AReadTellsMissingFromUnreadableAndCutsOrRefusesALongFile) {
    const ReadCase cases[] = {
        {"missing", [] {}, 9, LongerFile::Cut, SavedFileRead::Missing, ""},
        {"a link to nothing", [] { fs::create_symlink("nowhere", kFile); }, 9, LongerFile::Cut,
         SavedFileRead::Missing, ""},
        {"empty", [] { WriteFile(kFile, ""); }, 9, LongerFile::Cut, SavedFileRead::Read, ""},
        {"short", [] { WriteFile(kFile, "4200\n"); }, 9, LongerFile::Cut, SavedFileRead::Read, "4200\n"},
        {"cut", [] { WriteFile(kFile, "1234567890123"); }, 9, LongerFile::Cut, SavedFileRead::Read,
         "123456789"},
        {"exactly the limit", [] { WriteFile(kFile, "123456789"); }, 9, LongerFile::Refuse,
         SavedFileRead::Read, "123456789"},
        {"too long", [] { WriteFile(kFile, "1234567890"); }, 9, LongerFile::Refuse,
         SavedFileRead::Unreadable, "larger than 9 bytes"},
        {"a folder", [] { fs::create_directory(kFile); }, 9, LongerFile::Cut,
         SavedFileRead::Unreadable, "a folder, not a regular file"},
        {"a link loop", [] { fs::create_symlink(kFile, kFile); }, 9, LongerFile::Cut,
         SavedFileRead::Unreadable, "Too many levels of symbolic links"},
        {"a device", [] { fs::create_symlink("/dev/null", kFile); }, 9, LongerFile::Cut,
         SavedFileRead::Unreadable, "a character device, not a regular file"},
        {"a link to a file", [] {
             WriteFile("real", "77");
             fs::create_symlink("real", kFile);
         }, 9, LongerFile::Cut, SavedFileRead::Read, "77"},
    };
    for (const ReadCase& c : cases) {
        for (const std::string& name : Entries()) fs::remove_all(name);
        c.make();
        std::string bytes = "left over";
        const SavedFileRead read = ReadSavedFile(kFile, c.limit, c.longer, bytes);
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        if (c.outcome == SavedFileRead::Unreadable) {
            EXPECT_EQ(read.reason, c.text) << c.what;
            EXPECT_EQ(bytes, "") << c.what;
        } else {
            EXPECT_EQ(bytes, c.text) << c.what;
        }
    }
}

// A pipe with no writer holds a blocking open for ever: the open must not wait for one. The
// hooked open stands in for the kernel's wait, so a missing O_NONBLOCK fails here instead of
// hanging the test.
TEST_F(SaveFileTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(kFile, 0644), 0);
    static bool would_wait;
    would_wait = false;
    file_calls.open = [](const char* path, int flags, mode_t mode) {
        struct stat info;
        if (::stat(path, &info) == 0 && S_ISFIFO(info.st_mode) && (flags & O_NONBLOCK) == 0) {
            would_wait = true;
            errno = ENXIO;
            return -1;
        }
        return kSystemFileCalls.open(path, flags, mode);
    };
    std::string bytes;
    const SavedFileRead read = ReadSavedFile(kFile, 9, LongerFile::Cut, bytes);
    EXPECT_FALSE(would_wait);
    EXPECT_EQ(read.outcome, SavedFileRead::Unreadable);
    EXPECT_EQ(read.reason, "a named pipe, not a regular file");
}

// With a writer there, nothing is taken out of the pipe either.
TEST_F(SaveFileTest, ANamedPipeWithAWriterIsNotReadFrom) {
    ASSERT_EQ(::mkfifo(kFile, 0644), 0);
    const int pipe = ::open(kFile, O_RDWR | O_NONBLOCK);  // both ends, so nothing waits
    ASSERT_GE(pipe, 0);
    ASSERT_EQ(::write(pipe, "9000", 4), 4);
    std::string bytes;
    EXPECT_EQ(ReadSavedFile(kFile, 9, LongerFile::Cut, bytes).outcome, SavedFileRead::Unreadable);
    char left[8] = {};
    EXPECT_EQ(::read(pipe, left, sizeof left), 4);
    EXPECT_STREQ(left, "9000");
    ::close(pipe);
}

TEST_F(SaveFileTest, AFailedOpenOrReadIsUnreadableAndInterruptionsAreRetried) {
    WriteFile(kFile, "12345");
    struct Case {
        const char* what;
        void (*hook)();
        int times;
        int error;
        SavedFileRead::Outcome outcome;
    };
    const Case cases[] = {
        {"open fails", FailOpen, 1, EIO, SavedFileRead::Unreadable},
        {"open denied", FailOpen, 1, EACCES, SavedFileRead::Unreadable},
        {"fstat fails", FailFstat, 1, EIO, SavedFileRead::Unreadable},
        {"read fails after the open", FailRead, 1, EIO, SavedFileRead::Unreadable},
        {"open interrupted", FailOpen, 3, EINTR, SavedFileRead::Read},
        {"fstat interrupted", FailFstat, 2, EINTR, SavedFileRead::Read},
        {"read interrupted", FailRead, 3, EINTR, SavedFileRead::Read},
    };
    for (const Case& c : cases) {
        file_calls = kSystemFileCalls;
        c.hook();
        ArmFault(1, c.error, c.times);
        std::string bytes;
        const SavedFileRead read = ReadSavedFile(kFile, 9, LongerFile::Cut, bytes);
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        if (c.outcome == SavedFileRead::Read) EXPECT_EQ(bytes, "12345") << c.what;
        else EXPECT_EQ(read.reason, std::strerror(c.error)) << c.what;
    }
    EXPECT_EQ(ReadFile(kFile), "12345");
}

TEST_F(SaveFileTest, ShortReadsAreJoined) {
    WriteFile(kFile, "1234567");
    file_calls.read = [](int fd, void* buffer, size_t) { return kSystemFileCalls.read(fd, buffer, 1); };
    std::string bytes;
    EXPECT_EQ(ReadSavedFile(kFile, 9, LongerFile::Cut, bytes).outcome, SavedFileRead::Read);
    EXPECT_EQ(bytes, "1234567");
}

// --- writing ---

TEST_F(SaveFileTest, AWriteReplacesTheWholeFileAndLeavesNothingElse) {
    WriteFile(kFile, "123456789 and more");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile(kFile, "7", "the best score"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadFile(kFile), "7");
    EXPECT_EQ(Entries(), std::vector<std::string>{kFile});
}

TEST_F(SaveFileTest, TheOldFilesPermissionsAreKeptAndANewFileFollowsTheUmask) {
    WriteFile(kFile, "1");
    ASSERT_EQ(::chmod(kFile, 0666), 0);  // more than the umask below lets a new file have
    const mode_t old_mask = ::umask(027);
    const bool kept = WriteSavedFile(kFile, "2", "the best score");
    const bool made = WriteSavedFile("fresh", "3", "the best score");
    ::umask(old_mask);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(made);
    EXPECT_EQ(ModeOf(kFile), 0666u);
    EXPECT_EQ(ModeOf("fresh"), 0640u);
}

TEST_F(SaveFileTest, WritesAreRetriedWhenInterruptedAndJoinedWhenShort) {
    const std::string text(3000, '5');
    FailWrite();
    ArmFault(1, EINTR, 3);
    EXPECT_TRUE(WriteSavedFile(kFile, text, "the settings"));
    EXPECT_EQ(ReadFile(kFile), text);

    file_calls.write = [](int fd, const void* buffer, size_t size) {
        return kSystemFileCalls.write(fd, buffer, size < 7 ? size : 7);
    };
    EXPECT_TRUE(WriteSavedFile(kFile, text + "6", "the settings"));
    EXPECT_EQ(ReadFile(kFile), text + "6");

    file_calls = kSystemFileCalls;
    FailFsync();
    ArmFault(1, EINTR, 2);
    EXPECT_TRUE(WriteSavedFile(kFile, "8", "the settings"));
    EXPECT_EQ(ReadFile(kFile), "8");
}

struct StepCase {
    const char* step;  // as the message names it
    void (*hook)();
    int fail_at;  // which call of the hooked entry fails
    int error;
    bool replaced;  // the failure comes after the rename: the save stands
};

// The opens of a save: the folder for its lock, the temporary file, the folder to flush it.
TEST_F(SaveFileTest, AFailureAtEveryStepIsSaidOnceAndLeavesNoTemporaryFile) {
    const StepCase cases[] = {
        {"", FailLstat, 1, EIO, false},
        {"creating a temporary file: ", FailOpen, 2, ENOSPC, false},
        {"writing it: ", FailWrite, 1, ENOSPC, false},
        {"giving it the old file's permissions: ", FailFchmod, 1, EPERM, false},
        {"flushing it to disk: ", FailFsync, 1, EIO, false},
        {"closing it: ", FailClose, 1, EIO, false},
        {"replacing the old file: ", FailRename, 1, EXDEV, false},
        {"opening its folder", FailOpen, 3, EACCES, true},
        {"flushing its folder", FailFsync, 2, EIO, true},
    };
    for (const StepCase& c : cases) {
        WriteFile(kFile, "555");
        file_calls = kSystemFileCalls;
        c.hook();
        ArmFault(c.fail_at, c.error);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(WriteSavedFile(kFile, "4200", "the best score"), c.replaced) << c.step;
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string place = std::string(kFile) + " in " + Here();
        const std::string expected =
            c.replaced ? "blazewick: saved the best score to " + place + ", but " + c.step +
                             " failed (" + std::strerror(c.error) +
                             "): it may not survive a power cut\n"
                       : "blazewick: cannot save the best score to " + place + ": " + c.step +
                             std::strerror(c.error) + "\n";
        EXPECT_EQ(said, expected);
        EXPECT_EQ(ReadFile(kFile), c.replaced ? "4200" : "555") << c.step;
        EXPECT_EQ(Entries(), std::vector<std::string>{kFile}) << c.step;
    }
}

TEST_F(SaveFileTest, WhatIsNotARegularFileIsNeverReplaced) {
    ASSERT_EQ(::mkfifo(kFile, 0644), 0);
    fs::create_directories("folder.ini/inside");
    for (const char* path : {kFile, "folder.ini"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(WriteSavedFile(path, "4200", "the best score")) << path;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(", not a regular file and is left as it is"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(fs::is_fifo(kFile));
    EXPECT_TRUE(fs::is_directory("folder.ini/inside"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{kFile, "folder.ini"}));
}

// Someone who guesses a temporary name and puts a link there must not get the new text
// written through it: the name is taken, so another one is used.
TEST_F(SaveFileTest, ALinkPlantedAtATemporaryNameIsNotFollowed) {
    WriteFile("victim", "precious");
    WriteFile(kFile, "555");
    static int planted;
    planted = 0;
    file_calls.open = [](const char* path, int flags, mode_t mode) {
        if ((flags & O_CREAT) != 0 && planted++ == 0) fs::create_symlink("victim", path);
        return kSystemFileCalls.open(path, flags, mode);
    };
    EXPECT_TRUE(WriteSavedFile(kFile, "4200", "the best score"));
    EXPECT_EQ(planted, 2);  // the first name was taken by the link, the second was free
    EXPECT_EQ(ReadFile("victim"), "precious");
    EXPECT_EQ(ReadFile(kFile), "4200");
    int links = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        links += entry.is_symlink() ? 1 : 0;
    EXPECT_EQ(links, 1);  // not ours to remove
}

TEST_F(SaveFileTest, ASaveThatIsALinkIsWrittenThroughToWhereItLeads) {
    fs::create_directories("dotfiles/game");
    WriteFile("dotfiles/game/best", "1");
    struct Case {
        const char* what;
        const char* link_to;
        const char* target;  // where the text lands
    };
    const Case cases[] = {
        {"relative", "dotfiles/game/best", "dotfiles/game/best"},
        {"through a second link", "hop", "dotfiles/game/best"},
        {"to a file not made yet", "dotfiles/game/new", "dotfiles/game/new"},
    };
    fs::create_symlink("dotfiles/game/best", "hop");
    int value = 10;
    for (const Case& c : cases) {
        fs::remove(kFile);
        fs::create_symlink(c.link_to, kFile);
        const std::string text = std::to_string(++value);
        EXPECT_TRUE(WriteSavedFile(kFile, text, "the best score")) << c.what;
        EXPECT_TRUE(fs::is_symlink(kFile)) << c.what;
        EXPECT_EQ(fs::read_symlink(kFile), c.link_to) << c.what;
        EXPECT_EQ(ReadFile(c.target), text) << c.what;
    }
    EXPECT_EQ((std::vector<std::string>{"best", "new"}), [] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator("dotfiles/game"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }());

    // An absolute link, to a file in another folder.
    fs::remove(kFile);
    fs::create_symlink(fs::absolute("dotfiles/game/best"), kFile);
    EXPECT_TRUE(WriteSavedFile(kFile, "99", "the best score"));
    EXPECT_EQ(ReadFile("dotfiles/game/best"), "99");
}

TEST_F(SaveFileTest, ALinkLoopIsReportedAndNothingIsMade) {
    fs::create_symlink("b", kFile);
    fs::create_symlink(kFile, "b");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSavedFile(kFile, "1", "the best score"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Too many levels of symbolic links"), std::string::npos) << said;
    EXPECT_EQ(Entries(), (std::vector<std::string>{kFile, "b"}));
}

// --- the lock ---

TEST_F(SaveFileTest, TheLockIsOnTheFolderAndHeldUntilTheEndOfItsScope) {
    fs::create_directory("saves");
    const int folder = ::open("saves", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    {
        const SaveLock lock("saves/Hiscore.sav");
        EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), -1);
        EXPECT_EQ(errno, EWOULDBLOCK);
    }
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ::close(folder);
}

TEST_F(SaveFileTest, TheLockOfALinkIsOnTheFolderItLeadsTo) {
    fs::create_directory("real");
    fs::create_symlink("real/Hiscore.sav", kFile);
    const int folder = ::open("real", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    {
        const SaveLock lock(kFile);
        EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), -1);
    }
    ::close(folder);
}

// Another process holds the folder locked for `ms`, as another copy's save does; returns its id.
pid_t HoldFolderLockFor(int ms) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t holder = fork();
    if (holder == 0) {
        const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
        if (::flock(folder, LOCK_EX) != 0) _exit(1);
        char go = 1;
        if (::write(ready[1], &go, 1) != 1) _exit(1);
        const timespec hold{ms / 1000, (ms % 1000) * 1000000L};
        nanosleep(&hold, nullptr);
        _exit(0);
    }
    char go = 0;
    if (::read(ready[0], &go, 1) != 1) return -1;  // locked now
    ::close(ready[0]);
    ::close(ready[1]);
    return holder;
}

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// A copy whose save takes longer than a moment (a slow disk's flush) is waited for: the save
// that comes second never writes while the first one's is under way.
TEST_F(SaveFileTest, ALockHeldByAnotherCopyIsWaitedForAndTheWaitIsSaid) {
    WriteFile(kFile, "1");
    const pid_t holder = HoldFolderLockFor(2500);  // longer than a wait of 2 s ever was
    ASSERT_GT(holder, 0);
    const long long start = NowMs();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile(kFile, "2", "the best score"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_GE(NowMs() - start, 2400);
    EXPECT_EQ(said, "blazewick: waiting for another copy of the game to finish saving in the folder of " +
                        std::string(kFile) + " in " + Here() + "\n");
    EXPECT_EQ(ReadFile(kFile), "2");
    int status = 0;
    EXPECT_EQ(waitpid(holder, &status, 0), holder);
}

// A copy that holds the folder for the whole wait (stopped in its save): nothing is written over
// what it may be about to put there, and the line says so; a lock taken around the write (a
// read-compare-save) is refused as well, without a second wait.
TEST_F(SaveFileTest, ALockHeldForTheWholeWaitRefusesTheSave) {
    WriteFile(kFile, "6222");
    const pid_t holder = HoldFolderLockFor(kSaveLockWaitMs + 3000);
    ASSERT_GT(holder, 0);
    const long long start = NowMs();
    ::testing::internal::CaptureStderr();
    {
        const SaveLock lock(kFile);
        EXPECT_TRUE(lock.Refused());
        EXPECT_FALSE(WriteSavedFile(kFile, "74", "the best score"));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_LT(NowMs() - start, kSaveLockWaitMs + 2000);  // one wait, not two
    EXPECT_NE(said.find("cannot save the best score to " + std::string(kFile) + " in " + Here() +
                        ": another copy of the game has held its folder locked for"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;  // the wait, the refusal
    EXPECT_EQ(ReadFile(kFile), "6222");
    EXPECT_EQ(Entries(), std::vector<std::string>{kFile});
    ::kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
}

TEST_F(SaveFileTest, ALockInsideALockOfTheSameFolderSharesIt) {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    {
        const SaveLock outer(kFile);
        ASSERT_TRUE(outer.Held());
        {
            const SaveLock inner("./other.ini");
            EXPECT_TRUE(inner.Held());
            EXPECT_TRUE(WriteSavedFile(kFile, "5", "the best score"));
        }
        EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), -1);  // still the outer's
    }
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    ::close(folder);
}

TEST_F(SaveFileTest, AFolderWithoutLocksIsSaidAndTheSaveGoesOn) {
    // A folder where locks are not to be had at all, or that cannot be opened to lock it.
    for (void (*hook)() : {FailFlock, FailOpen}) {
        file_calls = kSystemFileCalls;
        hook();
        ArmFault(1, ENOLCK);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(WriteSavedFile(kFile, "3", "the best score"));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "blazewick: cannot lock the folder of " + std::string(kFile) + " in " +
                            Here() + " (" + std::strerror(ENOLCK) + "); saving without the lock\n");
        EXPECT_EQ(ReadFile(kFile), "3");
    }

    // No folder: nothing can be saved there, and the write says so.
    ::testing::internal::CaptureStderr();
    { const SaveLock lock("no_such_folder/Hiscore.sav"); }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// --- what killed saves leave, and a folder removed under the game ---

TEST_F(SaveFileTest, TheNextSaveRemovesTheTemporaryFilesOfKilledSavesOfThatFile) {
    WriteFile(kFile, "1");
    // Three saves killed between their temporary file and the rename, and things that only
    // look alike: another file's, a name that is not a save's, a link someone planted.
    const std::vector<std::string> stale = {"Hiscore.sav.a1b2c3.tmp", "Hiscore.sav.zzzzzz.tmp", "Hiscore.sav.000000.tmp"};
    for (const std::string& name : stale) WriteFile(name, "12");
    const std::vector<std::string> others = {"settings.ini.a1b2c3.tmp", "Hiscore.sav.A1B2C3.tmp", "Hiscore.sav.a1b2c.tmp",
                                             "Hiscore.sav.a1b2c3.tmp.keep", "xHiscore.sav.a1b2c3.tmp"};
    for (const std::string& name : others) WriteFile(name, "keep");
    fs::create_symlink("victim", "Hiscore.sav.link00.tmp");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile(kFile, "2", "the best score"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::vector<std::string> want = others;
    want.push_back(kFile);
    want.push_back("Hiscore.sav.link00.tmp");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Entries(), want);
    EXPECT_EQ(ReadFile(kFile), "2");
}

TEST_F(SaveFileTest, SavedNamesOfTemporaryFiles) {
    EXPECT_EQ(SavedNameOfTemporary("Hiscore.sav.a1b2c3.tmp"), "Hiscore.sav");
    EXPECT_EQ(SavedNameOfTemporary("run-20251216-015320-07-00123456.replay.zz99aa.tmp"),
              "run-20251216-015320-07-00123456.replay");
    for (const char* other : {"Hiscore.sav", ".a1b2c3.tmp", "Hiscore.sav.a1b2c.tmp", "Hiscore.sav.a1b2c3.tmpx",
                              "Hiscore.sav-a1b2c3.tmp", "Hiscore.sav.a1B2c3.tmp", ""})
        EXPECT_EQ(SavedNameOfTemporary(other), "") << other;
}

// The player removes the save folder while the game runs: the next save makes it again, with
// its parents, and says so; a save that cannot make it names it in full, never ".".
TEST_F(SaveFileTest, ASaveFolderRemovedWhileTheGameRunsIsMadeAgain) {
    const fs::path top = fs::canonical(dir_.path());
    const std::string folder = (top / "share/blazewick").string();
    fs::create_directories(folder);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    RememberSaveFolder();
    fs::remove_all(top / "share");  // while the game is inside it
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteSavedFile(kFile, "6222", "the best score"));
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "blazewick: the save folder " + folder + " was removed while the game ran; it is made again\n");
    EXPECT_EQ(ReadFile(folder + "/" + kFile), "6222");
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u);

    // Removed again, and the place above it made unwritable: the line names the folder in full.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    fs::remove_all(top / "share");
    WriteFile((top / "share").string(), "a file where the folder was");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteSavedFile(kFile, "6223", "the best score"));
    said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find(" in ."), std::string::npos) << said;
    EXPECT_NE(said.find("the save folder " + folder + " was removed while the game ran and cannot be made again"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("cannot save the best score to Hiscore.sav in " + folder + ": "), std::string::npos) << said;
    fs::current_path(dir_.path());
    RememberSaveFolder();
}

}  // namespace
