// The simulator's replays: a session's run kept with --record checks with --replay to the same
// end, and a damaged copy is refused (exit 2) or stops at the first difference (exit 1), never
// with a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/replay/replay_file.h"
#include "tests/tools/sim/sim_process.h"

namespace {

// Runs the simulator to record a session, then plays that file back, whole or altered, and judges
// each run by its exit code and by the text in sim.out and sim.err. Tests that need a real replay
// call Record() first, then use run.replay as it is, change its raw bytes, or decode it, edit a
// field and encode it again. Raw changes expect exit 2, re-encoded ones exit 1.
class SimReplay : public SimProcessTest {
protected:
    void SetUp() override {
        SimProcessTest::SetUp();
        CopyArchivesToWork();
    }

    // Records a short session's run in run.replay; returns what the simulator said of it.
    std::string Record() {
        // Space starts the run; then fire and sweep, and a dash to the left.
        WriteFile("keys.txt", "40 40 Space\n200 1100 Z\n250 400 Left\n500 700 Right\n800 800 Left\n806 806 Left\n");
        // The 1200 frames run past the last scripted key, at frame 1100. EXPECT is used because a
        // fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(Sim("--seed 4 --frames 1200 --no-render --keys keys.txt --record run.replay"), 0)
            << ReadFile(Path("sim.err"));
        const std::string out = ReadFile(Path("sim.out"));
        const std::size_t at = out.find("recorded: ");
        EXPECT_NE(at, std::string::npos) << out;
        // "recorded: " is 10 characters long, so this is the rest of its line without the newline.
        return at == std::string::npos ? "" : out.substr(at + 10, out.find('\n', at) - at - 10);
    }

};

TEST_F(SimReplay, ARecordedRunChecksToTheSameEnd) {
    const std::string recorded = Record();
    // Record() returns an empty string when it fails; stopping here keeps that out of the
    // comparison below.
    ASSERT_NE(recorded.find("frames "), std::string::npos) << recorded;
    ASSERT_EQ(Sim("--replay run.replay"), 0) << ReadFile(Path("sim.err"));
    EXPECT_EQ(ReadFile(Path("sim.out")), "ok: " + recorded + "\n");
}

TEST_F(SimReplay, DamagedCopiesAreRefusedWhateverByteChanged) {
    Record();
    const std::string good = ReadFile(Path("run.replay"));
    ASSERT_GT(good.size(), kReplayHeaderBytes + 16);
    struct Case {
        std::string name;
        std::string bytes;
        const char* says;  // on standard error
    };
    std::vector<Case> cases = {
        {"cut.replay", good.substr(0, good.size() / 2), "cut short"},
        {"version.replay", good.substr(0, 8) + '\x03' + good.substr(9), "another version of the replay format"},
    };
    // A byte changed anywhere past the mark and version, one at a time.
    for (std::size_t at = 10; at < good.size(); at += 3) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x41);
        cases.push_back({"byte" + std::to_string(at) + ".replay", bytes, "cannot watch the replay"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        EXPECT_EQ(Sim("--replay " + c.name), 2);
        const std::string err = ReadFile(Path("sim.err"));
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(ReadFile(Path("sim.out")), "");
    }
}

TEST_F(SimReplay, AWholeFileThatLeavesTheRecordedRunStopsAtTheFirstDifference) {
    Record();
    Replay good;
    std::string error;
    ASSERT_TRUE(ReadReplay(Path("run.replay").c_str(), good, error)) << error;
    // The first case changes digests[2], so at least three must exist.
    ASSERT_GE(good.digests.size(), 3u);
    struct Case {
        const char* name;
        void (*change)(Replay& replay);
        const char* says;
    };
    // The expected frames follow from one digest every 60 frames: digests[2] belongs to frame (2 +
    // 1) * 60 = 180, while changed scroll_bits already show at the first, frame 60. Score and
    // level are reported only at the run's end.
    const Case cases[] = {
        {"digest.replay", [](Replay& r) { r.digests[2] ^= 1; }, "frame 180: the state differs from the recorded run's"},
        {"score.replay", [](Replay& r) { r.header.score += 10; }, "the run ends with score"},
        {"level.replay", [](Replay& r) { r.header.level += 1; }, "the run ends with score"},
        {"random.replay", [](Replay& r) { r.header.random_state ^= 0x55; }, "the state differs"},
        {"scroll.replay", [](Replay& r) { r.header.scroll_bits = 0x40000000; }, "frame 60: the state differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay changed = good;
        c.change(changed);
        WriteFile(c.name, EncodeReplay(changed.header, changed.runs, changed.digests));
        EXPECT_EQ(Sim(std::string("--replay ") + c.name), 1);
        const std::string err = ReadFile(Path("sim.err"));
        EXPECT_NE(err.find(c.name), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(ReadFile(Path("sim.out")), "");
    }
}

// --run-seed starts the run as a board's daily run does: whatever the session's seed and the
// title's scroll before it, the same keys play the same run, and its header says how it began.
TEST_F(SimReplay, ARunSeedStartsEveryRunFromItWithTheScrollAtRest) {
    WriteFile("keys.txt", "40 40 Space\n200 1100 Z\n250 400 Left\n500 700 Right\n");
    const auto record = [this](const std::string& args, const std::string& file, Replay& replay) {
        // Each run from no best score: the best is in the digests until the score passes it.
        std::filesystem::remove(Path("work/Hiscore.sav"));
        ASSERT_EQ(Sim(args + " --frames 1200 --no-render --keys keys.txt --record " + file), 0) << ReadFile(Path("sim.err"));
        std::string error;
        ASSERT_TRUE(ReadReplay(Path(file).c_str(), replay, error)) << error;
        ASSERT_EQ(Sim("--replay " + file), 0) << ReadFile(Path("sim.err"));
        EXPECT_EQ(ReadFile(Path("sim.out")).rfind("ok: ", 0), 0u);
    };
    const std::uint64_t kRunSeed = 18446744073709551557u;
    Replay a, b, plain_a, plain_b;
    record("--seed 4 --run-seed " + std::to_string(kRunSeed), "a.replay", a);
    record("--seed 9 --run-seed " + std::to_string(kRunSeed), "b.replay", b);
    record("--seed 4", "plain_a.replay", plain_a);
    record("--seed 9", "plain_b.replay", plain_b);
    EXPECT_EQ(a.header.random_state, kRunSeed);
    EXPECT_EQ(a.header.scroll_bits, 0u);
    EXPECT_EQ(b.header.random_state, kRunSeed);
    EXPECT_EQ(b.header.scroll_bits, 0u);
    ASSERT_GE(a.digests.size(), 3u);
    EXPECT_EQ(a.digests, b.digests) << "the same waves from the same run seed";
    EXPECT_EQ(a.header.score, b.header.score);
    // Without it the session's seed carries into the run.
    EXPECT_NE(plain_a.header.random_state, kRunSeed);
    EXPECT_NE(plain_a.digests, plain_b.digests);
}

TEST_F(SimReplay, ReplayTakesNoKeysOfItsOwn) {
    WriteFile("keys.txt", "1 1 Z\n");
    EXPECT_EQ(Sim("--replay run.replay --keys keys.txt"), 2);
    EXPECT_NE(ReadFile(Path("sim.err")).find("--replay plays the replay's own keys"), std::string::npos);
    EXPECT_EQ(Sim("--replay run.replay --run-seed 5"), 2);
    EXPECT_NE(ReadFile(Path("sim.err")).find("it takes no --run-seed"), std::string::npos);
}

}  // namespace
