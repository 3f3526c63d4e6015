// The scene manager's frame: init once, update, draw, overlay, music, and the switch at the very
// end; and the screen fade's timing and opacities. Stand-in scenes write a marker into the fake's
// log (DrawText with the routine's name) so their place among the kit calls shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell/shell_records.h"

namespace {

// What a stand-in scene does in its update; reset by each test.
struct StandIn {
    int frame = 0;  // updates seen
    // The update in which scene A asks for switch_to. Updates are counted from 1, so 0 means it
    // does not ask; the two fade fields below work the same way.
    int switch_at = 0;
    int switch_to = 0;
    int fade_in_at = 0;  // StartFadeIn(…, fade_frames) in this update
    int fade_out_at = 0;
    int fade_frames = 0;
    int first_full_seen = 0;  // the update that first saw FadeFull
};
StandIn stand_in;

void Mark(const char* what) { DrawText(0, 0, what, 0, 0); }

void AInit() { Mark("A.init"); }
// Scene A's script. The count is raised first, so the first update is number 1. The fade state is
// read before this frame's overlay step, so it is the one the previous frame left, unless a fade
// was started just above.
void AUpdate() {
    Mark("A.update");
    ++stand_in.frame;
    if (stand_in.frame == stand_in.fade_in_at) StartFadeIn(MakeColor(1, 2, 3), stand_in.fade_frames);
    if (stand_in.frame == stand_in.fade_out_at) StartFadeOut(MakeColor(4, 5, 6), stand_in.fade_frames);
    if (screen_fade.state == FadeFull && stand_in.first_full_seen == 0) stand_in.first_full_seen = stand_in.frame;
    // This is a request only: the manager compares next_scene with current_scene at the end of the
    // frame.
    if (stand_in.frame == stand_in.switch_at) scene_manager.next_scene = stand_in.switch_to;
}
void ADraw() { Mark("A.draw"); }
void AFinish() { Mark("A.finish"); }
void BInit() { Mark("B.init"); }
void BUpdate() { Mark("B.update"); }
void BDraw() { Mark("B.draw"); }
void BFinish() { Mark("B.finish"); }

const SceneRoutines kSceneA = {AInit, AUpdate, ADraw, AFinish};
const SceneRoutines kSceneB = {BInit, BUpdate, BDraw, BFinish};

// Scene A is the title and scene B stands for both game and result, so any switch away from the
// title shows as B's markers.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellRecords();
        stand_in = StandIn{};
        StartSceneManager({&kSceneA, &kSceneB, &kSceneB});
    }

    // The scene markers and the kit calls of one frame, in order.
    static std::vector<std::string> Frame() {
        fake_kit::ClearCalls();
        RunSceneFrame();
        std::vector<std::string> out;
        // A marker appears as its own text and a kit call as its operation, which puts both in one
        // ordered list.
        for (const fake_kit::Call& c : fake_kit::Calls()) out.push_back(c.op == "DrawText" ? c.text : c.op);
        return out;
    }

    // Runs one frame and gives the opacity of the overlay it drew, or -1 if it drew none.
    static int FrameOverlay() {
        fake_kit::ClearCalls();
        RunSceneFrame();
        return OverlayOpacity();
    }
};

using Names = std::vector<std::string>;

TEST_F(SceneManagerTest, StartStateIsTheTitleOfTheGivenScenesWithItsInitDue) {
    // The state is moved away from the title first, so the checks below show that
    // StartSceneManager sets it back. The table has B as the title, so B's markers prove that the
    // given scenes are used.
    scene_manager.current_scene = scene_manager.next_scene = SceneResult;
    scene_manager.init_pending = false;
    StartSceneManager({&kSceneB, &kSceneA, &kSceneB});
    EXPECT_EQ(scene_manager.current_scene, SceneTitle);
    EXPECT_EQ(scene_manager.next_scene, SceneTitle);
    EXPECT_TRUE(scene_manager.init_pending);
    EXPECT_EQ(scene_manager.scenes, (SceneTable{&kSceneB, &kSceneA, &kSceneB}));
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "B.init", "B.update", "B.draw"}));
}

TEST_F(SceneManagerTest, AFrameRunsItsStepsInOrderAndInitOnlyOnce) {
    // A running music fade and a screen fade make those two steps leave calls in the log; at rest
    // they leave none.
    music_fade.mode = MusicFadeIn;
    stand_in.fade_out_at = 1;
    stand_in.fade_frames = 10;
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "A.init", "A.update", "A.draw", "SetBlendMode",
                              "DrawRectangle", "SetBlendMode", "SetMusicVolume"}));
    EXPECT_FALSE(scene_manager.init_pending);
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "A.update", "A.draw", "SetBlendMode", "DrawRectangle",
                              "SetBlendMode", "SetMusicVolume"}));
}

