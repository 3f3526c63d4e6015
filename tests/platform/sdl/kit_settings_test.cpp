// The kit's pure desktop arithmetic: where the picture lies in a window of any size, the size a
// window opens at, and the pad map with its stick dead zone.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/sdl_kit_internal.h"

namespace {

using sdl_kit::DefaultSettings;
using sdl_kit::ScaleMode;
using sdl_kit::Settings;

TEST(PictureRect, WholeMultiplesCentredOrFitKeepingFourToThree) {
    struct Case {
        int w, h;
        ScaleMode mode;
        SDL_Rect want;
    };
    const Case cases[] = {
        {640, 480, ScaleMode::Whole, {0, 0, 640, 480}},
        {1280, 960, ScaleMode::Whole, {0, 0, 1280, 960}},
        {1279, 960, ScaleMode::Whole, {319, 240, 640, 480}},  // 2x is one pixel too wide
        {1920, 1080, ScaleMode::Whole, {320, 60, 1280, 960}},
        {3840, 2160, ScaleMode::Whole, {640, 120, 2560, 1920}},  // 4x on 4K
        {1920, 1080, ScaleMode::Fit, {240, 0, 1440, 1080}},      // bars left and right
        {640, 900, ScaleMode::Fit, {0, 210, 640, 480}},          // bars above and below
        {800, 600, ScaleMode::Fit, {0, 0, 800, 600}},
        {320, 240, ScaleMode::Whole, {0, 0, 320, 240}},  // 1x does not fit: fit instead
        {400, 200, ScaleMode::Whole, {67, 0, 266, 200}},
        {0, 480, ScaleMode::Whole, {0, 0, 0, 0}},  // minimised
        {640, -1, ScaleMode::Fit, {0, 0, 0, 0}},
        // Auto: whole while a multiple fills 85 % of the height or more, else fit.
        {1366, 768, ScaleMode::Auto, {171, 0, 1024, 768}},   // 1x would fill 62 %
        {1920, 1080, ScaleMode::Auto, {320, 60, 1280, 960}},  // 2x fills 89 %
        {1280, 1024, ScaleMode::Auto, {0, 32, 1280, 960}},    // 94 %
        {1280, 1129, ScaleMode::Auto, {0, 84, 1280, 960}},    // 85.03 %: still whole
        {1280, 1130, ScaleMode::Auto, {0, 85, 1280, 960}},    // 84.96 %: fit, 1280 wide too
        {800, 600, ScaleMode::Auto, {0, 0, 800, 600}},        // 80 %
        {640, 480, ScaleMode::Auto, {0, 0, 640, 480}},
        {320, 240, ScaleMode::Auto, {0, 0, 320, 240}},
    };
    const char* mode_names[] = {"auto", "whole", "fit"};
    for (const Case& c : cases) {
        const SDL_Rect r = sdl_kit::PictureRect(c.w, c.h, c.mode);
        EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
            << c.w << "x" << c.h << " " << mode_names[static_cast<int>(c.mode)] << ": got " << r.x
            << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(StartMultiple, LargestWholeMultipleWithinNinetyPercentOfTheHeight) {
    struct Case {
        int w, h, want;
    };
    const Case cases[] = {
        {1024, 768, 1},   // 960 > 691
        {1920, 1080, 2},  // 960 <= 972
        {1920, 1060, 1},  // 960 > 954: a usable area short of a taskbar
        {2560, 1440, 2},  // 1440 > 1296
        {3840, 2160, 4},  // 1920 <= 1944
        {1000, 4000, 1},  // a tall screen: the width decides
        {320, 200, 1},    // never below 1
        {0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl_kit::StartMultiple(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(PadMap, StickDeadZoneIsThirtyPercentEachWay) {
    struct Case {
        int axis, want;
    };
    const Case cases[] = {{0, 0},      {9830, 0},  {9831, 1},  {-9830, 0}, {-9831, -1},
                          {32767, 1},  {-32768, -1}, {5000, 0}, {-16000, -1}};
    for (const Case& c : cases) EXPECT_EQ(sdl_kit::StickDirection(c.axis), c.want) << c.axis;
}

TEST(PadMap, ButtonsAndStickBecomeTheKeysOfTheMap) {
    Settings s = DefaultSettings();
    std::uint8_t keys[256] = {};
    sim_hooks::PadInput pad{};
    pad.buttons[sdl_kit::PadA] = true;
    pad.buttons[sdl_kit::PadBack] = true;  // stands for nothing
    pad.lx = -20000;
    pad.ly = 20000;
    sdl_kit::MergePad(pad, s, keys);
    int held = 0;
    for (int k = 0; k < 256; ++k) held += keys[k];
    EXPECT_EQ(held, 3);
    EXPECT_EQ(keys[44], 1);   // fire
    EXPECT_EQ(keys[203], 1);  // left
    EXPECT_EQ(keys[208], 1);  // down

    // Remapped: a sets off a bomb and fire is on y.
    s.pad[sdl_kit::PadA] = sdl_kit::GameKeyBomb;
    s.pad[sdl_kit::PadY] = sdl_kit::GameKeyFire;
    std::uint8_t remapped[256] = {};
    pad = sim_hooks::PadInput{};
    pad.buttons[sdl_kit::PadA] = true;
    sdl_kit::MergePad(pad, s, remapped);
    EXPECT_EQ(remapped[46], 1);
    EXPECT_EQ(remapped[44], 0);
}

}  // namespace
