// The title scene driven frame by frame through the scene manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/picture_files.h"
#include "tests/shell/shell_records.h"

namespace {

// The game scene is not under test here: a stand-in that only counts its inits.
int game_inits = 0;
void StandInInit() { ++game_inits; }
void Nothing() {}
// The routines stand in the order init, update, draw, finish.
const SceneRoutines kStandInGame = {StandInInit, Nothing, Nothing, Nothing};

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        game_inits = 0;
        // The table is indexed by scene id: title, game, result.
        StartSceneManager({&title_scene, &kStandInGame, &result_scene});
    }
    // Runs frames up to and including frame `last` (frames counted from 1 since SetUp).
    void RunTo(int last) {
        // Clearing before each frame leaves one frame's calls in the log, so a test must stop at
        // the very frame it wants to inspect.
        while (frame_ < last) {
            ++frame_;
            fake_kit::ClearCalls();
            RunSceneFrame();
        }
    }
    // Frames run so far. A test that calls SetUp again must also set this back to 0.
    int frame_ = 0;
};

TEST_F(TitleTest, TheFirstFrameShowsItsPicturesAndStartsItsMusicFromSilence) {
    RunTo(1);
    // Every picture the first frame draws was loaded before it was drawn, each file once.
    std::vector<std::string> loaded;
    // Handles loaded so far in the log. Walking the calls in order means that a picture drawn
    // ahead of its loading is not yet in here.
    std::vector<int> handles;
    for (const fake_kit::Call& c : fake_kit::Calls()) {
        if (c.op == "LoadImageFile" || c.op == "LoadSoundFile" || c.op == "PlayMusicFile") loaded.push_back(c.text);
        if (c.op == "LoadImageFile") handles.push_back(fake_kit::ImageHandleFor(c.text));
        if (c.op == "DrawImage") {
            const int drawn = static_cast<int>(c.args[2]);
            EXPECT_NE(std::find(handles.begin(), handles.end(), drawn), handles.end())
                << "image " << drawn << " drawn before it was loaded";
        }
    }
    // Sorting leaves the loading order free but keeps duplicates, so a file loaded twice still
    // fails the comparison.
    std::sort(loaded.begin(), loaded.end());
    std::vector<std::string> want = {PictureFileOf(PictureBackground).path, PictureFileOf(PictureTitleLogo).path,
                                     PictureFileOf(PictureTitlePrompt).path, "Sound/button02a.mp3",
                                     "Sound/tw038.mp3"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(loaded, want);
    const int button = fake_kit::SoundHandleFor("Sound/button02a.mp3");
    EXPECT_EQ(sound_slots.slots[0], button);
    // The first volume call of the frame must be silence, ahead of the fade-in's first step to
    // 0.5.
    EXPECT_EQ(fake_kit::CallsNamed("SetMusicVolume")[0].args[0], 0);
    EXPECT_EQ(screen_fade.color, MakeColor(0, 0, 0));
    EXPECT_EQ(screen_fade.duration, 60);
    EXPECT_EQ(screen_fade.counter, 59);  // started in init, advanced once this frame
    EXPECT_EQ(music_fade.mode, MusicFadeIn);
    EXPECT_EQ(music_fade.volume, 0.5f);
}

// Frame 1 has scroll 1, so one tile lies at y 1 and the other 480 above it at -479. The prompt's
// blend opacity is 3, its alpha in that frame, and the blend is put back to 0, 0 after it.
TEST_F(TitleTest, DrawTilesTheBackgroundUnderTheLogoAndTheBlendedPrompt) {
    RunTo(1);
    const int bg = fake_kit::ImageHandleFor(PictureFileOf(PictureBackground).path);
    const int logo = fake_kit::ImageHandleFor(PictureFileOf(PictureTitleLogo).path);
    const int prompt = fake_kit::ImageHandleFor(PictureFileOf(PictureTitlePrompt).path);
    std::vector<std::vector<double>> draws;
    for (const fake_kit::Call& c : fake_kit::Calls()) {
        if (c.op == "DrawImage") draws.push_back(c.args);
        // Blend calls join the same list behind a -1 marker, so their place between the pictures
        // is checked too.
        if (c.op == "SetBlendMode") draws.push_back({-1, c.args[0], c.args[1]});
    }
    // If there were fewer than six calls, this would pad with empty entries, which match none of
    // the expected ones.
    draws.resize(6);  // the fade overlay follows the scene
    EXPECT_EQ(draws, (std::vector<std::vector<double>>{{0, 1, double(bg), 0},
                                                       {0, 1 - 480, double(bg), 0},
                                                       {0, 0, double(logo), 1},
                                                       {-1, 1, 3},
                                                       {0, 0, double(prompt), 1},
                                                       {-1, 0, 0}}));
}

struct ScrollCase {
    int frame;
    int scroll;
};

// The scroll is the frame number modulo 481. At 480 the first tile is just below the 480-pixel
// window and the second fills it; the next frame returns to 0. The cases rise because they share
// one run.
TEST_F(TitleTest, ScrollRunsThrough481PositionsACycle) {
    const ScrollCase cases[] = {{1, 1}, {2, 2}, {479, 479}, {480, 480}, {481, 0}, {482, 1}, {961, 480}, {962, 0}};
    for (const ScrollCase& c : cases) {
        RunTo(c.frame);
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(title_state.scroll, c.scroll);
        const auto draws = fake_kit::CallsNamed("DrawImage");
        ASSERT_GE(draws.size(), 2u);
        EXPECT_EQ(draws[0].args[1], c.scroll);
        EXPECT_EQ(draws[1].args[1], c.scroll - 480);
    }
}

// The alpha is three times the frame number modulo 86: 255 in frame 85, 0 in frame 86, 3 in frame
// 87. The 172 frames cover two whole cycles.
TEST_F(TitleTest, PromptAlphaIsASawToothOf86Frames) {
    std::vector<int> alphas;
    for (int f = 1; f <= 172; ++f) {
        RunTo(f);
        alphas.push_back(title_state.prompt_alpha);
    }
    for (int f = 1; f <= 172; ++f) EXPECT_EQ(alphas[f - 1], (f % 86) * 3) << f;
}

TEST_F(TitleTest, SpaceInFrameFSwitchesToTheGameAtTheEndOfFramePlus121) {
    // These presses fall in the very first frame, in the middle of the 60-frame fade-in, just
    // after it, and long after it.
    for (int f : {1, 30, 61, 200}) {
        SCOPED_TRACE(f);
        SetUp();
        frame_ = 0;
        // For f = 1 this runs nothing, so the key is already down at the first keyboard read,
        // which counts as a press.
        RunTo(f - 1);
        fake_kit::SetKey(KeySpace, true);
        RunTo(f);
        EXPECT_EQ(title_state.leaving, 1);
        EXPECT_EQ(screen_fade.state, FadeOut);
        EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
        EXPECT_EQ(screen_fade.duration, 120);
        EXPECT_EQ(screen_fade.counter, 1);  // replaces the black fade-in at once
        // In frame 1 the music is still at 0.0, so its fade-out ends at once.
        EXPECT_EQ(music_fade.mode, f == 1 ? MusicSteady : MusicFadeOut);
        const auto plays = fake_kit::CallsNamed("PlaySoundHandle");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].args[0], sound_slots.slots[0]);

        // For a press in frame 30 the cover is complete at the end of frame 150. The scene's
        // update sees that in frame 151, so the title is still current here and keeps its
        // pictures.
        RunTo(f + 120);
        EXPECT_EQ(screen_fade.state, FadeFull);
        EXPECT_EQ(scene_manager.current_scene, SceneTitle);
        EXPECT_TRUE(fake_kit::CallsNamed("DeleteImage").empty());
        RunTo(f + 121);
        EXPECT_EQ(scene_manager.current_scene, SceneGame);
        // The switch leaves the new scene's init due; it runs at the start of the next frame.
        EXPECT_EQ(game_inits, 0);
        EXPECT_EQ(fake_kit::CallsNamed("DeleteImage").size(), 3u);  // the title finished
        EXPECT_EQ(fake_kit::LiveImageCount(), 0);
        RunTo(f + 122);
        EXPECT_EQ(game_inits, 1);
        fake_kit::SetKey(KeySpace, false);
    }
}