// The switch asked for in update 2 lets A draw that frame and finish last. B's init comes after
// the keyboard read of frame 3 and runs once.
TEST_F(SceneManagerTest, TheSwitchHappensAtTheEndOfTheFrameAndInitOpensTheNext) {
    stand_in.switch_at = 2;
    stand_in.switch_to = SceneGame;
    Frame();
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "A.update", "A.draw", "A.finish"}));
    EXPECT_EQ(scene_manager.current_scene, SceneGame);
    EXPECT_EQ(scene_manager.next_scene, SceneGame);
    EXPECT_TRUE(scene_manager.init_pending);
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "B.init", "B.update", "B.draw"}));
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "B.update", "B.draw"}));
}

TEST_F(SceneManagerTest, TheOldScenesLastFrameIsCoveredBeforeItFinishes) {
    // The volume of 10 is enough to keep the music fading through all three frames, so its step
    // still shows in the last one.
    music_fade = MusicFade{10.0f, MusicFadeOut};  // the music steps before the scene finishes too
    // A one-frame fade-out covers fully in frame 1, and the cover is still drawn in frame 3, the
    // frame in which A finishes.
    stand_in.fade_out_at = 1;
    stand_in.fade_frames = 1;
    stand_in.switch_at = 3;
    stand_in.switch_to = SceneResult;
    Frame();
    Frame();
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "A.update", "A.draw", "SetBlendMode", "DrawRectangle",
                              "SetBlendMode", "SetMusicVolume", "A.finish"}));
    EXPECT_EQ(OverlayOpacity(), 255);
}

// Asking for the scene already running neither finishes it nor makes its init due again.
TEST_F(SceneManagerTest, WritingTheCurrentIdRequestsNothing) {
    stand_in.switch_at = 1;
    stand_in.switch_to = SceneTitle;
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "A.init", "A.update", "A.draw"}));
    EXPECT_EQ(scene_manager.current_scene, SceneTitle);
}

TEST_F(SceneManagerTest, ShutdownFinishesOnlyASceneWhoseInitRan) {
    // The init is still pending here, so there is nothing to finish.
    FinishCurrentScene();  // before the first frame
    EXPECT_TRUE(fake_kit::Calls().empty());

    Frame();
    fake_kit::ClearCalls();
    FinishCurrentScene();
    EXPECT_EQ(fake_kit::Calls().size(), 1u);
    EXPECT_EQ(fake_kit::Calls()[0].text, "A.finish");

    // In the frame right after a switch the new scene's init has not run yet.
    stand_in.switch_at = 2;
    stand_in.switch_to = SceneGame;
    Frame();
    fake_kit::ClearCalls();
    FinishCurrentScene();
    EXPECT_TRUE(fake_kit::Calls().empty());
}

TEST_F(SceneManagerTest, ASwitchBetweenFramesFinishesAtOnceAndTheNextFrameOpensWithInit) {
    // As watching a kept run switches: no scene asked for it, and the finish is not left for
    // the end of a frame.
    Frame();
    fake_kit::ClearCalls();
    SwitchScene(SceneResult);
    EXPECT_EQ(fake_kit::Calls().size(), 1u);
    EXPECT_EQ(fake_kit::Calls()[0].text, "A.finish");
    EXPECT_EQ(scene_manager.current_scene, SceneResult);
    EXPECT_EQ(scene_manager.next_scene, SceneResult);
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "B.init", "B.update", "B.draw"}));
    // Switched away again before its init ran, the scene has nothing to finish.
    SwitchScene(SceneTitle);
    fake_kit::ClearCalls();
    SwitchScene(SceneGame);
    EXPECT_TRUE(fake_kit::Calls().empty());
    EXPECT_EQ(Frame(), (Names{"ReadKeyboard", "B.init", "B.update", "B.draw"}));
}

TEST_F(SceneManagerTest, TenFrameFadeInShowsTenOverlaysThenNone) {
    stand_in.fade_in_at = 1;
    stand_in.fade_frames = 10;
    // The count steps down before the overlay is drawn, and the opacity is 255 * count / 10 with
    // the fraction dropped: 9 gives 229, 8 gives 204. The tenth frame still draws an overlay, of
    // opacity 0, before the fade ends.
    const int expected[] = {229, 204, 178, 153, 127, 102, 76, 51, 25, 0, -1, -1};
    for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(FrameOverlay(), expected[frame]) << frame + 1;
    EXPECT_EQ(screen_fade.state, FadeNone);
    EXPECT_EQ(screen_fade.counter, 0);
}

