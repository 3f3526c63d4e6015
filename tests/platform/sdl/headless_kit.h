// A fixture that starts the real SDL kit headless for one test, captures every presented
// frame, and writes small test pictures and sounds into its own temporary folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"
#include "platform/sdl/sim_hooks.h"

struct Rgb {
    int r, g, b;
};

// Compares each channel on its own, limit included: with a tolerance of 3, red 10 matches 13 but
// not 14, however close the other two are.
inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Lets a failed GoogleTest comparison print the colour instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A mono 16-bit WAV of a quiet tone, which SDL_mixer plays as an effect or as music.
inline std::string WriteWav(const std::string& path, int milliseconds) {
    constexpr int kRate = 22050;
    // Multiplies before dividing, so 100 ms gives 2205 samples. The product must fit an int, which
    // holds up to 97391 ms.
    const int samples = kRate * milliseconds / 1000;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 of header plus the data, so 4446 for 100
    // ms.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A step of 0.05 radians at 22050 samples a second is about 175 Hz, and the peak of 3000 is
    // under a tenth of full scale.
    for (int i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.05))));
    return path;
}

class HeadlessKit : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests running side by side out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("blazewick_kit_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        sim_hooks::SimOptions options;
        options.headless = true;
        options.no_wait = true;
        options.fixed_seed = true;
        options.seed = 7;
        options.capture = [](int) { return true; };
        // Runs during PresentFrame and copies the picture, sounds and music into the fixture, so a
        // test can look at them after Present returns.
        options.frame_hook = [this](int frame) {
            last_frame_number_ = frame;
            const std::uint8_t* pixels = sim_hooks::CapturedFrame();
            // Null pixels give an empty range, which the size check in Present then reports.
            frame_.assign(pixels, pixels ? pixels + 640 * 480 * 4 : pixels);
            played_ = sim_hooks::SoundsPlayedThisFrame();
            const char* music = sim_hooks::MusicPlaying();
            music_ = music ? music : "";
        };
        // Looks at keys_ on every call, so a test can set or change it after the kit has started.
        options.key_source = [this](int frame, std::uint8_t keys[256]) {
            if (keys_) keys_(frame, keys);
        };
        // Comes after the defaults, so an override wins, and before InitPlatform. An override that
        // replaces frame_hook also cuts off what Present checks.
        Configure(options);
        sim_hooks::SetSimOptions(options);
        SetWindowCaption("Blazewick!");
        SetLogFileEnabled(0);
        ASSERT_EQ(InitPlatform(), 0);
        ASSERT_EQ(SetDrawTarget(kBackBuffer), 0);
    }

    void TearDown() override {
        ShutdownPlatform();
        // The option callbacks hold this fixture's pointer, so they are dropped before it is
        // destroyed.
        sim_hooks::ClearSimOptions();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Lets a test change the options before the kit starts.
    virtual void Configure(sim_hooks::SimOptions&) {}

    // Presents the back buffer and keeps its picture.
    void Present() {
        // Emptied first, so a full frame afterwards can only come from this call and not an
        // earlier one.
        frame_.clear();
        ASSERT_EQ(PresentFrame(), 0);
        ASSERT_EQ(frame_.size(), 640u * 480u * 4u);
    }

    // Rows of 640 pixels, four bytes each with the last one skipped: (2, 1) starts at byte 2568.
    // Needs a frame from Present, x below 640 and y below 480.
    Rgb Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 4;
        return Rgb{frame_[i], frame_[i + 1], frame_[i + 2]};
    }

    // A PNG of w x h whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
    std::string WritePng(const std::string& name, int w, int h,
                         const std::function<std::uint32_t(int, int)>& colour) {
        // This format packs a pixel as 0xAARRGGBB in one 32-bit value, so colour's result is
        // stored unchanged. Rows are stepped by pitch, which may exceed the width.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = colour(x, y);
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    std::string PathIn(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
    std::vector<std::uint8_t> frame_;
    int last_frame_number_ = 0;
    std::vector<int> played_;
    std::string music_;
    std::function<void(int, std::uint8_t*)> keys_;
};
