// The back buffer's pixels worked on by the kit itself, where SDL's software renderer spends
// many instructions a pixel on a job a plain loop does in a few: blended fills and blended
// pictures. Each routine gives exactly the bytes SDL 2's own gives.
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

// SDL's blend of `count` ARGB8888 pixels `from` over `to` with their alpha times `alpha` / 255
// (its general blitter, below full opacity): the alpha a = from's alpha * alpha / 255, then
// each channel to = from * a / 255 + to * (255 - a) / 255, the alpha byte a + to * (255 - a)
// / 255, each quotient rounded down.
void BlendModulatedRow(const std::uint32_t* from, std::uint32_t* to, int count, int alpha);

// SDL's blend of `count` ARGB8888 pixels `from` over `to` by their own alpha a alone, as its
// x86 blitter does it: a pixel of alpha 0 leaves `to`, one of 255 replaces it, and between,
// each channel is (from * a >> 8) + (to * (255 - a) >> 8), the alpha byte (255 * a >> 8) +
// (to * (255 - a) >> 8).
void BlendPixelAlphaRow(const std::uint32_t* from, std::uint32_t* to, int count);

// Whether SDL blends pictures by their own alpha as BlendPixelAlphaRow does on this machine.
bool SdlBlendsAsPixelAlphaRow();

// Blends `part` of `picture` (ARGB8888) onto the back buffer with its top-left corner at
// (x, y), as SDL's software renderer blends an unscaled, untinted draw: by BlendModulatedRow at
// `alpha` 0..254, by BlendPixelAlphaRow at 255. False, with nothing drawn, where it cannot.
bool BlendOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, int x, int y, int alpha);

// Fills `area` of the back buffer with `color` blended at `alpha` (1..254) on SDL's software
// renderer; false, with nothing drawn, where it cannot (another renderer, another target).
bool FillBlendedOnBuffer(const SDL_Rect& area, Color color, int alpha);

void ForgetBufferScratch();

}  // namespace sdl_kit
