// Captured frames as PNG files, through SDL_image.
#include "tools/sim/sim_picture.h"

#include <SDL.h>
#include <SDL_image.h>

// Wraps the caller's pixels in an SDL surface without copying them, rows width * 4 bytes apart,
// and saves that as a PNG; freeing the surface leaves the pixels alone.
bool SavePicture(const std::uint8_t* pixels, int width, int height, const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    return saved;
}
