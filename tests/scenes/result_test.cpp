// The result scene: the rising score sheet, its digits, the scroll kept across visits, leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_table.h"
#include "shell/picture_files.h"
#include "tests/shell/shell_records.h"

namespace {

// How the fake kit logs the loading of the picture.
std::string Loaded(PictureId id) { return std::string("LoadImageFile ") + PictureFileOf(id).path; }

// The fixture puts the scene manager on the result scene with its init still due, so frame 1 runs
// InitResult before the first update and draw. Tests then step with RunTo and read the fake kit's
// log and the global state.
class ResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        StartSceneManager(kSceneTable);
        // StartSceneManager begins on the title, so both ids are overwritten. If they differed,
        // the manager would take it as a request and switch at the end of frame 1.
        scene_manager.current_scene = SceneResult;
        scene_manager.next_scene = SceneResult;
    }
    // `last` is an absolute frame number, so a frame already reached runs nothing. The log is
    // emptied before each frame, which leaves just the last frame's calls to look at.
    void RunTo(int last) {
        while (frame_ < last) {
            ++frame_;
            fake_kit::ClearCalls();
            RunSceneFrame();
        }
    }
    // SetUp does not reset this. A test that calls SetUp again must set it to 0 itself, or RunTo
    // would find its frame already reached.
    int frame_ = 0;

    // The pieces cut from the result sheet in the last frame, in drawing order: the heading at 0,
    // the digits at 1 to 8, the prompt at 9.
    static std::vector<fake_kit::Call> Regions() { return fake_kit::CallsNamed("DrawImageRegion"); }
};

TEST_F(ResultTest, InitLoadsInOrderAndClearsTheWhiteCover) {
    RunTo(1);
    std::vector<std::string> seen;
    for (const fake_kit::Call& c : fake_kit::Calls()) {
        // The manager's keyboard read comes before the scene's init, so it is no part of the
        // loading order.
        if (c.op == "ReadKeyboard") continue;
        // The first DrawImage belongs to the draw step, where loading is over.
        if (c.op == "DrawImage") break;
        seen.push_back(c.op + " " + c.text);
    }
    // The volume calls carry no text in the log, hence their trailing space.
    EXPECT_EQ(seen, (std::vector<std::string>{"LoadSoundFile Sound/button02a.mp3", "SetSoundHandleVolume ",
                                              "PlayMusicFile Sound/tw036.mp3", "SetMusicVolume ",
                                              Loaded(PictureBackground),
                                              Loaded(PictureResultSheet)}));
    EXPECT_EQ(sound_slots.slots[0], fake_kit::SoundHandleFor("Sound/button02a.mp3"));
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(255, 255, 255));
    EXPECT_EQ(screen_fade.duration, 60);
    EXPECT_EQ(music_fade.mode, MusicFadeIn);
    EXPECT_FALSE(result_state.leaving);
}

struct SlideCase {
    int frame;
    int heading_y, digits_y, prompt_y;
};

// The heading's y is 480 minus 5 per frame, down to 100: 475 in frame 1, 105 in frame 75, 100 from
// frame 76 on. The digits stay 60 below it and the prompt 300 below it.
TEST_F(ResultTest, ContentRisesFiveAFrameAndRestsAfter76Frames) {
    const SlideCase cases[] = {
        {1, 475, 535, 775}, {2, 470, 530, 770}, {75, 105, 165, 405}, {76, 100, 160, 400}, {77, 100, 160, 400},
        {500, 100, 160, 400},
    };
    // The cases share one run, so their frames must rise; RunTo cannot go back.
    for (const SlideCase& c : cases) {
        RunTo(c.frame);
        SCOPED_TRACE(c.frame);
        const auto regions = Regions();
        ASSERT_EQ(regions.size(), 10u);
        // The arguments begin with the place on screen, the corner within the sheet, and the size.
        // The heading is the sheet's top 220 by 70 piece.
        EXPECT_EQ(regions[0].args, (std::vector<double>{210, double(c.heading_y), 0, 0, 220, 70,
                                                        double(result_state.sheet_image), 1, 0}));
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(regions[i].args[1], c.digits_y);
        EXPECT_EQ(regions[9].args, (std::vector<double>{80, double(c.prompt_y), 0, 200, 512, 50,
                                                        double(result_state.sheet_image), 1, 0}));
    }
}