// The key goes up for two frames in between, so frame 13 holds a real second press. Were it to
// restart the fade, the counter would be 1 there and the switch would come at frame 134, not 131.
TEST_F(TitleTest, ASecondPressWhileLeavingIsIgnored) {
    RunTo(9);
    fake_kit::SetKey(KeySpace, true);
    RunTo(10);
    fake_kit::SetKey(KeySpace, false);
    RunTo(12);
    fake_kit::SetKey(KeySpace, true);
    fake_kit::ClearCalls();
    RunTo(13);
    EXPECT_TRUE(fake_kit::CallsNamed("PlaySoundHandle").empty());
    EXPECT_EQ(screen_fade.counter, 4);  // the fade started in frame 10 runs on
    RunTo(131);
    EXPECT_EQ(scene_manager.current_scene, SceneGame);
}

// The volume moves by 0.5 a frame: 30 frames up to 15, then 30 down, reaching 0 in frame 60. The
// mode turns steady one frame after that.
TEST_F(TitleTest, MusicFadesOutFromTheVolumeReached) {
    RunTo(30);
    ASSERT_EQ(music_fade.volume, 15.0f);
    fake_kit::SetKey(KeySpace, true);
    RunTo(31);
    EXPECT_EQ(music_fade.volume, 14.5f);
    RunTo(60);
    EXPECT_EQ(music_fade.volume, 0.0f);
    EXPECT_EQ(music_fade.mode, MusicFadeOut);
    RunTo(61);
    EXPECT_EQ(music_fade.mode, MusicSteady);
    // The music plays on silently until the scene finishes.
    EXPECT_TRUE(fake_kit::CallsNamed("StopMusicPlayback").empty());
}

