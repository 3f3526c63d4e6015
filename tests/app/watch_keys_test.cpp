// The watching keys on the fake kit, over a real kept run: seeks move the watch to the frames
// they name, clamped to the run, and the run still checks to its end after them; held keys
// repeat; the speeds step from 1/4x to 8x; pause and frame steps; the timeline shown and hidden
// after two seconds without a key; T takes the run over as a practice run, which is kept and
// leaves the best score; Practice in the list opens the run paused at its last level's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/run_facts.h"
#include "app/scene_table.h"
#include "game/game_records.h"
#include "platform/replay/replay_file.h"
#include "scenes/result.h"
#include "shell/run_replay.h"
#include "shell/scene_manager.h"
#include "shell/watch_keys.h"
#include "shell/watch_seek.h"
#include "tests/shell/shell_records.h"
#include "tests/temp_working_directory.h"

namespace {

constexpr const char* kRunPath = "replays/run-20260101-000000-00-00000000.replay";
constexpr int kTitleFrames = 122;  // Space held from the first frame: the run starts after these
constexpr int kWantedRunFrames = 2400;

using Codes = std::initializer_list<int>;

class WatchKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As at program start: the run recorded here begins from what a fresh program has.
        ClearGameRecords();
        ResetShellRecords();
        watch = Watch{};
        std::filesystem::create_directories("replays");
        fake_kit::SetRecording(false);
        RecordNextRunTo(kRunPath);
        fake_kit::SetKey(KeySpace, true);
        fake_kit::SetKey(KeyFire, true);
        fake_kit::QuitAtMessage(kTitleFrames + kWantedRunFrames + 1);
        ASSERT_EQ(RunProgram(), 0);
        StopRecordingRuns();
        ASSERT_TRUE(RecordedRunKept());
        length_ = LastRecordedRun().frames;
        ASSERT_GT(length_, 2 * kLongSeekFrames / 3) << "the kept run is long enough to seek in";
        ResetShellRecords();
        StartSceneManager(kSceneTable);
        SetRunFacts(kGameRunFacts);
    }
    void TearDown() override {
        FinishCurrentScene();
        watch = Watch{};
        ClearGameRecords();  // the next test's program starts from nothing too
    }

    // One shown frame, as the program's loop runs it, with `held` down: the scene frames it runs.
    int Pass(Codes held = {}) {
        fake_kit::ReleaseAllKeys();
        for (const int code : held) fake_kit::SetKey(code, true);
        WatchChosenRun();
        const int frames = WatchFramesThisPass();
        if (frames < 0) return frames;
        int ran = 0;
        for (; ran < frames && WatchGoesOn(); ++ran) {
            ClearDrawTarget();
            SetShownScene(scene_manager.current_scene);
            RunSceneFrame();
        }
        PresentFrame();
        return ran;
    }
    // Pressed for one pass and let go for the next.
    void Press(Codes held) {
        Pass(held);
        Pass();
    }
    void WatchTo(std::uint32_t frame) {
        while (watch.frame < frame && Watching()) Pass();
        ASSERT_EQ(watch.frame, frame);
    }
    static std::string BestScoreFile() {
        std::ifstream in("Hiscore.sav", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void StartWatch() { ASSERT_TRUE(StartWatching(kRunPath, WatchMode::Show)); }
    // Unpaused, the run plays to its end and must end as recorded: every digest on the way
    // matched.
    void WatchToTheEnd() {
        watch.paused = false;
        for (std::uint32_t i = 0; i < 2 * length_ && Watching(); ++i) Pass();
        EXPECT_EQ(watch.status, WatchStatus::Ended) << watch.mismatch;
    }

    TempWorkingDirectory dir_;
    std::uint32_t length_ = 0;
};

TEST_F(WatchKeysTest, SeekKeysMoveTheWatchToTheFramesTheyNameClampedToTheRun) {
    StartWatch();
    WatchTo(400);
    const std::uint32_t last = length_ - 1;
    struct Step {
        const char* what;
        Codes keys;
        std::uint32_t frame;  // where the watch is after it
    };
    const Step steps[] = {
        {"P pauses", {keys::DikP}, 400},
        {"Left: 5 s back", {KeyLeft}, 100},
        {"Left again: no further than the first frame", {KeyLeft}, 1},
        {"Right: 5 s on", {KeyRight}, 301},
        {"Shift + Right: 30 s on, no further than the last frame", {keys::DikLeftShift, KeyRight},
         std::min<std::uint32_t>(301 + kLongSeekFrames, last)},
        {"Shift + Left (the right one): 30 s back", {keys::DikRightShift, KeyLeft},
         std::min<std::uint32_t>(301 + kLongSeekFrames, last) > kLongSeekFrames
             ? std::min<std::uint32_t>(301 + kLongSeekFrames, last) - kLongSeekFrames
             : 1},
        {"End: the last frame", {keys::DikEnd}, last},
        {"comma: a frame back", {keys::DikComma}, last - 1},
        {"period: a frame on", {keys::DikPeriod}, last},
        {"Home: the first frame", {keys::DikHome}, 1},
        {"comma at the first frame: nowhere", {keys::DikComma}, 1},
        {"period: a frame on", {keys::DikPeriod}, 2},
        {"the pad: weapon + down, the end", {KeyWeapon, KeyDown}, last},
        {"the pad: weapon + up, the start", {KeyWeapon, KeyUp}, 1},
        {"the pad: right, 5 s on", {KeyRight}, 301},
        {"the pad: weapon + right, 30 s on", {KeyWeapon, KeyRight},
         std::min<std::uint32_t>(301 + kLongSeekFrames, last)},
        {"the pad, paused: bomb, a frame on", {KeyBomb}, std::min<std::uint32_t>(301 + kLongSeekFrames, last) + 1},
        {"the pad, paused: weapon + bomb, a frame back", {KeyWeapon, KeyBomb},
         std::min<std::uint32_t>(301 + kLongSeekFrames, last)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.frame > last) continue;  // a frame step past the end: not in this run
        Press(s.keys);
        EXPECT_EQ(watch.frame, s.frame);
        EXPECT_TRUE(watch.paused);
        EXPECT_EQ(watch.status, WatchStatus::Playing) << watch.mismatch;
    }
    // A level a press: the fixture's run starts a level every 750 frames of play, from frame 1.
    const WatchTimeline& t = CurrentWatchTimeline();
    while (t.known < t.length) ScanWatchAhead(100000);
    ASSERT_EQ(std::vector<std::uint32_t>(t.level_starts, t.level_starts + t.level_count),
              (std::vector<std::uint32_t>{1, 801, 1551, 2301}));
    Press({keys::DikHome});
    const Step levels[] = {
        {"Page Down: the next level's start", {keys::DikPageDown}, 801},
        {"Page Down again", {keys::DikPageDown}, 1551},
        {"Page Up at a level's start: the one before", {keys::DikPageUp}, 801},
        {"the pad's down: the next level's start", {KeyDown}, 1551},
        {"Right: 5 s into the level", {KeyRight}, 1851},
        {"Page Up: that level's start", {keys::DikPageUp}, 1551},
        {"the pad's up: the level before", {KeyUp}, 801},
        {"Page Down", {keys::DikPageDown}, 1551},
        {"Page Down to the last level", {keys::DikPageDown}, 2301},
        {"Page Down past the last level: it stays", {keys::DikPageDown}, 2301},
        {"Page Up from the first level: its start", {keys::DikHome}, 1},
        {"Page Up at the start: it stays", {keys::DikPageUp}, 1},
    };
    for (const Step& s : levels) {
        SCOPED_TRACE(s.what);
        Press(s.keys);
        EXPECT_EQ(watch.frame, s.frame);
        EXPECT_EQ(watch.status, WatchStatus::Playing) << watch.mismatch;
    }
    WatchToTheEnd();
}

TEST_F(WatchKeysTest, AHeldSeekKeyRepeatsAfterADelayAndTheRunStillChecks) {
    StartWatch();
    WatchTo(2);
    Press({keys::DikP});
    Press({keys::DikHome});
    ASSERT_EQ(watch.frame, 1u);
    // Down for the first pass seeks once; then again once the delay is over, every few passes.
    int passes = 0;
    std::vector<std::uint32_t> seen;
    for (; passes < kRepeatDelay + 2 * kRepeatEvery; ++passes) {
        Pass({KeyRight});
        if (seen.empty() || seen.back() != watch.frame) seen.push_back(watch.frame);
    }
    Pass();
    std::vector<std::uint32_t> expected;
    for (std::uint32_t f = 1 + kShortSeekFrames; f <= 1 + 3 * kShortSeekFrames; f += kShortSeekFrames)
        expected.push_back(std::min(f, length_ - 1));
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(seen, expected);
    // Held back through the whole run, level changes and all, it stops at the first frame.
    for (int i = 0; i < 4 * static_cast<int>(length_ / kShortSeekFrames) + kRepeatDelay; ++i) Pass({KeyLeft});
    EXPECT_EQ(watch.frame, 1u);
    EXPECT_EQ(watch.status, WatchStatus::Playing) << watch.mismatch;
    WatchToTheEnd();
}

TEST_F(WatchKeysTest, SpeedsStepFromAQuarterToEightTimesAndShowBesideTheTime) {
    StartWatch();
    WatchTo(10);
    struct Step {
        Codes keys;
        const char* label;
        int frames_in_8_passes;
    };
    const Step steps[] = {
        {{keys::DikMinus}, "REPLAY 1/2x|", 4},
        {{keys::DikMinus}, "REPLAY 1/4x|", 2},
        {{keys::DikMinus}, "REPLAY 1/4x|", 2},  // the slowest stays
        {{keys::DikEquals}, "REPLAY 1/2x|", 4},
        {{keys::DikEquals}, "REPLAY 1x|", 8},
        {{KeyBomb}, "REPLAY 2x|", 16},  // the pad's faster
        {{keys::DikEquals}, "REPLAY 4x|", 32},
        {{keys::DikKpPlus}, "REPLAY 8x|", 64},
        {{keys::DikEquals}, "REPLAY 8x|", 64},  // the fastest stays
        {{KeyWeapon, KeyBomb}, "REPLAY 4x|", 32},  // the pad's slower
        {{keys::DikKpMinus}, "REPLAY 2x|", 16},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        Pass(s.keys);
        // The speed's shown-frame count starts afresh on the step's own pass.
        watch_keys.shown_count = 0;
        int frames = 0;
        fake_kit::ClearCalls();
        fake_kit::SetRecording(true);
        for (int i = 0; i < 8; ++i) frames += Pass();
        fake_kit::SetRecording(false);
        EXPECT_EQ(frames, s.frames_in_8_passes);
        const auto labels = fake_kit::CallsNamed("SetWatchOverlay");
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back().text, s.label);
        const auto timeline = fake_kit::CallsNamed("SetWatchTimeline");
        ASSERT_FALSE(timeline.empty());
        const std::string speed = std::string(s.label).substr(7, std::string(s.label).size() - 8);
        EXPECT_NE(timeline.back().text.find("   " + speed + "   T take over"), std::string::npos)
            << timeline.back().text;
    }
}

