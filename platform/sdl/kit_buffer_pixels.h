// The back buffer's pixels worked on by the kit itself, where SDL's software renderer spends
// many instructions a pixel on a job a plain loop does in a few: blended fills and blended
// pictures. Each routine gives exactly the bytes SDL 2's own gives.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kit.h"

namespace sdl_kit {

// A streaming texture the size of the back buffer: a part of the buffer is read into it,
// worked on and copied back. Part of the image state.
struct BufferScratch {
    SDL_Texture* texture;  // nullptr until the first use
};

// Whether the kit may work on the back buffer's pixels itself: SDL's software renderer,
// drawing to the back buffer unclipped.
bool OnBuffer();

// A part of the back buffer read into the scratch: its rows, `pitch` bytes apart.
struct BufferRows {
    std::uint8_t* first;
    int pitch;
    std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(first + static_cast<std::ptrdiff_t>(y) * pitch); }
};
// `part` (which lies on the buffer) into the scratch; false, with nothing held, when it cannot be.
bool ReadBufferPart(const SDL_Rect& part, BufferRows& rows);
// The rows held back into the buffer, copied plainly: the same format, no blending.
bool WriteBufferPart(const SDL_Rect& part);

// Reads `part` of the back buffer, lets `work` change each row (its pixels and its y from the
// part's top), and writes it back.
template <typename Work>
bool WorkOnBuffer(const SDL_Rect& part, Work work) {
    BufferRows rows{};
    if (!ReadBufferPart(part, rows)) return false;
    for (int y = 0; y < part.h; ++y) work(rows.Row(y), y);
    return WriteBufferPart(part);
}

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

// SDL's blend of `count` ARGB8888 pixels `from` over `to` under a tint (r, g, b, each 0..255,
// not all 255) at `alpha` (its general generated blitter): each colour c of `from` becomes
// c * tint / 255 and its alpha a = alpha byte * alpha / 255, then each channel to = c * a / 255
// + to * (255 - a) / 255, the alpha byte a + to * (255 - a) / 255, each quotient rounded down.
void BlendTintedRow(const std::uint32_t* from, std::uint32_t* to, int count, const int tint[3], int alpha);

// Blends `part` of `picture` (ARGB8888) onto the back buffer under a tint, as BlendOntoBuffer
// does untinted; false, with nothing drawn, where it cannot.
bool BlendTintedOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, int x, int y, const int tint[3], int alpha);

// Whether SDL blends pictures by their own alpha as BlendPixelAlphaRow does on this machine.
bool SdlBlendsAsPixelAlphaRow();

// Blends `part` of `picture` (ARGB8888) onto the back buffer with its top-left corner at
// (x, y), as SDL's software renderer blends an unscaled, untinted draw: by BlendModulatedRow at
// `alpha` 0..254, by BlendPixelAlphaRow at 255. False, with nothing drawn, where it cannot.
bool BlendOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, int x, int y, int alpha);

// Whether SDL stretches smoothly on this machine with the arithmetic StretchBlendOntoBuffer
// follows (its SSE2 routine).
bool SdlStretchesAsInterpolate();

// `part` of `picture` (ARGB8888) stretched smoothly over `drawn` on the back buffer and blended
// at `alpha` 0..254, the same bytes as SDL's SDL_SoftStretchLinear of it into a surface of
// drawn's size followed by BlendOntoBuffer of that (kit_stretch_blend.cpp), but only the pixels
// that land are worked out. False, with nothing drawn, where it cannot.
bool StretchBlendOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, const SDL_Rect& drawn, int alpha);

// Fills `area` of the back buffer with `color` blended at `alpha` (1..254) on SDL's software
// renderer; false, with nothing drawn, where it cannot (another renderer, another target).
bool FillBlendedOnBuffer(const SDL_Rect& area, Color color, int alpha);

void ForgetBufferScratch();

// A large picture blended by its own alpha, kept worked out ahead for BlendPixelAlphaRow's
// arithmetic (kit_kept_blend.cpp): of each pixel of its visible box the source's part of the
// result, (from * a >> 8) for each channel (the pixel itself where it is opaque, 0 where it is
// clear), and what the target is multiplied by, 255 - a (0 where opaque, 256 where clear, so that
// the target stays). Each frame then costs one multiply a channel. Made at the picture's first
// such draw and kept until its handle is freed; one picture at a time (the title's logo), and a
// second one drawn beside it is left to BlendOntoBuffer.
struct KeptBlend {
    int handle;                        // 0: none
    SDL_Rect box;                      // the visible box, from the picture's top-left corner
    std::vector<std::uint32_t> part;   // box.w x box.h, row by row
    std::vector<std::uint16_t> keep;   // the same
    std::vector<int> first, end;       // of each row, the columns that are not clear
    int drawn_frame;                   // the frames presented before its latest draw
};

// Draws the handle's picture with its top-left corner at (x, y) as SDL blends it by its own
// alpha alone; false, with nothing drawn, where it cannot.
bool BlendKeptPicture(int handle, const SDL_Surface& pixels, const SDL_Rect& source, const SDL_Rect& visible, int x,
                      int y);
// The blend of each pixel of a row from its kept parts: to = part + (to * keep >> 8).
void BlendKeptRow(const std::uint32_t* part, const std::uint16_t* keep, std::uint32_t* to, int count);
void ForgetKeptBlend(int handle);
void ForgetKeptBlends();

}  // namespace sdl_kit
