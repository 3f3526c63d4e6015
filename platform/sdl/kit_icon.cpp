// The window's own icon: the game's ship, built into the program so that every window shows it,
// wherever the game was started from.
#include <SDL_image.h>

#include <cstdio>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {

namespace {

// The 64-pixel desktop icon's PNG file bytes, made by the art generator at build time.
constexpr unsigned char kIconPng[] = {
#include "icons/window_icon.inc"
};

}  // namespace

void SetGameIcon() {
    const KitState& k = Kit();
    if (k.sim.headless || !k.window) return;  // a window nobody sees
    SDL_RWops* bytes = SDL_RWFromConstMem(kIconPng, static_cast<int>(sizeof kIconPng));
    SDL_Surface* icon = IMG_Load_RW(bytes, 1);
    if (!icon) {
        std::fprintf(stderr, "blazewick: the window icon built into the program cannot be decoded (%s); "
                             "the window keeps the desktop's own\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(k.window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace sdl_kit
