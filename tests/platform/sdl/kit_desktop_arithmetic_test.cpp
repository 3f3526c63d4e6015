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

TEST(StartSize, AsLargeAsFitsByThePicturesOwnRule) {
    struct Case {
        int w, h;
        ScaleMode mode;
        int want_w, want_h;
    };
    const Case cases[] = {
        {1366, 768, ScaleMode::Auto, 920, 690},     // 1x fills 62 %: fit to 691 rows, 4:3
        {1920, 1080, ScaleMode::Auto, 1280, 960},   // 2x fills 89 %
        {3840, 2160, ScaleMode::Auto, 2560, 1920},  // 4x fills 89 %
        {1600, 1200, ScaleMode::Auto, 1440, 1080},  // 2x fills only 80 %
        {2560, 1440, ScaleMode::Auto, 1728, 1296},  // 2x fills 67 %
        {1920, 1060, ScaleMode::Auto, 1272, 954},   // a taskbar: 2x is past 90 %
        {640, 1200, ScaleMode::Auto, 640, 480},     // a tall screen: the width decides
        {1024, 768, ScaleMode::Whole, 640, 480},    // whole multiples only
        {1600, 1200, ScaleMode::Whole, 1280, 960},
        {1920, 1080, ScaleMode::Fit, 1296, 972},    // always as large as fits
        {320, 200, ScaleMode::Auto, 640, 480},      // never below 1x
        {0, 0, ScaleMode::Fit, 640, 480},
    };
    for (const Case& c : cases) {
        const SDL_Point size = sdl_kit::StartSize(c.w, c.h, c.mode);
        EXPECT_TRUE(size.x == c.want_w && size.y == c.want_h)
            << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode) << ": got " << size.x << "x" << size.y;
    }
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
