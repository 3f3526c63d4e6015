// The game frozen under a page: a key that closes a page, or is pressed while one is open, is
// the pages' and never reaches the game, which reads it as up until it is let go.
#include <vector>

#include "tests/platform/sdl/headless_kit.h"

namespace {

constexpr int kFrameOpened = 3;  // F1 in this frame's keys opens the card before it

class OverlayFreeze : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.overlay_source = [this](int, int tick, std::uint8_t* keys, sim_hooks::PadInput&) {
            if (tick > 1) return false;
            keys[closing_code_] = 1;  // held down at the tick that closes the card
            return true;
        };
    }

    // Frames 1..8 with F1 in frame 3 and `held` down from frame 4 to 6: the key that closed the
    // card, still held after it, then let go and pressed again at frame 8. What the game read.
    std::vector<int> Run(int held) {
        keys_ = [held](int frame, std::uint8_t* keys) {
            keys[sdl_kit::DirectInputFromScancode(SDL_SCANCODE_F1)] = frame == kFrameOpened ? 1 : 0;
            keys[held] = (frame >= kFrameOpened + 1 && frame <= 6) || frame == 8 ? 1 : 0;
        };
        std::vector<int> read;
        for (int frame = 1; frame <= 8; ++frame) {
            EXPECT_EQ(ProcessMessage(), 0);
            std::uint8_t keys[256];
            EXPECT_EQ(ReadKeyboard(keys), 0);
            read.push_back(keys[held]);
            Present();
        }
        return read;
    }

    int closing_code_ = KeySpace;
};

TEST_F(OverlayFreeze, TheKeyThatClosesTheCardIsNotTheGamesUntilLetGo) {
    SetShownScene(ShownTitle);
    // Space, the start key, closes the card and stays down three frames: no run starts on it.
    const std::vector<int> read = Run(KeySpace);
    EXPECT_EQ(read, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(sim_hooks::OverlayPageShown(), "");
}

TEST_F(OverlayFreeze, AKeyHeldWhenNoPageIsOpenIsTheGames) {
    SetShownScene(ShownTitle);
    closing_code_ = KeyFire;  // the card closes on Z; Space, untouched by it, is the game's
    const std::vector<int> read = Run(KeySpace);
    EXPECT_EQ(read, (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 1}));
}

}  // namespace
