// Seeking in a kept run while it is watched, in-process: a seek then watching on still checks
// every digest the watch passes, the scan ahead leaves the watch exactly as it was and finds the
// levels' and bosses' starts, seeks held down through a level change land where plain play
// does, and the take-over refuses where there is nothing to take over.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/game_records.h"
#include "platform/kit.h"
#include "platform/replay/replay_file.h"
#include "platform/save_file.h"
#include "shell/run_replay.h"
#include "shell/watch_seek.h"
#include "sim_process.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/sim_run.h"

namespace {

constexpr std::uint32_t kBotRunFrames = 34378;  // the bot's run of eleven levels, below

class SimSeek : public SimProcessTest {
protected:
    void SetUp() override {
        SimProcessTest::SetUp();
        CopyArchivesToWork();
        SimConfig c;
        c.seed = 2;
        c.bot = true;
        c.bot_seed = 2;
        c.frames = 34500;
        c.no_render = true;
        c.workdir = Path("work");
        c.record_path = Path("run.replay");
        std::string error;
        ASSERT_EQ(RunSimulation(c, error), 0) << error;
        ASSERT_EQ(LastRecordedRun().frames, kBotRunFrames);
    }

    // Watches `replay` to `stop_at` in-process with `observer` after every shown frame, and
    // writes the dump there; the exit code, with `error`.
    int Watch(const std::string& replay, std::uint32_t stop_at, const std::string& dump,
              std::function<void(int)> observer, std::string& error) {
        SimConfig c;
        c.replay_path = Path(replay);
        c.frames = kMaxSimFrames;
        c.no_render = true;
        c.workdir = Path("work");
        c.practice.mode = SimPractice::Mode::StopAt;
        c.practice.stop_at = stop_at;
        c.practice.dump_path = Path(dump);
        c.observer = std::move(observer);
        return RunSimulation(c, error);
    }

    // The dump of a plain play to `frame`.
    std::string PlayTo(std::uint32_t frame) {
        std::string error;
        EXPECT_EQ(Watch("run.replay", frame, "plain.jsonl", nullptr, error), 0) << error;
        return ReadFile(Path("plain.jsonl"));
    }
};

// The whole state of play as bytes, with the watch's place and the generator.
std::string StateBytes() {
    std::string bytes;
    ForEachPlayRecord([&bytes](const char*, const auto& records, const auto&) {
        bytes.append(reinterpret_cast<const char*>(&records), sizeof records);
    });
    bytes += std::to_string(watch.frame) + "/" + std::to_string(watch.run_index) + "/" +
             std::to_string(watch.run_frames_used) + "/" + std::to_string(GetRandomState());
    return bytes;
}

TEST_F(SimSeek, SeekingThenWatchingOnChecksEveryDigestToTheEnd) {
    std::vector<std::uint32_t> landed;
    std::string error;
    // Forward to where nothing was watched yet, then back to near the start, then on to the end.
    const int code = Watch("run.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == 3000 || shown == 4000) {
            EXPECT_TRUE(SeekWatch(shown == 3000 ? 25000 : 600));
            landed.push_back(watch.frame);
        }
    }, error);
    ASSERT_EQ(code, 0) << error;
    EXPECT_EQ(landed, (std::vector<std::uint32_t>{25000, 600}));
    EXPECT_EQ(ReadFile(Path("end.jsonl")), PlayTo(kBotRunFrames));
}

TEST_F(SimSeek, ADigestThatNoLongerMatchesAfterASeekStopsTheWatchThere) {
    // The digest of frame 25200 changed and the file sealed again: only a watch that checks
    // digests after its seek finds it.
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplay(Path("run.replay").c_str(), replay, error)) << error;
    replay.digests[25200 / kReplayDigestEvery - 1] ^= 1;
    ASSERT_TRUE(WriteSavedFile(Path("bad.replay").c_str(), EncodeReplay(replay.header, replay.runs, replay.digests),
                               "the test's replay"));
    const int code = Watch("bad.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == 3000) {
            EXPECT_TRUE(SeekWatch(25000));
        }
    }, error);
    EXPECT_EQ(code, 1);
    EXPECT_NE(error.find("frame 25200: the state differs"), std::string::npos) << error;
    // A seek past the damaged digest is refused and leaves the watch where it was.
    bool refused = false;
    std::string before, after;
    Watch("bad.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown != 100) return;
        before = StateBytes();
        refused = !SeekWatch(30000);
        after = StateBytes();
    }, error);
    EXPECT_TRUE(refused);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(CurrentWatchTimeline().seekable);  // the watch is over
}

