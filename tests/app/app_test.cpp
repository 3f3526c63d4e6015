// The whole program against the fake kit: start-up order, the frame loop, shutdown order, and
// the scenes it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/scene_table.h"
#include "platform/fake/fake_kit.h"
#include "platform/kit.h"
#include "game/game_scene.h"
#include "shell/picture_files.h"
#include "tests/shell/shell_records.h"

namespace {

using Names = std::vector<std::string>;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { ResetShellRecords(); }
};

const Names kStartUp = {"ChangeWindowMode", "SetWindowCaption", "SetLogFileEnabled",
                        "InitPlatform",     "SetArchiveExtension", "SetDrawTarget"};
const Names kShutdown = {"DeleteAllImages", "DeleteAllMusic", "DeleteAllSounds", "ShutdownPlatform"};

Names Concat(std::initializer_list<Names> parts) {
    Names out;
    for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(AppTest, StartUpPassesTheWindowSettingsInOrder) {
    fake_kit::QuitAtMessage(1);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(CallNames(), Concat({kStartUp, {"ProcessMessage"}, kShutdown}));
    const auto& calls = fake_kit::Calls();
    EXPECT_EQ(calls[0].args, std::vector<double>{1});
    EXPECT_EQ(calls[1].text, "Blazewick!");
    EXPECT_EQ(calls[2].args, std::vector<double>{0});
    EXPECT_EQ(calls[4].text, "data");
    EXPECT_EQ(calls[5].args, std::vector<double>{-2});
    EXPECT_EQ(calls[7].args, std::vector<double>{0});   // DeleteAllImages without log output
    EXPECT_EQ(calls[9].args, std::vector<double>{0});   // DeleteAllSounds likewise
}

TEST_F(AppTest, AKitThatCannotStartEndsTheProgramWithNoFurtherCalls) {
    fake_kit::FailInit(true);
    EXPECT_EQ(RunProgram(), -1);
    EXPECT_EQ(CallNames(), (Names{"ChangeWindowMode", "SetWindowCaption", "SetLogFileEnabled", "InitPlatform"}));
}

TEST_F(AppTest, EscapeBeforeTheFirstFrameQuitsWithoutInitialisingAScene) {
    fake_kit::SetKey(KeyEscape, true);
    fake_kit::QuitAtMessage(3);  // so a loop that ignored Escape would still end
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(CallNames(), Concat({kStartUp, {"ProcessMessage", "IsKeyDown"}, kShutdown}));
    EXPECT_EQ(fake_kit::Calls()[7].args, std::vector<double>{KeyEscape});
}

TEST_F(AppTest, EachFrameClearsRunsTheSceneAndPresentsThenShutdownFinishesTheScene) {
    fake_kit::QuitAtMessage(3);  // two frames
    EXPECT_EQ(RunProgram(), 0);
    const Names names = CallNames();
    const auto& calls = fake_kit::Calls();

    // Frame boundaries: each pass starts with the message pump and the Escape test.
    std::vector<size_t> pumps;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "ProcessMessage") pumps.push_back(i);
    ASSERT_EQ(pumps.size(), 3u);
    EXPECT_EQ(pumps[0], kStartUp.size());
    for (size_t f = 0; f < 2; ++f) {
        const size_t at = pumps[f];
        EXPECT_EQ(names[at + 1], "IsKeyDown");
        EXPECT_EQ(names[at + 2], "ClearDrawTarget");
        EXPECT_EQ(names[at + 3], "SetShownScene");
        EXPECT_EQ(calls[at + 3].args, std::vector<double>{ShownTitle});
        EXPECT_EQ(names[at + 4], "ReadKeyboard");
        EXPECT_EQ(names[pumps[f + 1] - 1], "PresentFrame");
    }
    // The title's init ran in the first frame, not before it.
    EXPECT_EQ(names[pumps[0] + 5], "LoadSoundFile");
    EXPECT_EQ(std::count(names.begin(), names.end(), "LoadImageFile"), 3);

    // Shutdown: the title's finish, then the kit's own clean-up.
    const Names tail(names.begin() + pumps[2] + 1, names.end());
    ASSERT_EQ(tail.size(), 3u + kSoundSlotCount + 2 + kShutdown.size());
    EXPECT_EQ(Names(tail.begin(), tail.begin() + 3), (Names{"DeleteImage", "DeleteImage", "DeleteImage"}));
    EXPECT_EQ(tail[3 + kSoundSlotCount], "StopMusicPlayback");
    EXPECT_EQ(Names(tail.end() - 4, tail.end()), kShutdown);
    EXPECT_EQ(calls.back().op, "ShutdownPlatform");
    EXPECT_EQ(fake_kit::LiveImageCount(), 0);
}

