// The SDL kit on a desktop: taps latched until the next snapshot, key bindings, the pause while
// the window is away, and pads (through SDL's virtual joystick) merged into the key snapshot.
#include <chrono>
#include <fstream>

#include "tests/platform/sdl/headless_kit.h"

namespace {

constexpr int kSpace = 57, kZ = 44, kX = 45, kC = 46, kUp = 200, kDown = 208, kLeft = 203,
              kRight = 205;

void PushKey(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// The real keyboard, not a script: only SDL's events reach the kit.
class KeyboardKit : public HeadlessKit {
    void Configure(sim_hooks::SimOptions& options) override { options.key_source = nullptr; }
};

TEST_F(KeyboardKit, ATapBetweenTwoSnapshotsReadsAsHeldInTheNextOneOnly) {
    std::uint8_t keys[256];
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
    ASSERT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(IsKeyDown(kSpace), 1);  // the main loop's own query sees it too
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kSpace], 1);
    EXPECT_EQ(keys[kZ], 0);
    // Seen once: the next snapshot, with no new press, has it up.
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kSpace], 0);
    Present();
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kSpace], 0);
    EXPECT_EQ(IsKeyDown(kSpace), 0);
}

TEST_F(KeyboardKit, BoundKeysStandForTheGameKeysAndTheDefaultsNoLonger) {
    sdl_kit::Settings& s = sdl_kit::Kit().desktop.settings;
    s.keys[sdl_kit::GameKeyFire] = SDL_SCANCODE_J;
    s.keys[sdl_kit::GameKeyBomb] = SDL_SCANCODE_Z;  // Z now sets off a bomb
    std::uint8_t keys[256];
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_J);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kZ], 1);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kC], 1);
    EXPECT_EQ(keys[kZ], 0);
    // A key no game key uses keeps its own code.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_M);
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[50], 1);
}

using KitVolumes = HeadlessKit;

TEST_F(KitVolumes, ThePlayersPercentagesScaleWhatTheGameSets) {
    ASSERT_EQ(SetMusicVolume(255), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    EXPECT_EQ(Mix_MasterVolume(-1), 128);
    sdl_kit::Settings& s = sdl_kit::Kit().desktop.settings;
    s.music_percent = 50;
    s.effects_percent = 25;
    sdl_kit::ApplySoundSettings();
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);  // the game's last volume, at half
    EXPECT_EQ(Mix_MasterVolume(-1), 32);
    ASSERT_EQ(SetMusicVolume(255), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    s.music_percent = 0;
    ASSERT_EQ(SetMusicVolume(255), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    s.music_percent = s.effects_percent = 100;
    sdl_kit::ApplySoundSettings();  // the mixer's master volume outlives the kit
}

// The window goes away for five frames' time before frame 3, and the key script holds Z over
// frames 1 to 4 and again from frame 6.
class PausingKit : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.focus = [](int frame) { return frame == 3 ? 5 : 0; };
        options.pause_hook = [this](int tick) {
            ticks_.push_back(tick);
            frames_during_pause_.push_back(sim_hooks::PresentedFrames());
            music_paused_.push_back(Mix_PausedMusic());
            const std::uint8_t* pixels = sim_hooks::CapturedFrame();
            if (pixels) pause_picture_.assign(pixels, pixels + 640 * 480 * 4);
        };
    }
    std::vector<int> ticks_, frames_during_pause_, music_paused_;
    std::vector<std::uint8_t> pause_picture_;
};

