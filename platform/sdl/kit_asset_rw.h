// What the kit's loaders learn about an asset's SDL_RWops beyond reading it.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl_kit {

// The archive or loose file behind an asset's SDL_RWops, for the report when the loader
// cannot decode it (taken before the loader closes it); "" for any other SDL_RWops.
std::string AssetRWSource(SDL_RWops* rw);

}  // namespace sdl_kit