TEST_F(SimSeek, TheScanAheadLeavesTheWatchAsItWasAndFindsEveryLevelAndBoss) {
    std::string before, after;
    WatchTimeline scanned{}, watched{};
    std::string error;
    ASSERT_EQ(Watch("run.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == 200) {
            before = StateBytes();
            ScanWatchAhead(60 * 1000 * 1000);
            after = StateBytes();
            scanned = CurrentWatchTimeline();
        }
    }, error), 0) << error;
    EXPECT_EQ(after, before);
    EXPECT_EQ(scanned.known, kBotRunFrames);
    EXPECT_FALSE(scanned.faulted);
    // The marks are the ones watching finds frame by frame.
    ASSERT_EQ(Watch("run.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == static_cast<int>(kBotRunFrames)) watched = CurrentWatchTimeline();
    }, error), 0) << error;
    ASSERT_EQ(scanned.level_count, 11);
    ASSERT_EQ(watched.level_count, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(scanned.levels[i], i + 1);
        EXPECT_EQ(scanned.level_starts[i], watched.level_starts[i]);
    }
    EXPECT_EQ(scanned.level_starts[0], kFirstSeekFrame);
    ASSERT_GE(scanned.boss_count, 1);
    ASSERT_EQ(scanned.boss_count, watched.boss_count);
    EXPECT_EQ(scanned.boss_starts[0], watched.boss_starts[0]);
    // The boss is in the field at its mark and not the frame before.
    const std::string at = PlayTo(scanned.boss_starts[0]);
    const std::string before_boss = PlayTo(scanned.boss_starts[0] - 1);
    EXPECT_NE(at.find(R"("boss_state":{"x")"), std::string::npos);
    EXPECT_NE(at.find(R"("active":true,"hp")"), std::string::npos);
    EXPECT_EQ(before_boss.find(R"("active":true,"hp")"), std::string::npos);
}

TEST_F(SimSeek, SeeksHeldThroughALevelChangeLandWherePlainPlayDoes) {
    // The start of level 3 from a scan, then five seconds forward every shown frame across it
    // from ten seconds before, as a held key does.
    std::uint32_t level_start = 0, landed = 0;
    std::set<std::uint32_t> marks_seen;
    std::string error;
    ASSERT_EQ(Watch("run.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == 10) {
            ScanWatchAhead(60 * 1000 * 1000);
            level_start = CurrentWatchTimeline().level_starts[2];
            ASSERT_TRUE(SeekWatch(level_start - 600));
        } else if (shown > 10 && shown <= 14) {
            ASSERT_TRUE(SeekWatch(watch.frame + 300));
            const WatchTimeline& t = CurrentWatchTimeline();
            for (int i = 0; i < t.level_count; ++i) marks_seen.insert(t.level_starts[i]);
            EXPECT_EQ(t.level_count, 11);  // never a mark twice
        } else if (shown == 15) {
            landed = watch.frame;
            sim_hooks::RequestQuit();
        }
    }, error), 1);  // quit before the stop
    ASSERT_GT(level_start, 600u);
    EXPECT_EQ(landed, level_start - 600 + 4 * 300 + 5);  // and a frame watched at each pass
    EXPECT_EQ(marks_seen.size(), 11u);
    // Where it landed is what playing there gives.
    std::string dump;
    ASSERT_EQ(Watch("run.replay", landed, "held.jsonl", [&](int shown) {
        if (shown == 10) {
            ASSERT_TRUE(SeekWatch(level_start - 600));
        } else if (shown > 10 && shown <= 14) {
            ASSERT_TRUE(SeekWatch(watch.frame + 300));
        }
    }, error), 0) << error;
    EXPECT_EQ(ReadFile(Path("held.jsonl")), PlayTo(landed));
}

