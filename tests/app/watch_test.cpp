// Watching a kept run through the whole program on the fake kit: one chosen in the list plays
// to its end and the list shows again on the pages it was chosen from, one named on the
// command line ends the program, and the kit hears of the watch from the shell alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/replay/replay_file.h"
#include "shell/run_replay.h"
#include "tests/shell/shell_records.h"
#include "tests/temp_working_directory.h"

namespace {

using Pages = std::vector<std::string>;

constexpr const char* kRunPath = "replays/run-20260101-000000-00-00000000.replay";
// Space is held from the first frame: the title switches at the end of frame 122, and the run
// is the game's frames from 123 up to the quit.
constexpr int kTitleFrames = 122;
constexpr int kRunFrames = 130;  // two digests in it, so a run that strayed would be caught

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        watch = Watch{};
        std::filesystem::create_directories("replays");
        RecordRun();
        ResetShellRecords();
    }
    void TearDown() override { watch = Watch{}; }

    TempWorkingDirectory dir_;  // the replays folder and the best score land here

    // A real run of the game on the fake kit, kept as the replays folder's one run.
    void RecordRun() {
        fake_kit::SetRecording(false);
        RecordNextRunTo(kRunPath);
        fake_kit::SetKey(KeySpace, true);
        fake_kit::SetKey(KeyFire, true);
        fake_kit::QuitAtMessage(kTitleFrames + kRunFrames + 1);
        ASSERT_EQ(RunProgram(), 0);
        StopRecordingRuns();
        ASSERT_TRUE(RecordedRunKept());
        ASSERT_EQ(LastRecordedRun().frames, static_cast<std::uint32_t>(kRunFrames));
    }

    static std::vector<double> WatchingSaid() {
        std::vector<double> said;
        for (const fake_kit::Call& c : fake_kit::CallsNamed("SetWatching")) said.push_back(c.args[0]);
        return said;
    }
    static int LabelsShown() {
        int shown = 0;
        for (const fake_kit::Call& c : fake_kit::CallsNamed("SetWatchOverlay")) shown += c.text == "REPLAY 1x|";
        return shown;
    }
    static void Keys(std::initializer_list<int> scancodes) {
        for (int scancode : scancodes) fake_kit::PressKey(scancode);
    }
};

TEST_F(WatchTest, ARunChosenInTheListPlaysToItsEndAndTheListShowsAgain) {
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
        Pages pages;  // open when the run was chosen, and again after it
    };
    const Case cases[] = {
        {"R on the title", {keys::ScanR, keys::ScanReturn}, {"Replays"}},
        {"the title's menu", {keys::ScanReturn, keys::ScanDown, keys::ScanReturn, keys::ScanReturn},
         {"Menu", "Replays"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetShellRecords();
        SetShownScene(ShownTitle);
        Keys(c.keys);
        ASSERT_EQ(fake_kit::PagesOpen(), Pages{}) << "choosing the run closes the pages";
        // Room for the whole run and more: the program must go on after it, to the quit.
        constexpr int kQuitAt = kRunFrames + 40;
        fake_kit::QuitAtMessage(kQuitAt);
        ASSERT_EQ(RunProgram(), 0);
        EXPECT_EQ(static_cast<int>(fake_kit::CallsNamed("ProcessMessage").size()), kQuitAt);
        // Watched a frame a pass to its recorded end, the kit told at its start and its end.
        EXPECT_EQ(LabelsShown(), kRunFrames);
        EXPECT_EQ(WatchingSaid(), (std::vector<double>{1, 0}));
        EXPECT_FALSE(fake_kit::Menu().watching);
        EXPECT_EQ(watch.status, WatchStatus::None);
        EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
        EXPECT_EQ(scene_manager.current_scene, SceneTitle);
    }
}

TEST_F(WatchTest, ARunNamedOnTheCommandLineEndsTheProgramWhenItEnds) {
    ASSERT_TRUE(StartWatching(kRunPath, WatchMode::Show));
    fake_kit::QuitAtMessage(10 * kRunFrames);  // so a program that went on would still end
    ASSERT_EQ(RunProgram(), 0);
    // One pass a frame, and the pass that finds it over.
    EXPECT_EQ(static_cast<int>(fake_kit::CallsNamed("ProcessMessage").size()), kRunFrames + 1);
    EXPECT_EQ(watch.status, WatchStatus::Ended) << watch.mismatch;
    EXPECT_EQ(watch.frame, static_cast<std::uint32_t>(kRunFrames));
    EXPECT_EQ(WatchingSaid(), std::vector<double>{1});
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{});
}

TEST_F(WatchTest, ARunThatCannotBeReadWhenChosenIsSaidAndTheListStays) {
    SetShownScene(ShownTitle);
    Keys({keys::ScanR, keys::ScanReturn});
    std::filesystem::remove(kRunPath);  // gone between the list's check and the watch
    fake_kit::QuitAtMessage(5);
    testing::internal::CaptureStderr();
    ASSERT_EQ(RunProgram(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot watch the replay run-20260101-000000-00-00000000.replay"), std::string::npos) << err;
    EXPECT_EQ(fake_kit::PagesOpen(), Pages{"Replays"});
    EXPECT_EQ(WatchingSaid(), std::vector<double>{});
    EXPECT_EQ(watch.status, WatchStatus::None);
    EXPECT_EQ(scene_manager.current_scene, SceneTitle);
}

}  // namespace