TEST_F(PausingKit, NoFrameRunsWhileAwayMusicWaitsAndTheLastFrameShowsDimmedUnderPaused) {
    keys_ = [](int frame, std::uint8_t keys[256]) {
        if (frame <= 4 || frame >= 6) keys[kZ] = 1;
    };
    ASSERT_EQ(PlayMusicFile(WriteWav(PathIn("tune.wav"), 1000).c_str(), 3), 0);
    ASSERT_EQ(Mix_PlayingMusic(), 1);
    std::uint8_t keys[256];
    for (int frame = 1; frame <= 2; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0);
        ASSERT_EQ(ReadKeyboard(keys), 0);
        EXPECT_EQ(keys[kZ], 1);
        ClearDrawTarget();
        DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
        Present();
    }
    EXPECT_TRUE(ticks_.empty());
    ASSERT_EQ(ProcessMessage(), 0);  // frame 3 waits for the window
    EXPECT_EQ(ticks_, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(frames_during_pause_, (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(music_paused_, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(last_frame_number_, 2);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    ASSERT_EQ(ProcessMessage(), 0);  // asked once per frame: no second pause
    EXPECT_EQ(ticks_.size(), 5u);

    // The white frame, dimmed; PAUSED in white across the middle.
    ASSERT_EQ(pause_picture_.size(), 640u * 480u * 4u);
    auto at = [this](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 4;
        return Rgb{pause_picture_[i], pause_picture_[i + 1], pause_picture_[i + 2]};
    };
    EXPECT_TRUE(Near(at(20, 20), Rgb{105, 105, 105}, 3)) << at(20, 20);
    EXPECT_TRUE(Near(at(620, 460), Rgb{105, 105, 105}, 3)) << at(620, 460);
    int bright = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 200; x < 440; ++x) bright += at(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(bright, 300);

    // Z was held when focus went: it reads as up until it is let go and pressed again.
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[kZ], 0);
    Present();
    EXPECT_EQ(last_frame_number_, 3);
    for (int frame = 4; frame <= 6; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0);
        ASSERT_EQ(ReadKeyboard(keys), 0);
        EXPECT_EQ(keys[kZ], frame == 6 ? 1 : 0) << frame;
        Present();
    }
}

// Paced as in the game, the window away for three frames' time before frame 4.
class PacedPausingKit : public HeadlessKit {
    void Configure(sim_hooks::SimOptions& options) override {
        options.no_wait = false;
        options.focus = [](int frame) { return frame == 4 ? 3 : 0; };
    }
};

TEST_F(PacedPausingKit, PlayResumesOnTheBeatWithoutABurstOfCatchUpFrames) {
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0);
        Present();
    }
    ASSERT_EQ(ProcessMessage(), 0);  // the pause
    const auto resumed = std::chrono::steady_clock::now();
    for (int frame = 4; frame <= 7; ++frame) Present();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - resumed);
    // Four frames on the beat take four periods (67 ms); catching up on the paused time would
    // have let the first three through at once.
    EXPECT_GE(took.count(), 55);
}

// The simulator's window size as its options give it, and the size its captures then have: a
// whole window is captured as shown, scaled; a size given by half is no size at all.
struct WindowCase {
    int width, height;
    int captured_width, captured_height;
};

std::ostream& operator<<(std::ostream& os, const WindowCase& c) {
    return os << "window " << c.width << " x " << c.height;
}

struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    void Take() {
        width = sim_hooks::CapturedWidth();
        height = sim_hooks::CapturedHeight();
        const std::uint8_t* p = sim_hooks::CapturedFrame();
        if (p) pixels.assign(p, p + static_cast<std::size_t>(width) * height * 4);
    }
    // The pixel at (fx, fy) of the picture, as fractions of its width and height.
    Rgb At(double fx, double fy) const {
        const auto x = static_cast<std::size_t>(fx * width), y = static_cast<std::size_t>(fy * height);
        const std::size_t i = (y * static_cast<std::size_t>(width) + x) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// The window goes away for a frame's time before frame 2.
class PausingInAWindow : public HeadlessKit, public ::testing::WithParamInterface<WindowCase> {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.window_width = GetParam().width;
        options.window_height = GetParam().height;
        options.focus = [](int frame) { return frame == 2 ? 1 : 0; };
        options.frame_hook = [this](int) { frame_capture_.Take(); };
        options.pause_hook = [this](int) { pause_capture_.Take(); };
    }
    Capture frame_capture_, pause_capture_;
};

TEST_P(PausingInAWindow, ThePauseIsCapturedTheWayAFrameIs) {
    const WindowCase& c = GetParam();
    ASSERT_EQ(ProcessMessage(), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    DrawRectangle(0, 0, 320, 480, MakeColor(255, 0, 0), 1);
    DrawRectangle(320, 0, 640, 480, MakeColor(0, 0, 255), 1);
    ASSERT_EQ(PresentFrame(), 0);
    ASSERT_EQ(ProcessMessage(), 0);  // the pause

    ASSERT_EQ(frame_capture_.width, c.captured_width);
    ASSERT_EQ(frame_capture_.height, c.captured_height);
    ASSERT_EQ(pause_capture_.width, c.captured_width);
    ASSERT_EQ(pause_capture_.height, c.captured_height);
    ASSERT_EQ(pause_capture_.pixels.size(), frame_capture_.pixels.size());
    // Red on the left, blue on the right, dimmed in the pause; PAUSED lies across the middle.
    EXPECT_TRUE(Near(frame_capture_.At(0.1, 0.1), Rgb{255, 0, 0}, 0)) << frame_capture_.At(0.1, 0.1);
    EXPECT_TRUE(Near(frame_capture_.At(0.9, 0.9), Rgb{0, 0, 255}, 0)) << frame_capture_.At(0.9, 0.9);
    EXPECT_TRUE(Near(pause_capture_.At(0.1, 0.1), Rgb{105, 0, 0}, 3)) << pause_capture_.At(0.1, 0.1);
    EXPECT_TRUE(Near(pause_capture_.At(0.9, 0.9), Rgb{0, 0, 105}, 3)) << pause_capture_.At(0.9, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PausingInAWindow,
                         ::testing::Values(WindowCase{0, 0, 640, 480}, WindowCase{1280, 960, 1280, 960},
                                           WindowCase{1280, 0, 640, 480}, WindowCase{0, 960, 640, 480}));

// Pads through SDL's virtual joystick, laid out as a game controller so SDL maps it itself.
class PadKit : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.key_source = nullptr;
        options.pad_source = nullptr;
        // The offscreen window never has the keyboard focus SDL otherwise waits for.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }

    // Plugs a pad in and lets the kit see it; -1 when SDL has no virtual joysticks.
    int Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return -1;
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick) return -1;
        joysticks_.push_back(joystick);
        EXPECT_EQ(ProcessMessage(), 0);
        return static_cast<int>(joysticks_.size()) - 1;
    }

    void Unplug(int pad) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joysticks_[pad]);
        SDL_JoystickClose(joysticks_[pad]);
        joysticks_[pad] = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

    void Button(int pad, SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joysticks_[pad], b, down ? 1 : 0);
    }
    void Axis(int pad, SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joysticks_[pad], a, static_cast<Sint16>(value));
    }

    // The game keys held in a fresh snapshot, as their codes.
    std::vector<int> Held() {
        EXPECT_EQ(ProcessMessage(), 0);
        std::uint8_t keys[256];
        EXPECT_EQ(ReadKeyboard(keys), 0);
        std::vector<int> held;
        for (int k = 0; k < 256; ++k)
            if (keys[k]) held.push_back(k);
        return held;
    }

    void TearDown() override {
        for (std::size_t i = 0; i < joysticks_.size(); ++i)
            if (joysticks_[i]) Unplug(static_cast<int>(i));
        HeadlessKit::TearDown();
    }

    std::vector<SDL_Joystick*> joysticks_;
};

