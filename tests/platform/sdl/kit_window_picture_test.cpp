// The window shows the back buffer at the largest whole multiple that fits, each back buffer
// pixel an n x n block, with black bars around it: at every multiple and at any place in the
// window, whether the rows of the window's pixels line up for wide writes or not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/sdl/headless_kit.h"

namespace {

struct WindowCase {
    const char* name;
    int width, height;  // the window's
    int multiple;       // the picture's
};

// A colour of its own for every back buffer pixel, opaque.
std::uint32_t PatternAt(int x, int y) {
    return 0xff000000u | static_cast<std::uint32_t>((x * 7) & 0xff) << 16 |
           static_cast<std::uint32_t>((y * 5) & 0xff) << 8 | static_cast<std::uint32_t>((x + 3 * y) & 0xff);
}

class WindowPicture : public HeadlessKit, public ::testing::WithParamInterface<WindowCase> {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.window_width = GetParam().width;
        options.window_height = GetParam().height;
        options.frame_hook = [this](int) {
            const std::uint8_t* pixels = sim_hooks::CapturedFrame();
            const std::size_t size = static_cast<std::size_t>(sim_hooks::CapturedWidth()) * sim_hooks::CapturedHeight() * 4;
            window_.assign(pixels, pixels ? pixels + size : pixels);
        };
    }
    std::vector<std::uint8_t> window_;
};

TEST_P(WindowPicture, EachPixelIsAWholeBlockWithBlackAround) {
    const WindowCase& c = GetParam();
    const std::string path = WritePng("pattern.png", 640, 480, PatternAt);
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    // Twice: the second frame is drawn over what the first left in the window.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(ClearDrawTarget(), 0);
        ASSERT_EQ(DrawImage(0, 0, image, 0), 0);
        ASSERT_EQ(PresentFrame(), 0);
    }
    ASSERT_EQ(window_.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    const int left = (c.width - 640 * c.multiple) / 2;
    const int top = (c.height - 480 * c.multiple) / 2;
    int wrong = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const int px = x - left, py = y - top;
            const bool inside = px >= 0 && py >= 0 && px < 640 * c.multiple && py < 480 * c.multiple;
            const std::uint32_t want = inside ? PatternAt(px / c.multiple, py / c.multiple) : 0xff000000u;
            const std::uint8_t* got = &window_[(static_cast<std::size_t>(y) * c.width + x) * 4];
            const std::uint32_t rgb = 0xff000000u | static_cast<std::uint32_t>(got[0]) << 16 |
                                      static_cast<std::uint32_t>(got[1]) << 8 | got[2];
            if (rgb != want && wrong++ == 0) {
                first_x = x;
                first_y = y;
            }
        }
    EXPECT_EQ(wrong, 0) << "first at (" << first_x << ", " << first_y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowPicture,
    ::testing::Values(WindowCase{"Twice", 1280, 960, 2},
                      WindowCase{"TwiceWithBarsOfOddWidth", 1282, 965, 2},
                      WindowCase{"ThreeTimes", 1920, 1440, 3},
                      WindowCase{"ThreeTimesWithBars", 1931, 1450, 3},
                      WindowCase{"Once", 700, 500, 1}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