TEST_F(AppTest, QuittingRightAfterASwitchSkipsTheNewScenesFinish) {
    // Space from the first frame: the title switches at the end of frame 122; the loop ends
    // before the game's first frame, so only the title's finish may run.
    fake_kit::SetKey(KeySpace, true);
    fake_kit::QuitAtMessage(123);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(scene_manager.current_scene, SceneGame);
    EXPECT_TRUE(scene_manager.init_pending);

    const Names names = CallNames();
    const auto first_delete = std::find(names.begin(), names.end(), "DeleteImage");
    EXPECT_EQ(std::count(names.begin(), first_delete, "PresentFrame"), 121);
    EXPECT_EQ(std::count(names.begin(), names.end(), "DeleteImage"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "StopMusicPlayback"), 1);
    EXPECT_EQ(Names(names.end() - 5, names.end()), Concat({{"ProcessMessage"}, kShutdown}));
}

TEST_F(AppTest, EveryRunStartsAtTheTitle) {
    fake_kit::SetKey(KeySpace, true);
    fake_kit::QuitAtMessage(123);
    RunProgram();
    ASSERT_EQ(scene_manager.current_scene, SceneGame);

    fake_kit::Reset();
    fake_kit::QuitAtMessage(2);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(scene_manager.current_scene, SceneTitle);
    EXPECT_NE(fake_kit::ImageHandleFor(PictureFileOf(PictureTitleLogo).path), -1);
    EXPECT_EQ(fake_kit::LiveImageCount(), 0);
}

// The title's Daily run: the run the start tap begins starts from the day's seed, set as the
// game scene is about to begin, as the simulator's --run-seed does; an ordinary start sets none.
TEST_F(AppTest, ADailyRunStartsFromTheSeedChosenAndAnOrdinaryRunFromNone) {
    constexpr std::uint64_t kSeed = 987654321;  // exact as the fake's logged double
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "ordinary");
        ResetShellRecords();
        menu::Menu& m = fake_kit::Menu();
        m.board.on = true;
        m.board.daily = menu::Fetch::Ready;
        m.board.daily_seed = kSeed;
        SetShownScene(ShownTitle);
        if (daily) {
            // The title's menu, Daily run, Play: the pages close and the start tap is given.
            for (const int key : {keys::ScanReturn, keys::ScanDown, keys::ScanReturn, keys::ScanDown, keys::ScanDown,
                                  keys::ScanReturn})
                fake_kit::PressKey(key);
            ASSERT_TRUE(fake_kit::PagesOpen().empty());
        }
        fake_kit::SetKey(KeySpace, true);
        fake_kit::QuitAtMessage(124);  // the game scene's first frame runs
        EXPECT_EQ(RunProgram(), 0);
        ASSERT_EQ(scene_manager.current_scene, SceneGame);
        ASSERT_FALSE(scene_manager.init_pending);
        const auto& calls = fake_kit::Calls();
        const auto set = std::find_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.op == "SetRandomState" && c.args == std::vector<double>{double(kSeed)};
        });
        EXPECT_EQ(set != calls.end(), daily);
        if (daily) {
            // In the pass of the game scene's first frame, before it runs: after that pass's
            // SetShownScene(ShownPlay), with no pump between.
            const auto is_play = [](const auto& c) {
                return c.op == "SetShownScene" && c.args == std::vector<double>{ShownPlay};
            };
            const auto first_play = std::find_if(calls.begin(), calls.end(), is_play);
            ASSERT_LT(first_play - calls.begin(), set - calls.begin());
            EXPECT_TRUE(std::none_of(first_play, set, [](const auto& c) { return c.op == "ProcessMessage"; }));
        }
        std::uint64_t left = 0;
        EXPECT_EQ(TakeChosenRunSeed(&left), 0) << "taken by the run";
    }
}

TEST(SceneTableTest, EachIdRunsItsScene) {
    EXPECT_EQ(kSceneTable[SceneTitle], &title_scene);
    EXPECT_EQ(kSceneTable[SceneGame], &game_scene);
    EXPECT_EQ(kSceneTable[SceneResult], &result_scene);
}

}  // namespace
