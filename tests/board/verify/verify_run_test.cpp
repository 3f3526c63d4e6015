// The verifier in process: every kept run of tests/replays accepted with the score, level and
// frames the simulator recorded; forged, damaged, foreign, practice and endless runs refused
// with their reason; the replay fuzzer's seeds never accepted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/verify/verify_run.h"
#include "tests/board/verify/verify_runs.h"
#include "tests/temp_working_directory.h"

namespace {

constexpr int kLeftBit = 7;  // the snapshot's bit for Left

// Each test in an empty working folder, to see that the verifier leaves nothing there.
class VerifyRun : public ::testing::Test {
protected:
    // Being a member, the folder is set up before the test body and removed after it. KeptRuns
    // records into a TempFolder of its own, so the recording adds nothing here.
    TempWorkingDirectory folder_;
};

// A kept run with score and play, to forge.
const KeptRun& Base() {
    const KeptRun* best = nullptr;
    // Takes the highest score among runs under 6000 frames, which keeps short a play that the
    // forgery test repeats many times. On equal scores the strict comparison keeps the first by
    // name, the map's order. The pointer outlives the loop because the map is a static of
    // KeptRuns.
    for (const auto& [name, run] : KeptRuns())
        if (run.score > 0 && run.frames < 6000 && (!best || run.score > best->score)) best = &run;
    EXPECT_NE(best, nullptr) << "no short kept run scores";
    // An empty run to refer to when nothing qualifies; the forgery test then stops at its check
    // for empty bytes.
    static const KeptRun none{};
    return best ? *best : none;
}

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
// After a failure the caller gets the replay as far as it was filled.
Replay Decoded(const std::string& bytes) {
    Replay replay;
    std::string reason;
    EXPECT_TRUE(DecodeReplay(bytes, replay, reason)) << reason;
    return replay;
}

std::string Encoded(const Replay& r) { return EncodeReplay(r.header, r.runs, r.digests); }

TEST_F(VerifyRun, EveryKeptRunIsAcceptedWithTheScoreItReached) {
    // Without a minimum, a missing or nearly empty replay folder would let the loop below pass
    // having checked next to nothing.
    ASSERT_GE(KeptRuns().size(), 5u);
    for (const auto& [name, run] : KeptRuns()) {
        const VerifyOutcome outcome = VerifyRunBytes(run.bytes, VerifyLimits{});
        EXPECT_TRUE(outcome.accepted) << name << ": " << outcome.reason;
        EXPECT_EQ(outcome.reason, "") << name;
        // The expected score, level and frames come from the line the simulator printed while
        // recording, not from the replay file, so the verifier is held to a source other than the
        // bytes it reads.
        EXPECT_EQ(outcome.score, run.score) << name;
        EXPECT_EQ(outcome.level, run.level) << name;
        EXPECT_EQ(outcome.frames, run.frames) << name;
        EXPECT_EQ(outcome.header.score, run.score) << name;
        EXPECT_FALSE(outcome.retry) << name;
    }
    // The best score the game saved at each run's end stayed in memory.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

// One way to spoil a run: bytes makes the spoiled file from the kept run, and reason is searched
// for as a part of the refusal, so it can leave out figures that depend on the run.
struct Forgery {
    const char* name;
    std::function<std::string(const KeptRun&)> bytes;
    const char* reason;  // what the refusal's reason holds
};

// Edits the decoded run and encodes it anew, so a refusal comes from the changed value and not
// from damaged bytes.
std::string Changed(const KeptRun& run, const std::function<void(Replay&)>& change) {
    Replay r = Decoded(run.bytes);
    change(r);
    return Encoded(r);
}

// A changed score, level, key, digest or generator state must survive reading and be caught by the
// play; cut or flipped bytes must already fail at the reading. The version entry spells out both
// version numbers, so its text has to follow the game's version.
const Forgery kForgeries[] = {
    {"its score raised", [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.score += 1000; }); },
     "the run ends with score"},
    {"its level raised", [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.level += 1; }); },
     "the run ends with score"},
    {"one key changed",
     [](const KeptRun& run) {
         return Changed(run, [](Replay& r) {
             KeyRun& middle = r.runs[r.runs.size() / 2];
             // XOR turns Left on where it was off and off where it was on, so the keys differ
             // whatever was recorded.
             middle.keys = static_cast<std::uint16_t>(middle.keys ^ (1u << kLeftBit));
         });
     },
     "the state differs from the recorded run's"},
    {"a digest forged",
     [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.digests[r.digests.size() / 2] ^= 1; }); },
     "the state differs from the recorded run's"},
    {"another generator state",
     [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.random_state ^= 0x55; }); },
     "the state differs from the recorded run's"},
    {"more frames than it has, kept whole",
     [](const KeptRun& run) {
         return Changed(run, [](Replay& r) {
             // Header, keys and digests grow together: 600 frames, one key run of 600 frames and
             // ten digests, one for each 60. The file stays consistent and is read, so the play
             // itself has to find it out.
             r.header.frames += 600;
             r.runs.push_back(KeyRun{0, 600});
             for (int i = 0; i < 10; ++i) r.digests.push_back(r.digests.back());
         });
     },
     "the play left the recorded run"},
    {"more frames in its header than in its keys",
     [](const KeptRun& run) {
         std::string bytes = run.bytes;
         Replay r = Decoded(bytes);
         r.header.frames += 60;
         const std::string forged = Encoded(r);  // the runs no longer add up: Encoded keeps them
         return forged;
     },
     "the replay cannot be read"},
    {"a NaN scroll",
     [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.scroll_bits = 0x7fc00000u; }); },
     "the replay cannot be read: a background scroll that is not a number"},
    {"an endless scroll", [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.scroll_bits = 0x7f800000u; }); },
     "the replay cannot be read"},
    {"another game version",
     [](const KeptRun& run) { return Changed(run, [](Replay& r) { r.header.game_version += 1; }); },
     "the run was played on version 1.0.1 and this board plays version 1.0.0"},
    {"a practice run",
     [](const KeptRun& run) {
         std::string bytes = run.bytes;
         // Written straight into the recorded bytes, without Changed, so the rest of the file
         // stays as it was.
         bytes[8] = 2;
         return bytes;
     },
     "a practice run, taken over from a replay, is not ranked"},
    {"cut in half", [](const KeptRun& run) { return run.bytes.substr(0, run.bytes.size() / 2); },
     "the replay cannot be read"},
    {"no bytes", [](const KeptRun&) { return std::string(); }, "the replay cannot be read"},
    {"a byte flipped",
     [](const KeptRun& run) {
         std::string bytes = run.bytes;
         // Flipping a bit, unlike storing a fixed value, is sure to change the byte.
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
         return bytes;
     },
     "the replay cannot be read"},
};

