// The whole-file check of kept runs on POSIX: an unchanged file is not read again and a changed
// one is, counted through the system call table.
#include "platform/replay/kept_run_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "tests/platform/file_faults.h"
#include "tests/temp_working_directory.h"

namespace {

std::string GoodRun(std::uint32_t frames, std::int32_t score) {
    ReplayHeader h{};
    h.game_version = 1 << 16;
    h.date = 1765850000;
    h.level = 3;
    h.score = score;
    h.frames = frames;
    std::vector<std::uint64_t> digests(frames / kReplayDigestEvery, 0x1234);
    return EncodeReplay(h, std::vector<KeyRun>{{1, frames / 2}, {0, frames - frames / 2}}, digests);
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int reads = 0;

class KeptRunCheckReadsTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetKeptRunChecks(); }
    void TearDown() override { ForgetKeptRunChecks(); }
    TempWorkingDirectory dir_;
    FileCallsRestorer restorer_;
};

TEST_F(KeptRunCheckReadsTest, AnUnchangedFileIsNotReadAgainAndAChangedOneIs) {
    for (int i = 0; i < 40; ++i) Write("run" + std::to_string(i) + ".replay", GoodRun(600 + i, i));
    file_calls.read = [](int fd, void* buffer, size_t size) {
        ++reads;
        return kSystemFileCalls.read(fd, buffer, size);
    };
    reads = 0;
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(CheckKeptRun("run" + std::to_string(i) + ".replay").watchable);
    EXPECT_GE(reads, 40);
    reads = 0;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(CheckKeptRun("run" + std::to_string(i) + ".replay").header.score, i);
    EXPECT_EQ(reads, 0);  // the list opened again: nothing read

    // Damaged in place with the same size: the time differs, so it is read again.
    std::string bytes = GoodRun(605, 5);
    bytes[100] ^= 1;
    Write("run5.replay", bytes);
    const KeptRunCheck check = CheckKeptRun("run5.replay");
    EXPECT_FALSE(check.watchable);
    EXPECT_GT(reads, 0);

    // The damaged file's answer is remembered as well.
    reads = 0;
    EXPECT_FALSE(CheckKeptRun("run5.replay").watchable);
    EXPECT_EQ(reads, 0);
}

}  // namespace
