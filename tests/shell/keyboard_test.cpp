// The keyboard snapshot: held, just pressed and the gap before a press, frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/shell_records.h"

namespace {

// The snapshot is global state that a test would otherwise inherit from the one before, so each
// test starts from a reset.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { ResetShellRecords(); }
};

// One snapshot per character of `pattern`: '#' held at that frame's read, '.' up.
void RunPattern(int key, const std::string& pattern) {
    for (char c : pattern) {
        // The key is set before the snapshot is taken, so the last character describes the frame
        // that the checks look at.
        fake_kit::SetKey(key, c == '#');
        UpdateKeyboard();
    }
}

// The count is 0 if the key was down in the frame before, and otherwise one more than it was. For
// "###..#" it goes 0 in frame 4, 1 in frame 5 and 2 at the press.
struct GapCase {
    const char* name;
    const char* pattern;  // the key at frames 1, 2, ...
    bool held;
    bool just_pressed;
    int frames_since_down;  // after the last frame
};

const GapCase kGapCases[] = {
    {"press in the very first frame", "#", true, true, 1},
    {"held three, up two, pressed again", "###..#", true, true, 2},
    {"released for exactly one frame", "##.#", true, true, 1},
    {"held: second frame", "##", true, false, 0},
    {"held for many frames", "##########", true, false, 0},
    {"just released", "###.", false, false, 0},
    {"up two frames after release", "###..", false, false, 1},
    {"never pressed, five frames", ".....", false, false, 5},
};

TEST_F(KeyboardTest, HeldJustPressedAndGapFollowTheReads) {
    for (const GapCase& c : kGapCases) {
        SCOPED_TRACE(c.name);
        // Without this a pattern would start with the last one's held key and count.
        ResetShellRecords();
        RunPattern(KeyLeft, c.pattern);
        EXPECT_EQ(KeyHeld(KeyLeft), c.held);
        EXPECT_EQ(KeyJustPressed(KeyLeft), c.just_pressed);
        EXPECT_EQ(keyboard_state.frames_since_down[KeyLeft], c.frames_since_down);
    }
}

TEST_F(KeyboardTest, AKeyHeldCountsAsJustPressedInItsFirstFrameOnly) {
    fake_kit::SetKey(KeySpace, true);
    int presses = 0;
    for (int frame = 0; frame < 20; ++frame) {
        UpdateKeyboard();
        presses += KeyJustPressed(KeySpace) ? 1 : 0;
    }
    EXPECT_EQ(presses, 1);
}

TEST_F(KeyboardTest, TheGapStopsAt10000) {
    // The log of these thousands of reads is not needed.
    fake_kit::SetRecording(false);
    for (int frame = 1; frame <= 10002; ++frame) {
        UpdateKeyboard();
        const int expected = frame < 10000 ? frame : 10000;
        // The four frames around the cap: 9999, then 10000 three times.
        if (frame >= 9999) {
            EXPECT_EQ(keyboard_state.frames_since_down[KeyFire], expected) << frame;
        }
    }
    // A press after the cap reports the capped gap, and the next frame resets it.
    fake_kit::SetKey(KeyFire, true);
    UpdateKeyboard();
    EXPECT_TRUE(KeyJustPressed(KeyFire));
    EXPECT_EQ(keyboard_state.frames_since_down[KeyFire], 10000);
    UpdateKeyboard();
    EXPECT_EQ(keyboard_state.frames_since_down[KeyFire], 0);
}

// KeyFire goes down then up, so its count is 0 and its previous state 1. KeyDown is up then down,
// so its count has reached 2 at its press.
TEST_F(KeyboardTest, EveryKeyIsTrackedSeparately) {
    fake_kit::SetKey(KeyFire, true);
    UpdateKeyboard();
    fake_kit::SetKey(KeyFire, false);
    fake_kit::SetKey(KeyDown, true);
    UpdateKeyboard();
    EXPECT_FALSE(KeyHeld(KeyFire));
    EXPECT_EQ(keyboard_state.previous[KeyFire], 1);
    EXPECT_TRUE(KeyJustPressed(KeyDown));
    EXPECT_EQ(keyboard_state.frames_since_down[KeyFire], 0);
    EXPECT_EQ(keyboard_state.frames_since_down[KeyDown], 2);
    EXPECT_EQ(keyboard_state.frames_since_down[255], 2);
}

// A single call reads the keyboard for all the keys; there is no query per key.
TEST_F(KeyboardTest, OneReadPerSnapshot) {
    UpdateKeyboard();
    EXPECT_EQ(CallNames(), std::vector<std::string>{"ReadKeyboard"});
}

}  // namespace