TEST_F(VerifyRun, ForgedAndDamagedRunsAreRefusedWithTheirReason) {
    const KeptRun& base = Base();
    ASSERT_FALSE(base.bytes.empty());
    for (const Forgery& forgery : kForgeries) {
        const VerifyOutcome outcome = VerifyRunBytes(forgery.bytes(base), VerifyLimits{});
        EXPECT_FALSE(outcome.accepted) << forgery.name;
        EXPECT_NE(outcome.reason.find(forgery.reason), std::string::npos)
            << forgery.name << ": " << outcome.reason;
        EXPECT_FALSE(outcome.retry) << forgery.name;
    }
    // Nothing of a refused play stays behind for the next.
    const VerifyOutcome again = VerifyRunBytes(base.bytes, VerifyLimits{});
    EXPECT_TRUE(again.accepted) << again.reason;
    EXPECT_EQ(again.score, base.score);
}

TEST_F(VerifyRun, ARunLongerThanTheCapIsRefusedUnplayed) {
    const KeptRun& base = Base();
    VerifyLimits limits;
    // One frame below the run's length, the tightest cap that must refuse it: a run of 1800 frames
    // would meet a cap of 1799.
    limits.max_frames = base.frames - 1;
    const VerifyOutcome outcome = VerifyRunBytes(base.bytes, limits);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.reason, "the run lasts " + std::to_string(base.frames) + " frames, more than the board plays (" +
                                  std::to_string(base.frames - 1) + ")");
    // Zero frames tells a refusal before the play from one made during it.
    EXPECT_EQ(outcome.frames, 0u);
    // A run of days, as a file: refused by the default cap before a frame is played.
    Replay endless = Decoded(base.bytes);
    // 60 * 60 * 60 * 24 * 3 is 15,552,000 frames, which still fits the 32-bit count.
    endless.header.frames = 60u * 60u * 60u * 24u * 3u;
    endless.runs.assign(1, KeyRun{0, endless.header.frames});
    // The one key run covers all the frames and the digests have the matching count, so the file
    // can be read and the cap is what refuses it. Their values may be zero since no play gets to
    // compare them.
    endless.digests.assign(endless.header.frames / kReplayDigestEvery, 0);
    const VerifyOutcome days = VerifyRunBytes(Encoded(endless), VerifyLimits{});
    EXPECT_FALSE(days.accepted);
    EXPECT_NE(days.reason.find("more than the board plays"), std::string::npos) << days.reason;
    EXPECT_EQ(days.frames, 0u);
}

TEST_F(VerifyRun, TheReplayFuzzersSeedsAreRefusedButForARealRunOfOneFrame) {
    const TempFolder seeds;
    // The quotes keep paths with spaces whole in the shell. If the seeds cannot be made, the test
    // ends here instead of looping over an empty folder.
    ASSERT_EQ(Shell("'" BLAZEWICK_REPLAY_SEEDS_PATH "' '" + seeds.path().string() + "'"), 0);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds.path())) {
        ++count;
        const std::string bytes = ReadWhole(entry.path());
        const VerifyOutcome outcome = VerifyRunBytes(bytes, VerifyLimits{});
        EXPECT_FALSE(outcome.retry) << entry.path();
        // The verdict goes by file name: one_frame.replay must be accepted, the others refused,
        // and those that decode within the default cap must be refused for leaving the recorded
        // run.
        ExpectSeedVerdict(entry.path().filename().string(), bytes, outcome);
    }
    // Guards against a seed program that exits with 0 but writes too few files.
    EXPECT_GE(count, 3);
}

}  // namespace
