// The image table: pictures loaded from PNG (whole or cut into cells), each cell its own
// handle, and the operations that draw them. Emptied by DeleteAllImages and at shutdown.
#include <cmath>
#include <numbers>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Picture sizes beyond this are not ours; a cell grid larger than this is a bad call.
constexpr int kMaxPictureSide = 16384;  // pixels

// A free handle (1-based index into the table), or -1 when the table is full.
int FreeImageHandle() {
    for (int i = 0; i < kMaxImages; ++i)
        if (!Kit().images[i].texture) return i + 1;
    return -1;
}

int AddImage(SDL_Surface* surface) {
    const int handle = FreeImageHandle();
    if (handle < 0) return -1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Kit().renderer, surface);
    if (!texture) return -1;
    Kit().images[handle - 1] = ImageEntry{texture, surface->w, surface->h};
    return handle;
}

const ImageEntry* Lookup(int handle) {
    if (handle < 1 || handle > kMaxImages) return nullptr;
    const ImageEntry& entry = Kit().images[handle - 1];
    return entry.texture ? &entry : nullptr;
}

void FreeImage(int handle) {
    ImageEntry& entry = Kit().images[handle - 1];
    SDL_DestroyTexture(entry.texture);
    entry = ImageEntry{};
}

SDL_RendererFlip FlipOf(int flip) { return flip != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE; }

}  // namespace

void ApplyPictureState(SDL_Texture* texture, int transparent) {
    const KitState& k = Kit();
    const int alpha = k.blend_mode == 1 ? k.blend_alpha : 255;
    // Opaque pictures ignore their own alpha, unless the blend mode asks for a see-through draw.
    const bool blend = transparent != 0 || alpha < 255;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(k.tint[0]), static_cast<Uint8>(k.tint[1]),
                           static_cast<Uint8>(k.tint[2]));
}

void ShutdownImages() {
    for (int h = 1; h <= kMaxImages; ++h)
        if (Kit().images[h - 1].texture) FreeImage(h);
}

}  // namespace sdl_kit

using namespace sdl_kit;

int LoadImageFile(const char* path, int) {
    if (!Kit().initialised || !path) return -1;
    bool owned = false;
    SDL_Surface* surface = DecodedPicture(path, owned);
    if (!surface) return -1;
    const int handle = AddImage(surface);
    if (owned) SDL_FreeSurface(surface);
    return handle;
}

int LoadImageGrid(const char* path, int count, int across, int down, int cell_w, int cell_h,
                  int* handles, int) {
    if (!Kit().initialised || !handles || count <= 0 || across <= 0 || down <= 0 ||
        cell_w <= 0 || cell_h <= 0 || across > kMaxPictureSide || down > kMaxPictureSide ||
        cell_w > kMaxPictureSide || cell_h > kMaxPictureSide ||
        static_cast<long long>(across) * down < count || count > kMaxImages)
        return -1;
    bool owned = false;
    SDL_Surface* sheet = path ? DecodedPicture(path, owned) : nullptr;
    if (!sheet) return -1;
    // Cells are copied as they are, alpha included; the kept sheet gets its mode back below.
    SDL_BlendMode kept_mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(sheet, &kept_mode);
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    int made = 0;
    for (; made < count; ++made) {
        SDL_Rect source{(made % across) * cell_w, (made / across) * cell_h, cell_w, cell_h};
        if (source.x + cell_w > sheet->w || source.y + cell_h > sheet->h) break;
        SDL_Surface* cell =
            SDL_CreateRGBSurfaceWithFormat(0, cell_w, cell_h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!cell) break;
        SDL_BlitSurface(sheet, &source, cell, nullptr);
        handles[made] = AddImage(cell);
        SDL_FreeSurface(cell);
        if (handles[made] < 0) break;
    }
    SDL_SetSurfaceBlendMode(sheet, kept_mode);
    if (owned) SDL_FreeSurface(sheet);
    if (made == count) return 0;
    // All or nothing: a sheet too small for its cells loads none of them.
    for (int i = 0; i < made; ++i) {
        FreeImage(handles[i]);
        handles[i] = -1;
    }
    for (int i = made; i < count; ++i) handles[i] = -1;
    return -1;
}

int DeleteImage(int handle, int) {
    if (!Lookup(handle)) return -1;
    FreeImage(handle);
    return 0;
}

int DeleteAllImages(int) {
    ShutdownImages();
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    const ImageEntry* image = Lookup(handle);
    if (!image) return -1;
    if (Kit().sim.no_render) return 0;
    ApplyPictureState(image->texture, transparent);
    const SDL_Rect target{x, y, image->width, image->height};
    return SDL_RenderCopy(Kit().renderer, image->texture, nullptr, &target) == 0 ? 0 : -1;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int flip) {
    const ImageEntry* image = Lookup(handle);
    if (!image || !std::isfinite(scale) || !std::isfinite(angle)) return -1;
    if (Kit().sim.no_render || scale <= 0.0) return 0;
    ApplyPictureState(image->texture, transparent);
    // Drawn larger or smaller than itself a picture is filtered; at its own size it stays exact.
    SDL_SetTextureScaleMode(image->texture, scale == 1.0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto w = static_cast<float>(image->width * scale);
    const auto h = static_cast<float>(image->height * scale);
    const SDL_FRect target{static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, w, h};
    // SDL turns clockwise for positive degrees, as y grows downwards.
    const double degrees = angle * 180.0 / std::numbers::pi;
    return SDL_RenderCopyExF(Kit().renderer, image->texture, nullptr, &target, degrees, nullptr,
                             FlipOf(flip)) == 0
               ? 0
               : -1;
}

int DrawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int handle, int transparent,
                    int flip) {
    const ImageEntry* image = Lookup(handle);
    if (!image) return -1;
    if (w <= 0 || h <= 0 || Kit().sim.no_render) return 0;
    // Only the part of the source that lies on the picture is drawn, where it would have been.
    SDL_Rect source{sx, sy, w, h};
    const SDL_Rect bounds{0, 0, image->width, image->height};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&source, &bounds, &visible)) return 0;
    SDL_Rect target{dx + (visible.x - sx), dy + (visible.y - sy), visible.w, visible.h};
    if (flip != 0) target.x = dx + (sx + w - (visible.x + visible.w));
    ApplyPictureState(image->texture, transparent);
    return SDL_RenderCopyEx(Kit().renderer, image->texture, &visible, &target, 0.0, nullptr,
                            FlipOf(flip)) == 0
               ? 0
               : -1;
}