TEST_F(WatchKeysTest, TheTimelineHidesAfterTwoSecondsWithoutAKeyAndComesBackOnAny) {
    StartWatch();
    fake_kit::SetRecording(true);
    WatchTo(1);
    Pass({keys::DikP});  // a key, and paused: the timeline's text stays put
    fake_kit::ClearCalls();
    for (int i = 0; i < kTimelineIdleFrames + 5; ++i) Pass();
    const auto calls = fake_kit::CallsNamed("SetWatchTimeline");
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kTimelineIdleFrames + 5));
    for (int i = 0; i < kTimelineIdleFrames - 1; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(calls[i].args.size(), 5u) << "shown";
        EXPECT_EQ(calls[i].args[0], length_);
        EXPECT_EQ(calls[i].args[1], 1);
        char length[16];
        FormatWatchTime(length_, length, sizeof length);
        EXPECT_EQ(calls[i].text, std::string("0:00 / ") + length + "   1x  paused   T take over");
    }
    for (int i = kTimelineIdleFrames - 1; i < kTimelineIdleFrames + 5; ++i)
        EXPECT_TRUE(calls[i].args.empty()) << "hidden at pass " << i;
    // Any key brings it back, one the watch does nothing with too.
    for (const int code : {int{keys::DikQ}, int{KeyWeapon}, int{keys::DikF1}}) {
        SCOPED_TRACE(code);
        for (int i = 0; i < kTimelineIdleFrames; ++i) Pass();
        fake_kit::ClearCalls();
        Pass({code});
        const auto back = fake_kit::CallsNamed("SetWatchTimeline");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_FALSE(back[0].args.empty());
    }
}

