// The back buffer's pixels worked on by the kit itself, where SDL's software renderer spends
// many instructions a pixel on a job a plain loop does in a few: blended fills. Each routine
// gives exactly the bytes SDL 2's own gives.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/kit.h"

namespace sdl_kit {

// A streaming texture the size of the back buffer: a part of the buffer is read into it,
// worked on and copied back. Part of the image state.
struct BufferScratch {
    SDL_Texture* texture;  // nullptr until the first use
};

// SDL's blended fill of one colour at `alpha` over `count` ARGB8888 pixels: each channel c
// becomes c * (255 - alpha) / 255 + colour * alpha / 255, the alpha byte likewise with 255 for
// the colour, each quotient rounded down.
void BlendFillRow(std::uint32_t* row, int count, Color color, int alpha);

// Fills `area` of the back buffer with `color` blended at `alpha` (1..254) on SDL's software
// renderer; false, with nothing drawn, where it cannot (another renderer, another target).
bool FillBlendedOnBuffer(const SDL_Rect& area, Color color, int alpha);

void ForgetBufferScratch();

}  // namespace sdl_kit