TEST_F(PadKit, ButtonsAndTheLeftStickReadAsTheGameKeys) {
    const int pad = Plug();
    ASSERT_GE(pad, 0) << SDL_GetError();
    int open = 0;
    for (SDL_GameController* p : sdl_kit::Kit().desktop.pads) open += p != nullptr;
    ASSERT_EQ(open, 1);
    struct ButtonCase {
        SDL_GameControllerButton button;
        std::vector<int> held;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, {kZ}},          {SDL_CONTROLLER_BUTTON_X, {kX}},
        {SDL_CONTROLLER_BUTTON_B, {kC}},          {SDL_CONTROLLER_BUTTON_START, {kSpace}},
        {SDL_CONTROLLER_BUTTON_Y, {}},            {SDL_CONTROLLER_BUTTON_BACK, {}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {kUp}},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {kDown}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {kLeft}}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {kRight}},
    };
    for (const ButtonCase& c : buttons) {
        Button(pad, c.button, true);
        EXPECT_EQ(Held(), c.held) << SDL_GameControllerGetStringForButton(c.button);
        Button(pad, c.button, false);
        EXPECT_EQ(Held(), std::vector<int>{}) << SDL_GameControllerGetStringForButton(c.button);
    }
    struct StickCase {
        int x, y;
        std::vector<int> held;
    };
    const StickCase sticks[] = {
        {-32768, 0, {kLeft}},  {32767, 0, {kRight}},      {0, -32768, {kUp}},
        {0, 32767, {kDown}},   {-9000, 9000, {}},          {-11000, 0, {kLeft}},
        {20000, 20000, {kRight, kDown}}, {0, 0, {}},
    };
    for (const StickCase& c : sticks) {
        Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        std::vector<int> want = c.held;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(Held(), want) << c.x << "," << c.y;
    }
}

TEST_F(PadKit, TwoPadsMergeATapIsKeptAndAPadPulledOutLetsGo) {
    const int first = Plug();
    const int second = Plug();
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    Button(first, SDL_CONTROLLER_BUTTON_A, true);
    Button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Held(), (std::vector<int>{kZ, kLeft}));
    Unplug(first);
    EXPECT_EQ(Held(), (std::vector<int>{kLeft}));
    Button(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(Held(), std::vector<int>{});

    // Pressed and let go before the snapshot: still seen once.
    Button(second, SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_EQ(ProcessMessage(), 0);
    Button(second, SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(Held(), (std::vector<int>{kC}));
    EXPECT_EQ(Held(), std::vector<int>{});
}

TEST_F(PadKit, BackAndStartHeldTogetherForASecondQuit) {
    const int pad = Plug();
    ASSERT_GE(pad, 0) << SDL_GetError();
    Button(pad, SDL_CONTROLLER_BUTTON_BACK, true);
    Button(pad, SDL_CONTROLLER_BUTTON_START, true);
    for (int frame = 1; frame < 59; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0) << frame;
        Present();
    }
    // Let go just short of the second: the count starts again.
    Button(pad, SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_EQ(ProcessMessage(), 0);
    Button(pad, SDL_CONTROLLER_BUTTON_START, true);
    for (int frame = 1; frame < 60; ++frame) {
        ASSERT_EQ(ProcessMessage(), 0) << frame;
        Present();
    }
    EXPECT_NE(ProcessMessage(), 0);
}

}  // namespace