TEST_F(WatchKeysTest, TTakesTheRunOverAsAPracticeRunKeptApartFromTheBestScore) {
    RecordRunsInFolder("replays");
    const std::string best_before = BestScoreFile();
    StartWatch();
    WatchTo(700);
    fake_kit::SetRecording(true);
    fake_kit::ClearCalls();
    Pass({keys::DikT});
    EXPECT_EQ(watch.status, WatchStatus::None);
    EXPECT_TRUE(InPracticeRun());
    EXPECT_EQ(PracticeFromFrame(), 700u);
    const auto watching = fake_kit::CallsNamed("SetWatching");
    ASSERT_FALSE(watching.empty());
    EXPECT_EQ(watching.back().args[0], 0);
    const auto timeline = fake_kit::CallsNamed("SetWatchTimeline");
    ASSERT_FALSE(timeline.empty());
    EXPECT_TRUE(timeline.back().args.empty()) << "the timeline goes with the watch";
    // The player's now: a frame a pass, whatever the watching keys; T again is nothing.
    fake_kit::SetRecording(false);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Pass({KeyFire, keys::DikEquals, keys::DikT}), 1);
    // The run ends: the result says it was practice, and the best is as it was.
    scene_manager.next_scene = SceneResult;
    Pass();
    Pass();
    EXPECT_EQ(scene_manager.current_scene, SceneResult);
    EXPECT_TRUE(result_state.practice);
    EXPECT_EQ(BestScoreFile(), best_before);
    std::vector<std::string> practice_runs;
    for (const auto& entry : std::filesystem::directory_iterator("replays"))
        if (entry.path().string().ends_with("-practice.replay")) practice_runs.push_back(entry.path().string());
    ASSERT_EQ(practice_runs.size(), 1u);
    Replay kept;
    std::string error;
    ASSERT_TRUE(ReadReplay(practice_runs[0].c_str(), kept, error)) << error;
    EXPECT_EQ(kept.header.take_over_frame, 700u);
    EXPECT_EQ(kept.header.frames, 732u);
}

