// The kit on a real X display with no GPU (Xvfb, whose OpenGL is Mesa drawing on the
// processor): it draws with SDL's software renderer instead, and keeps a renderer the player
// names. Run by under_xvfb.sh.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sim_hooks.h"

namespace {

constexpr const char* kProcessorRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class RendererChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (under_xvfb.sh)";
    }
    void TearDown() override {
        if (started_) ShutdownPlatform();
        sim_hooks::ClearSimOptions();
        unsetenv("SDL_RENDER_DRIVER");
    }
    // The kit as the game starts it, in a window on the display, every frame captured.
    void Start() {
        sim_hooks::SimOptions options;
        options.no_wait = true;
        options.capture = [](int) { return true; };
        options.frame_hook = [this](int) {
            const std::uint8_t* pixels = sim_hooks::CapturedFrame();
            if (pixels) centre_ = {pixels[(240 * 640 + 320) * 4], pixels[(240 * 640 + 320) * 4 + 1],
                                   pixels[(240 * 640 + 320) * 4 + 2]};
        };
        sim_hooks::SetSimOptions(options);
        SetLogFileEnabled(0);
        ASSERT_EQ(InitPlatform(), 0);
        started_ = true;
        ASSERT_EQ(SetDrawTarget(kBackBuffer), 0);
    }
    // Draws a filled rectangle over the middle and presents it; the centre pixel as drawn.
    std::vector<int> DrawnCentre() {
        ClearDrawTarget();
        DrawRectangle(300, 220, 340, 260, MakeColor(200, 40, 90), 1);
        PresentFrame();
        return centre_;
    }

    bool started_ = false;
    std::vector<int> centre_;
};

TEST_F(RendererChoice, OpenGLOnTheProcessorGivesWayToTheSoftwareRenderer) {
    Start();
    EXPECT_EQ(sim_hooks::RendererName(), "software");
    const std::string replaced = Lower(sim_hooks::ReplacedGLRenderer());
    bool named = false;
    for (const char* marker : kProcessorRasterisers) named = named || replaced.find(marker) != std::string::npos;
    EXPECT_TRUE(named) << "the OpenGL driver replaced: \"" << replaced << "\"";
    EXPECT_EQ(DrawnCentre(), (std::vector<int>{200, 40, 90}));
}

TEST_F(RendererChoice, ARendererThePlayerNamesIsKept) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    Start();
    EXPECT_EQ(sim_hooks::RendererName(), "opengl");
    EXPECT_EQ(sim_hooks::ReplacedGLRenderer(), "");
    EXPECT_EQ(DrawnCentre(), (std::vector<int>{200, 40, 90}));
}

}  // namespace
