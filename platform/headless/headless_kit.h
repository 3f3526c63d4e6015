// The headless kit's record: a kit for runs that show nothing and play nothing. Drawing checks
// its arguments as the SDL kit does without rendering, and rasterises nothing; sound keeps only
// what the simulator's dump reads (the handles played this frame, the music playing). What the
// rules read (the generator, the key snapshot) is the kits' shared code (platform/core). It
// answers the simulator's hooks (platform/sdl/sim_hooks.h, which holds no SDL) so the same
// simulator runs on it; pads, focus, the overlay and pictures are the SDL kit's alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sim_hooks.h"

namespace headless_kit {

constexpr int kMaxImages = 4096;  // image handles 1..kMaxImages, as the SDL kit's
constexpr int kMaxSounds = 512;   // sound handles 1..kMaxSounds, as the SDL kit's

struct ImageSlot {
    bool used;
    int width;   // pixels
    int height;
};

struct KitState {
    bool initialised;
    bool quit_requested;
    int presented_frames;
    int key_frame;                      // the frame whose scripted keys are kept
    std::uint8_t scripted_keys[256];
    std::uint8_t latched[256];          // no taps come without a keyboard; the snapshot reads them
    std::uint8_t released[256];         // no pause releases keys; the snapshot reads them
    int blend_mode;
    int text_size;
    ImageSlot images[kMaxImages];       // handle h is images[h - 1]
    bool sounds[kMaxSounds];            // handle h is sounds[h - 1]
    std::vector<int> played;            // sound handles played this frame
    std::string music_path;             // "" when none plays
    sim_hooks::SimOptions sim;
};

KitState& Kit();

// Whether loads look for their files: on (the default), a picture, effect or track loads only
// where the SDL kit's would, so handles number the same; off, every load with a path answers
// with a handle and no file is opened (the board's verifier, whose rules never read them).
void SetLooksAtAssets(bool looks);

// The size of the PNG picture at the front of `bytes` (its header chunk); false when the bytes
// are no PNG's.
bool PngSize(const unsigned char* bytes, std::size_t count, int& width, int& height);

}  // namespace headless_kit