TEST_F(WatchKeysTest, PracticeInTheListOpensTheRunPausedAtItsLastLevelsStart) {
    SetShownScene(ShownTitle);
    fake_kit::PressKey(keys::ScanR);
    fake_kit::PressKey(keys::ScanRight);
    ASSERT_EQ(fake_kit::PagesOpen(), std::vector<std::string>{});
    Pass();
    Pass();
    const WatchTimeline& t = CurrentWatchTimeline();
    EXPECT_EQ(t.known, t.length) << "the whole run scanned for its levels";
    ASSERT_GT(t.level_count, 0);
    EXPECT_TRUE(watch.paused);
    EXPECT_EQ(watch.frame, t.level_starts[t.level_count - 1]);
    EXPECT_EQ(watch.from, WatchFrom::List);
    // Paused there: T takes that level over.
    RecordRunsInFolder("replays");
    const std::uint32_t at = watch.frame;
    Pass({keys::DikT});
    EXPECT_TRUE(InPracticeRun());
    EXPECT_EQ(PracticeFromFrame(), at);
}

// Paused, a seek still shows where it went: its last frame is played seen, so the picture is
// the new moment's; a pass with no key draws nothing.
TEST_F(WatchKeysTest, APausedSeekShowsTheFrameItWentTo) {
    StartWatch();
    WatchTo(400);
    Press({keys::DikP});
    const auto draws_seen = [] {
        int draws = 0;
        bool unseen = false;
        for (const fake_kit::Call& c : fake_kit::Calls()) {
            if (c.op == "SetUnseenFrames") unseen = c.args[0] != 0;
            if (!unseen && (c.op == "DrawImage" || c.op == "DrawImageRegion")) ++draws;
        }
        return draws;
    };
    fake_kit::SetRecording(true);
    for (const int code : {int{KeyLeft}, int{keys::DikEnd}, int{keys::DikComma}, int{keys::DikPageUp}}) {
        SCOPED_TRACE(code);
        fake_kit::ClearCalls();
        Pass({code});
        EXPECT_GT(draws_seen(), 0) << "the frame sought to is drawn";
        EXPECT_EQ(Pass(), 0);
        fake_kit::ClearCalls();
        EXPECT_EQ(Pass(), 0);
        EXPECT_EQ(draws_seen(), 0) << "paused, nothing new";
    }
}

}  // namespace
