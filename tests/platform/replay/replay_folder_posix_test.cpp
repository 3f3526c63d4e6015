// The folder of kept runs on POSIX: faults injected into its system calls, two copies forked to
// keep runs at once, and a save folder removed while the game runs.
#include "platform/replay/replay_folder.h"
#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/file_faults.h"
#include "tests/temp_working_directory.h"

namespace {

// The run started `minute` minutes after a fixed time, with `score`.
std::string Name(int minute, std::int32_t score) { return ReplayFileName(1765850000 + 60LL * minute, 0, score); }

// The names in the folder of kept runs.
std::set<std::string> Left() {
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(kReplayFolder))
        left.insert(entry.path().filename().string());
    return left;
}

// Thirty old runs one a minute from `first_minute`, all scoring above `below`.
void ThirtyRuns(int first_minute, std::int32_t below) {
    std::filesystem::create_directory(kReplayFolder);
    for (int i = 0; i < 30; ++i)
        std::ofstream(std::string(kReplayFolder) + "/" + Name(first_minute + i, below + 1000 + i));
}

// The folder's flush fails after the run is in place: it is said as that, the run counts as
// kept, and the rule still prunes.
TEST(ReplayFolder, AFailedFolderFlushKeepsTheRunAndPrunesAnyway) {
    TempWorkingDirectory dir;
    FileCallsRestorer restorer;
    ThirtyRuns(0, 0);
    FailFsync();
    ArmFault(2, EIO);  // the run's own flush, then the folder's
    const std::int64_t now = 1765850000 + 60LL * 100;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(KeepReplay(kReplayFolder, now, 1, "bytes"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("saved the run's replay to " + ReplayFileName(now, 0, 1) + " in "), std::string::npos) << said;
    EXPECT_NE(said.find("but flushing its folder failed (Input/output error): it may not survive a power cut"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::set<std::string> left = Left();
    EXPECT_EQ(left.size(), 30u);  // the oldest went
    EXPECT_TRUE(left.count(ReplayFileName(now, 0, 1)));
    EXPECT_FALSE(left.count(Name(0, 1000)));
}

// A signal at any of the calls that make and list the folder costs nothing.
TEST(ReplayFolder, InterruptionsWhileMakingAndListingTheFolderAreRetried) {
    struct Case {
        const char* what;
        void (*hook)();
    };
    const Case cases[] = {
        {"mkdir", [] {
             file_calls.mkdir = [](const char* path, mode_t mode) {
                 return FailThisCall() ? -1 : kSystemFileCalls.mkdir(path, mode);
             };
         }},
        {"openat of the folder", [] {
             file_calls.opendir = [](const char* path) { return FailThisCall() ? nullptr : kSystemFileCalls.opendir(path); };
         }},
        {"getdents64", [] {
             file_calls.readdir = [](DIR* folder) { return FailThisCall() ? nullptr : kSystemFileCalls.readdir(folder); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWorkingDirectory dir;
        FileCallsRestorer restorer;
        c.hook();
        ArmFault(1, EINTR, 3);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(KeepReplay("saves/replays", 1765850000, 5, "bytes"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_GE(file_fault.calls, 3);
        EXPECT_TRUE(std::filesystem::exists("saves/replays/" + ReplayFileName(1765850000, 0, 5)));
    }
}

// Two copies of the game keep runs started in the same second with the same score, many times
// over: every run gets a name of its own and none replaces another.
TEST(ReplayFolder, TwoCopiesKeepingRunsAtOnceNeverShareAName) {
    TempWorkingDirectory dir;
    std::filesystem::create_directory(kReplayFolder);
    constexpr int kRuns = 12;  // each, all in one second: 24 of the 100 names a second has
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            // A slow disk: each flush takes a while, so the copies' saves overlap.
            file_calls.fsync = [](int fd) {
                const timespec slow{0, 10 * 1000000L};
                nanosleep(&slow, nullptr);
                return kSystemFileCalls.fsync(fd);
            };
            for (int run = 0; run < kRuns; ++run) {
                const std::string bytes = "copy " + std::to_string(copy) + " run " + std::to_string(run);
                if (!KeepReplay(kReplayFolder, 1765850000, 4242, bytes)) _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t copy : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(copy, &status, 0), copy);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> contents;
    for (const std::string& name : Left()) {
        std::ifstream in(std::string(kReplayFolder) + "/" + name);
        std::string text;
        std::getline(in, text);
        contents.insert(text);
    }
    EXPECT_EQ(Left().size(), 2u * kRuns);
    EXPECT_EQ(contents.size(), 2u * kRuns);  // every run is there, once
}

// The save folder removed while the game runs: the run's end makes it, and replays/ in it, again.
TEST(ReplayFolder, ARunIsKeptWhenTheSaveFolderWasRemovedWhileTheGameRan) {
    TempWorkingDirectory dir;
    const std::filesystem::path top = std::filesystem::canonical(dir.path());
    const std::string folder = (top / "blazewick").string();
    std::filesystem::create_directories(folder + "/replays");
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    RememberSaveFolder();
    std::filesystem::remove_all(folder);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(KeepReplay(kReplayFolder, 1765850000, 3, "bytes"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "blazewick: the save folder " + folder + " was removed while the game ran; it is made again\n");
    EXPECT_TRUE(std::filesystem::exists(folder + "/replays/" + ReplayFileName(1765850000, 0, 3)));
    ASSERT_EQ(::chdir(top.c_str()), 0);
    RememberSaveFolder();
}

}  // namespace
