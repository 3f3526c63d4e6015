// Seeking and taking over on the fake kit: a run of no frames and a watch not yet begun refuse
// both, and a run watched in the window seeks back from its last frame, clamps past it, and
// plays its skipped frames unseen.
#include <gtest/gtest.h>

#include "app/run_facts.h"
#include "app/scene_table.h"
#include "game/game_progress.h"
#include "shell/run_replay.h"
#include "shell/watch_seek.h"
#include "tests/shell/shell_records.h"
#include "tests/temp_working_directory.h"

namespace {

class WatchSeekTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        fake_kit::SetRecording(false);
        watch = Watch{};
        SetRunFacts(kGameRunFacts);
        StartSceneManager(kSceneTable);
    }
    void TearDown() override {
        FinishCurrentScene();
        watch = Watch{};
        EndWatchSnapshots();
    }
    TempWorkingDirectory dir_;

    // A run of `frames` frames with no key held and no digest.
    static Replay Run(std::uint32_t frames) {
        Replay replay{};
        replay.header.level = 1;
        replay.header.frames = frames;
        if (frames > 0) replay.runs.push_back(KeyRun{0, frames});
        replay.digests.assign(frames / kReplayDigestEvery, 0);
        return replay;
    }
};

TEST_F(WatchSeekTest, ARunOfNoFramesRefusesSeekAndTakeOver) {
    StartWatching(Run(0), WatchMode::Show);
    EXPECT_FALSE(SeekWatch(0));  // asked, not begun
    EXPECT_FALSE(TakeOverWatch());
    RunSceneFrame();
    ASSERT_TRUE(watch.in_run);
    EXPECT_EQ(watch.mismatch, "frame 1: the run goes on past the replay's last frame");
    const WatchTimeline& t = CurrentWatchTimeline();
    EXPECT_TRUE(t.seekable);
    EXPECT_EQ(t.length, 0u);
    for (std::uint32_t frame : {0u, 1u, 2u, 4000000000u}) EXPECT_FALSE(SeekWatch(frame)) << frame;
    EXPECT_FALSE(TakeOverWatch());
    EXPECT_FALSE(InPracticeRun());
}

TEST_F(WatchSeekTest, AWatchedRunSeeksBackFromItsLastFrameAndClampsPastIt) {
    // Digests of zero never match: a run with none (under 60 frames) is checked by its end only,
    // whose score and level are those of a run with no key held.
    StartWatching(Run(50), WatchMode::Show);
    for (int i = 0; i < 50; ++i) RunSceneFrame();
    ASSERT_EQ(watch.frame, 50u);
    // It ended as recorded: score 0, level 1.
    ASSERT_EQ(watch.status, WatchStatus::Ended) << watch.mismatch;
    EXPECT_EQ(scene_manager.current_scene, SceneGame);
    EXPECT_TRUE(watch.in_run);
    ASSERT_TRUE(SeekWatch(10));
    EXPECT_EQ(watch.frame, 10u);
    EXPECT_EQ(watch.status, WatchStatus::Playing);
    ASSERT_TRUE(SeekWatch(1000));  // past the end: clamped to it
    EXPECT_EQ(watch.frame, 50u);
    EXPECT_EQ(watch.status, WatchStatus::Ended);
    // Unseen frames drew nothing and played nothing.
    fake_kit::SetRecording(true);
    fake_kit::ClearCalls();
    ASSERT_TRUE(SeekWatch(20));
    EXPECT_TRUE(fake_kit::CallsNamed("DrawImage").empty());
    EXPECT_TRUE(fake_kit::CallsNamed("PlaySoundHandle").empty());
    EXPECT_EQ(fake_kit::CallsNamed("SetUnseenFrames").size(), 2u);
}

}  // namespace