TEST_F(SimSeek, TheFramesASeekSkipsPlayNoSound) {
    std::string error;
    std::size_t before = 0, after = 0;
    ASSERT_EQ(Watch("run.replay", 1000, "end.jsonl", [&](int shown) {
        if (shown != 500) return;
        before = sim_hooks::SoundsPlayedThisFrame().size();
        // Twenty thousand frames of a boss fight and waves, with their shots and blasts.
        ASSERT_TRUE(SeekWatch(25000));
        ASSERT_TRUE(SeekWatch(400));
        after = sim_hooks::SoundsPlayedThisFrame().size();
    }, error), 0) << error;
    EXPECT_EQ(after, before);
    // Played, the same frames are far from silent.
    std::size_t heard = 0;
    ASSERT_EQ(Watch("run.replay", 25000, "end.jsonl", [&](int) { heard += sim_hooks::SoundsPlayedThisFrame().size(); },
                    error), 0) << error;
    EXPECT_GT(heard, 1000u);
}

TEST_F(SimSeek, APracticeRunTakenOverPastItsEndIsRefusedAndSoIsATakeOverThere) {
    // A practice header naming a frame after the run's last, its check made good.
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplay(Path("run.replay").c_str(), replay, error)) << error;
    replay.header.take_over_frame = kBotRunFrames + 1;
    replay.header.take_over_level = 11;
    replay.header.origin_date = replay.header.date;
    replay.header.origin_score = 1;
    WriteFile("past.replay", EncodeReplay(replay.header, replay.runs, replay.digests));
    SimConfig c;
    c.replay_path = Path("past.replay");
    c.workdir = Path("work");
    c.no_render = true;
    EXPECT_EQ(RunSimulation(c, error), kExitBadUsage);
    EXPECT_NE(error.find("past.replay"), std::string::npos) << error;
    EXPECT_NE(error.find("a practice run taken over past its last frame"), std::string::npos) << error;
    // --take-over at or past the run's last frame: said, and nothing kept.
    WriteFile("keys.txt", "1 10 Z\n");
    for (std::uint32_t at : {kBotRunFrames, kBotRunFrames + 50}) {
        SimConfig t;
        t.replay_path = Path("run.replay");
        t.workdir = Path("work");
        t.no_render = true;
        t.frames = kMaxSimFrames;
        t.keys_path = Path("keys.txt");
        t.record_path = Path("never.replay");
        t.practice.mode = SimPractice::Mode::TakeOver;
        t.practice.take_over = at;
        error.clear();
        EXPECT_EQ(RunSimulation(t, error), 1) << at;
        EXPECT_NE(error.find("the run ends at frame 34378: --take-over " + std::to_string(at) +
                             " must come before its last frame"),
                  std::string::npos)
            << error;
        EXPECT_FALSE(std::filesystem::exists(Path("never.replay")));
    }
}

// The run of SetUp fought a boss; the next run of the same program starts from records that
// held its hit points. Kept, it must check as the first did, so that it can be practised too.
TEST_F(SimSeek, ARunKeptAfterAnotherOfTheSameProgramChecksToo) {
    SimConfig c;
    c.seed = 3;
    c.bot = true;
    c.bot_seed = 3;
    c.frames = 3000;
    c.no_render = true;
    c.workdir = Path("work");
    c.record_path = Path("second.replay");
    std::string error;
    ASSERT_EQ(RunSimulation(c, error), 0) << error;
    SimConfig w;
    w.replay_path = Path("second.replay");
    w.frames = kMaxSimFrames;
    w.no_render = true;
    w.workdir = Path("work");
    EXPECT_EQ(RunSimulation(w, error), 0) << error;
}

TEST_F(SimSeek, NothingToTakeOverAtTheRunsEndOrBeforeItBegins) {
    std::string error;
    bool at_end = true;
    ASSERT_EQ(Watch("run.replay", kBotRunFrames, "end.jsonl", [&](int shown) {
        if (shown == static_cast<int>(kBotRunFrames)) at_end = TakeOverWatch();
    }, error), 0) << error;
    EXPECT_FALSE(at_end);
    EXPECT_FALSE(InPracticeRun());
    // No watch at all.
    EXPECT_FALSE(TakeOverWatch());
    EXPECT_FALSE(SeekWatch(100));
}

}  // namespace