struct ScoreCase {
    int score;
    int digits[8];  // ones first
};

// The sheet holds the digits from y 70 down, in two rows of five cells, 60 pixels square. An 8 is
// column 3 of the second row, so its corner is (180, 130). On screen the ones stand at x 500 and
// each higher digit 60 further left, the eighth at 80.
TEST_F(ResultTest, EightDigitsOnesRightmostLeadingZerosDrawn) {
    const ScoreCase cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {12345670, {0, 7, 6, 5, 4, 3, 2, 1}},
        {8050, {0, 5, 0, 8, 0, 0, 0, 0}},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.score);
        // Each score gets a fresh scene, so every case is drawn in frame 1, where the digits stand
        // at y 535.
        SetUp();
        frame_ = 0;
        // Set before frame 1, so InitResult runs after it and has to leave the score alone.
        result_state.final_score = c.score;
        RunTo(1);
        const auto regions = Regions();
        ASSERT_EQ(regions.size(), 10u);
        for (int i = 0; i < 8; ++i) {
            const int d = c.digits[i];
            EXPECT_EQ(regions[1 + i].args,
                      (std::vector<double>{double(500 - 60 * i), 535, double(60 * (d % 5)),
                                           double(70 + 60 * (d / 5)), 60, 60, double(result_state.sheet_image),
                                           1, 0}))
                << "digit " << i;
        }
    }
}

// Two copies of the picture are drawn, at minus the scroll and 480 below that. The scroll takes
// the 481 values 0 to 480, so frame 481 is back at 0 and frame 500 stands at 19.
TEST_F(ResultTest, BackgroundScrollsUpAndCarriesOnAcrossVisits) {
    RunTo(1);
    const int bg = fake_kit::ImageHandleFor(PictureFileOf(PictureBackground).path);
    auto draws = fake_kit::CallsNamed("DrawImage");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{0, -1, double(bg), 1}));
    EXPECT_EQ(draws[1].args, (std::vector<double>{0, 479, double(bg), 1}));

    RunTo(480);
    EXPECT_EQ(result_state.scroll, 480);
    RunTo(481);
    EXPECT_EQ(result_state.scroll, 0);
    RunTo(500);
    EXPECT_EQ(result_state.scroll, 19);

    // A second visit starts where the first stopped; everything else starts afresh.
    FinishResult();
    // These are the values a finished visit leaves behind, 380 being the full rise. They make the
    // checks below show that InitResult itself clears them.
    result_state.slide = 380;
    result_state.leaving = true;
    InitResult();
    EXPECT_EQ(result_state.scroll, 19);
    EXPECT_EQ(result_state.slide, 0);
    EXPECT_FALSE(result_state.leaving);
    UpdateResult();
    EXPECT_EQ(result_state.scroll, 20);
}

