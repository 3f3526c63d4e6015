// The tinted copy: a large opaque picture written once under the current tint, and then copied
// plainly for as long as the tint holds.
#include <cstddef>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kTintedCopyMinPixels = 256 * 256;  // smaller pictures are drawn tinted directly

bool SameTint(const int a[3], const int b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Writes `picture` (ARGB8888) times `tint` into `texture`, a streaming texture of its size: each
// channel times the tint over 255 rounded down, as SDL's own blitters modulate. With a table per
// channel a 640 x 480 copy costs a small part of the renderer's tinted draw into a target
// (bench/README.md), so the frame where the tint changes, a run's first among them, does not stall on it.
bool WriteTinted(SDL_Texture* texture, const SDL_Surface& picture, const int tint[3]) {
    Uint32 times_tint[3][256];  // each channel's values, already in their place in a pixel
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;  // red, green, blue
        for (Uint32 v = 0; v < 256; ++v) times_tint[c][v] = (v * static_cast<Uint32>(tint[c]) / 255u) << shift;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < picture.h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * picture.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < picture.w; ++x) {
            const Uint32 p = from[x];
            to[x] = (p & 0xFF000000u) | times_tint[0][(p >> 16) & 0xFFu] | times_tint[1][(p >> 8) & 0xFFu] |
                    times_tint[2][p & 0xFFu];
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace

bool TintedCopyHolds(int width, int height) {
    TintedCopy& tinted = Kit().images.tinted;
    if (tinted.texture && tinted.width == width && tinted.height == height) return true;
    ForgetTintedCopy();
    tinted.texture =
        SDL_CreateTexture(Kit().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!tinted.texture) return false;
    tinted.width = width;
    tinted.height = height;
    SDL_SetTextureBlendMode(tinted.texture, SDL_BLENDMODE_NONE);
    return true;
}

SDL_Texture* TintedPicture(int handle, const ImageEntry& image) {
    KitState& k = Kit();
    TintedCopy& tinted = k.images.tinted;
    if (image.width * image.height < kTintedCopyMinPixels) return nullptr;
    if (tinted.handle == handle && SameTint(tinted.tint, k.tint)) return tinted.texture;
    const SDL_Surface* picture = image.kept_pixels;  // whole, not a cell of it
    if (!picture || picture->format->format != SDL_PIXELFORMAT_ARGB8888 || picture->w != image.width ||
        picture->h != image.height)
        return nullptr;
    if (!TintedCopyHolds(image.width, image.height)) return nullptr;
    tinted.handle = 0;
    if (!WriteTinted(tinted.texture, *picture, k.tint)) return nullptr;
    tinted.handle = handle;
    for (int i = 0; i < 3; ++i) tinted.tint[i] = k.tint[i];
    return tinted.texture;
}

void ForgetTintedPicture(int handle) {
    TintedCopy& tinted = Kit().images.tinted;
    if (tinted.handle == handle) tinted.handle = 0;
}

void ForgetTintedCopy() {
    TintedCopy& tinted = Kit().images.tinted;
    if (tinted.texture) SDL_DestroyTexture(tinted.texture);
    tinted = TintedCopy{};
}

}  // namespace sdl_kit