// The keyboard snapshot outlives the scene change, so a key held since the result scene has a
// frame before it in which it was down, and the title sees no new press.
TEST_F(TitleTest, SpaceHeldAcrossTheSwitchFromTheResultIsNotAPress) {
    scene_manager.current_scene = SceneResult;
    scene_manager.next_scene = SceneResult;
    RunTo(1);
    fake_kit::SetKey(KeySpace, true);
    RunTo(2);
    RunTo(123);  // the result switches at the end of frame 2 + 121
    ASSERT_EQ(scene_manager.current_scene, SceneTitle);
    RunTo(300);
    EXPECT_EQ(title_state.leaving, 0);
    fake_kit::SetKey(KeySpace, false);
    // One frame with the key read as up is enough to make the next one a press.
    RunTo(301);
    fake_kit::SetKey(KeySpace, true);
    RunTo(302);
    EXPECT_EQ(title_state.leaving, 1);
}

TEST_F(TitleTest, FinishReleasesPicturesThenAudio) {
    // Must come before frame 1, whose init loads the pictures. The logo's handle is then -1.
    fake_kit::FailPath(PictureFileOf(PictureTitleLogo).path);
    RunTo(1);
    const int bg = fake_kit::ImageHandleFor(PictureFileOf(PictureBackground).path);
    const int prompt = fake_kit::ImageHandleFor(PictureFileOf(PictureTitlePrompt).path);
    fake_kit::ClearCalls();
    FinishTitle();
    const auto& calls = fake_kit::Calls();
    // Three pictures, one call for each sound slot, and two for the music.
    ASSERT_EQ(calls.size(), 3u + kSoundSlotCount + 2);
    EXPECT_EQ(calls[0].args, (std::vector<double>{double(prompt), 0}));
    // The failed logo keeps its place in the release order: its -1 is passed on like any other
    // handle.
    EXPECT_EQ(calls[1].args, (std::vector<double>{-1, 0}));
    EXPECT_EQ(calls[2].args, (std::vector<double>{double(bg), 0}));
    EXPECT_EQ(calls[3].op, "DeleteSoundHandle");
    // The fade-in begun in frame 1 was still running, so finishing has to end it.
    EXPECT_EQ(music_fade.mode, MusicSteady);
    EXPECT_EQ(fake_kit::LiveSoundCount(), 0);
}

}  // namespace
