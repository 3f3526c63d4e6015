// The kit on a real X display (Xvfb, whose OpenGL is Mesa drawing on the processor): with no
// GPU's render node it takes SDL's software renderer without loading OpenGL at all; with one it
// asks OpenGL its driver and gives way to the software renderer all the same; a renderer the
// player names is kept. Run by under_xvfb.sh, the no-GPU case in a process of its own, since
// nothing unloads OpenGL once another case has loaded it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/kit_gpu.h"
#include "platform/sdl/sim_hooks.h"

namespace {

constexpr const char* kProcessorRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The lines of this process's mappings that belong to OpenGL, Mesa's drivers or LLVM.
std::vector<std::string> OpenGLMapped() {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);)
        for (const char* name : {"libGL", "libEGL", "libLLVM", "_dri.so", "libgallium", "libglapi"})
            if (line.find(name) != std::string::npos) found.push_back(line);
    return found;
}

class RendererChoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under Xvfb (under_xvfb.sh)";
        nodes_ = std::filesystem::temp_directory_path() / ("blazewick_dri_" + std::to_string(getpid()));
        std::filesystem::create_directories(nodes_);
        sdl_kit::RenderNodeFolder() = nodes_.string();
    }
    void TearDown() override {
        if (started_) ShutdownPlatform();
        sim_hooks::ClearSimOptions();
        unsetenv("SDL_RENDER_DRIVER");
        sdl_kit::RenderNodeFolder() = "/dev/dri";
        std::filesystem::remove_all(nodes_);
    }
    // A device folder as a machine with a GPU has it (the node need not be a device to count).
    void AddRenderNode() { std::ofstream(nodes_ / "renderD128").put('\n'); }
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
    std::filesystem::path nodes_;
};

TEST_F(RendererChoice, NoGpuTakesTheSoftwareRendererWithoutLoadingOpenGL) {
    ASSERT_EQ(OpenGLMapped(), std::vector<std::string>{}) << "OpenGL was loaded before the kit started";
    std::ofstream(nodes_ / "card0").put('\n');  // a display card without a render node is no GPU to draw with
    Start();
    EXPECT_EQ(sim_hooks::RendererName(), "software");
    EXPECT_EQ(sim_hooks::ReplacedGLRenderer(), "");
    EXPECT_EQ(DrawnCentre(), (std::vector<int>{200, 40, 90}));
    EXPECT_EQ(OpenGLMapped(), std::vector<std::string>{});
}

TEST_F(RendererChoice, OpenGLOnTheProcessorGivesWayToTheSoftwareRenderer) {
    AddRenderNode();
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
