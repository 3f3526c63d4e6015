// The whole-file check of kept runs: damage behind a good header is found, the reason is the
// watch's, and more files than the table holds are still checked right.
#include "platform/replay/kept_run_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

class KeptRunCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetKeptRunChecks(); }
    void TearDown() override { ForgetKeptRunChecks(); }
    TempWorkingDirectory dir_;
};

// Each of these has a header that reads well; only the whole reader finds what is wrong.
TEST_F(KeptRunCheckTest, DamageBehindAGoodHeaderIsFoundWithTheWatchsReason) {
    const std::string good = GoodRun(6000, 777);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // nullptr: a run
    };
    const Case cases[] = {
        {"a good run", good, nullptr},
        {"cut short", good.substr(0, good.size() - 100), "cut short"},
        {"a bit flipped in its digests", flipped, "damaged (its check does not match its bytes)"},
        {"grown past what the reader takes", good + std::string(kMaxReplayBytes, 'x'),
         "larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("run.replay", c.bytes);
        ReplayHeader header;
        std::string error;
        ASSERT_TRUE(ReadReplayHeader("run.replay", header, error)) << "the header alone looks fine";
        const KeptRunCheck check = CheckKeptRun("run.replay");
        EXPECT_EQ(check.watchable, c.reason == nullptr);
        if (c.reason == nullptr) {
            EXPECT_EQ(check.header.score, 777);
            EXPECT_EQ(check.header.frames, 6000u);
        } else {
            EXPECT_EQ(check.reason, c.reason);
        }
        // The same answer as the watch gives.
        Replay replay;
        EXPECT_EQ(ReadReplay("run.replay", replay, error), check.watchable);
        if (!check.watchable) {
            EXPECT_NE(error.find(": " + check.reason), std::string::npos) << error;
        }
    }
    EXPECT_EQ(CheckKeptRun("missing.replay").reason, "no such file");
    std::filesystem::create_directory("folder.replay");
    EXPECT_EQ(CheckKeptRun("folder.replay").reason, "a folder, not a regular file");
}

// More files than are remembered: the oldest answers make room, and every answer stays right.
TEST_F(KeptRunCheckTest, MoreFilesThanTheTableHoldsAreStillCheckedRight) {
    constexpr int kFiles = kKeptRunChecksRemembered + 10;
    for (int i = 0; i < kFiles; ++i) Write("run" + std::to_string(i) + ".replay", GoodRun(120, i));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kFiles; ++i) EXPECT_EQ(CheckKeptRun("run" + std::to_string(i) + ".replay").header.score, i);
}

}  // namespace