// In frame 10 the sheet has risen 50 of its 380 pixels. The 120-frame fade-out started there is
// full at the end of frame 130, and the update of frame 131 sees that and asks for the title.
TEST_F(ResultTest, SpaceBeforeTheContentSettlesStillLeavesForTheTitle) {
    RunTo(9);
    fake_kit::SetKey(KeySpace, true);
    RunTo(10);
    EXPECT_TRUE(result_state.leaving);
    EXPECT_EQ(screen_fade.state, FadeOut);
    EXPECT_EQ(screen_fade.color, MakeColor(0, 0, 0));
    EXPECT_EQ(screen_fade.duration, 120);
    EXPECT_EQ(music_fade.mode, MusicFadeOut);
    ASSERT_EQ(fake_kit::CallsNamed("PlaySoundHandle").size(), 1u);
    EXPECT_EQ(fake_kit::CallsNamed("PlaySoundHandle")[0].args,
              (std::vector<double>{double(sound_slots.slots[0]), 1, 1, 0}));

    // The key has to be read as up before it goes down again; a key still held would not count as
    // a second press.
    fake_kit::SetKey(KeySpace, false);
    RunTo(12);
    fake_kit::SetKey(KeySpace, true);
    RunTo(13);  // a second press while leaving
    EXPECT_TRUE(fake_kit::CallsNamed("PlaySoundHandle").empty());
    // One step for each of frames 10 to 13. A fade restarted by the second press would stand at 1.
    EXPECT_EQ(screen_fade.counter, 4);

    RunTo(40);
    EXPECT_EQ(result_state.slide, 200);  // still rising during the fade-out
    RunTo(130);
    EXPECT_EQ(scene_manager.current_scene, SceneResult);
    RunTo(131);
    EXPECT_EQ(scene_manager.current_scene, SceneTitle);
    // The result has released its pictures, and the title loads its own in the next frame's init.
    EXPECT_EQ(fake_kit::LiveImageCount(), 0);
}

TEST_F(ResultTest, FinishReleasesSheetThenBackgroundThenAudio) {
    RunTo(1);
    const int bg = fake_kit::ImageHandleFor(PictureFileOf(PictureBackground).path);
    const int sheet = fake_kit::ImageHandleFor(PictureFileOf(PictureResultSheet).path);
    // Empties the log of frame 1, so that index 0 below is the first release.
    fake_kit::ClearCalls();
    FinishResult();
    const auto& calls = fake_kit::Calls();
    // Two pictures, one call for each sound slot, and two calls for the music. The indexing below
    // relies on this count.
    ASSERT_EQ(calls.size(), 2u + kSoundSlotCount + 2);
    EXPECT_EQ(calls[0].args, (std::vector<double>{double(sheet), 0}));
    EXPECT_EQ(calls[1].args, (std::vector<double>{double(bg), 0}));
    EXPECT_EQ(calls[2].op, "DeleteSoundHandle");
    EXPECT_EQ(calls.back().op, "SetMusicVolume");
    EXPECT_EQ(fake_kit::LiveSoundCount(), 0);
    EXPECT_EQ(music_fade.volume, 0.0f);
}

// After a practice run a line under the prompt says its score is not the best; after a full run
// the screen draws exactly what it always did, no text at all. (A real practice run's result,
// set by the watch, is in tests/app/watch_keys_test.cpp.)
TEST_F(ResultTest, APracticeRunSaysItsScoreIsNotKeptAsTheBest) {
    // The line moves with the prompt, its two copies 59 and 58 pixels lower: in frame 2 the prompt
    // is at 770 and the copies at 829 and 828, at rest 400 gives 459 and 458.
    struct Case {
        bool practice;
        int frame;
        std::vector<std::vector<double>> texts;  // DrawText's x, y of each copy, grey first
    };
    const Case cases[] = {
        {false, 2, {}},
        {false, 200, {}},
        {true, 2, {{125, 829}, {124, 828}}},
        {true, 200, {{125, 459}, {124, 458}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "practice " << c.practice << " frame " << c.frame);
        SetUp();
        frame_ = 0;
        // Frame 1 runs the init, so the flag is first checked as the init leaves it and then set
        // by hand. The cases therefore start at frame 2.
        RunTo(1);
        EXPECT_FALSE(result_state.practice) << "no run was taken over";
        result_state.practice = c.practice;
        RunTo(c.frame);
        const auto texts = fake_kit::CallsNamed("DrawText");
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, "practice: the best score is kept for full runs");
            // The first two arguments are the position; the rest are not compared.
            EXPECT_EQ(std::vector<double>(texts[i].args.begin(), texts[i].args.begin() + 2), c.texts[i]);
        }
        // The size is set once for both copies, and a full run does not touch it.
        EXPECT_EQ(fake_kit::CallsNamed("SetTextSize").size(), c.practice ? 1u : 0u);
        EXPECT_EQ(Regions().size(), 10u);
    }
}

}  // namespace