TEST_F(SceneManagerTest, TheOverlayCoversTheWholeWindowInTheFadeColour) {
    stand_in.fade_in_at = 1;
    stand_in.fade_frames = 10;
    Frame();
    const auto rects = fake_kit::CallsNamed("DrawRectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].args, (std::vector<double>{0, 0, 640, 480, double(MakeColor(1, 2, 3)), 1}));
    const auto blends = fake_kit::CallsNamed("SetBlendMode");
    ASSERT_EQ(blends.size(), 2u);
    // The last blend call puts blending back to 0, 0, so the next frame's drawing is not affected.
    EXPECT_EQ(blends[1].args, (std::vector<double>{0, 0}));
}

// A fade-out length and the opacity of its first frame, 255 / frames with the fraction dropped: 30
// gives 8 and 120 gives 2.
struct FadeOutCase {
    int frames;
    int first_opacity;
};

// The fade starts in update 5. With a length of 3 the count is 3 after frame 7, the state turns
// full in frame 8 after the update, and the scene first sees it in frame 9, which is 5 + 3 + 1.
TEST_F(SceneManagerTest, FadeOutReachesFullCoverAndIsFirstSeenFullDPlusOneFramesLater) {
    const FadeOutCase cases[] = {{1, 255}, {3, 85}, {30, 8}, {120, 2}};
    for (const FadeOutCase& c : cases) {
        SCOPED_TRACE(c.frames);
        // Restarts the update count too, so that update 5 is again the fifth frame of this case.
        SetUp();
        stand_in.fade_out_at = 5;
        stand_in.fade_frames = c.frames;
        for (int frame = 1; frame < 5; ++frame) EXPECT_EQ(FrameOverlay(), -1);
        EXPECT_EQ(FrameOverlay(), c.first_opacity);  // the start's own frame
        // Runs up to the frame in which the count reaches the length; for a length of 1 that was
        // the starting frame, and the loop runs nothing.
        for (int frame = 6; frame < 5 + c.frames; ++frame) FrameOverlay();
        // counter reaches D with the state still FadeOut
        EXPECT_EQ(screen_fade.state, FadeOut);
        EXPECT_EQ(screen_fade.counter, c.frames);
        // From here on the cover must stay at 255, through the frame in which the state changes
        // and two beyond it.
        for (int frame = 5 + c.frames; frame < 5 + c.frames + 3; ++frame) EXPECT_EQ(FrameOverlay(), 255);
        EXPECT_EQ(screen_fade.state, FadeFull);
        EXPECT_EQ(stand_in.first_full_seen, 5 + c.frames + 1);
    }
}

TEST_F(SceneManagerTest, ANewFadeReplacesTheRunningOneAtOnce) {
    stand_in.fade_out_at = 1;
    stand_in.fade_frames = 10;
    for (int frame = 0; frame < 6; ++frame) Frame();
    ASSERT_EQ(screen_fade.counter, 6);
    // The new fade counts from its own length of 10, not from the 6 reached: its first frame shows
    // 9 of 10, which is 229.
    stand_in.fade_in_at = 7;  // same length, so the new fade starts from full cover
    EXPECT_EQ(FrameOverlay(), 229);
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.color, MakeColor(1, 2, 3));

    // Called between frames, the starts show their raw counts: a fade-out begins at 0, a fade-in
    // at its full length.
    StartFadeOut(MakeColor(9, 9, 9), 4);
    EXPECT_EQ(screen_fade.state, FadeOut);
    EXPECT_EQ(screen_fade.counter, 0);
    EXPECT_EQ(screen_fade.duration, 4);
    EXPECT_EQ(screen_fade.color, MakeColor(9, 9, 9));
    StartFadeIn(MakeColor(7, 7, 7), 5);  // from full cover too
    EXPECT_EQ(screen_fade.state, FadeIn);
    EXPECT_EQ(screen_fade.counter, 5);
}

TEST_F(SceneManagerTest, FullCoverIsHeldUntilANewStart) {
    // Set directly to full, with no fade running up to it. Scene A starts no fade here, so nothing
    // but the frames themselves could change it.
    screen_fade = ScreenFade{MakeColor(255, 255, 255), FadeFull, 30, 30};
    for (int frame = 0; frame < 200; ++frame) ASSERT_EQ(FrameOverlay(), 255);
    EXPECT_EQ(screen_fade.state, FadeFull);
}

// With no fade the overlay step leaves the blend mode alone as well as drawing no rectangle.
TEST_F(SceneManagerTest, NoFadeDrawsNothing) {
    EXPECT_EQ(FrameOverlay(), -1);
    EXPECT_TRUE(fake_kit::CallsNamed("SetBlendMode").empty());
}

}  // namespace
