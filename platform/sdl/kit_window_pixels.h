// The window's own pixels under SDL's software renderer, written straight by the kit where a
// frame would otherwise pay SDL's general blending routines for the same result.
#pragma once

#include <SDL.h>

namespace sdl_kit {

// The window's pixels when SDL's software renderer draws the window (the render target) and
// they are 32-bit, with SDL's queued drawing done first; nullptr otherwise. alpha_kept tells
// whether the fourth byte is alpha, which SDL blends too, or unused, which SDL writes as 0.
SDL_Surface* SoftwareWindowPixels(bool& alpha_kept);
// `rect` of the window filled with (r, g, b) at opacity a, 0..255, exactly as SDL's blended fill
// does it (each channel: dst x (255 - a) / 255 + the colour's x a / 255, truncated); false, with
// nothing drawn, when the window's pixels are not SoftwareWindowPixels'.
bool BlendFillWindow(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace sdl_kit
