// The image table: pictures loaded from PNG (whole or cut into cells), each cell its own
// handle drawing from the decoded picture's kept texture or from a texture of its own. The
// table is emptied by DeleteAllImages and at shutdown.
#include <cstddef>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Picture sizes beyond this are not ours; a cell grid larger than this is a bad call.
constexpr int kMaxPictureSide = 16384;  // pixels

// A free handle (1-based index into the table), or -1 when the table is full.
int FreeImageHandle() {
    for (int i = 0; i < kMaxImages; ++i)
        if (!Kit().images.table[i].texture) return i + 1;
    return -1;
}

SDL_Rect Whole(const SDL_Surface* surface) { return SDL_Rect{0, 0, surface->w, surface->h}; }

// A picture with a texture of its own, made from `surface` (which the caller may then free).
// `kept`: the surface stays until shutdown, and tinted copies may be written from it.
int AddImage(SDL_Surface* surface, bool kept) {
    const int handle = FreeImageHandle();
    if (handle < 0) return -1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Kit().renderer, surface);
    if (!texture) return -1;
    const SDL_Rect whole = Whole(surface);
    Kit().images.table[handle - 1] = ImageEntry{texture, true, whole, surface->w, surface->h,
                                                VisibleBox(surface, whole), true, kept ? surface : nullptr};
    return handle;
}

// A handle to `part` of a kept picture's texture.
int AddPart(const PictureTexture& picture, const SDL_Rect& part) {
    const int handle = FreeImageHandle();
    if (handle < 0) return -1;
    const bool whole = part.x == 0 && part.y == 0 && part.w == picture.pixels->w && part.h == picture.pixels->h;
    Kit().images.table[handle - 1] = ImageEntry{picture.texture, false, part, part.w, part.h,
                                                whole ? picture.visible : SDL_Rect{}, whole, picture.pixels};
    return handle;
}

void FreeImage(int handle) {
    ImageEntry& entry = Kit().images.table[handle - 1];
    if (entry.owns_texture) SDL_DestroyTexture(entry.texture);
    entry = ImageEntry{};
    ForgetTintedPicture(handle);
    ForgetKeptBlend(handle);
}

void FreeAllImages() {
    for (int h = 1; h <= kMaxImages; ++h)
        if (Kit().images.table[h - 1].texture) FreeImage(h);
}

}  // namespace

SDL_Rect VisibleBox(const SDL_Surface* surface, const SDL_Rect& area) {
    const Uint32 alpha_mask = surface->format->Amask;
    if (alpha_mask == 0 || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface))
        return SDL_Rect{0, 0, area.w, area.h};
    int left = area.w, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < area.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(area.y + y) * surface->pitch) +
                          area.x;
        int first = 0;
        while (first < area.w && (row[first] & alpha_mask) == 0) ++first;
        if (first == area.w) continue;
        int last = area.w - 1;
        while ((row[last] & alpha_mask) == 0) --last;
        if (top < 0) top = y;
        bottom = y;
        if (first < left) left = first;
        if (last > right) right = last;
    }
    if (top < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

const SDL_Rect& VisibleOf(ImageEntry& image) {
    if (!image.visible_known) {
        image.visible = VisibleBox(image.kept_pixels, image.source);
        image.visible_known = true;
    }
    return image.visible;
}

ImageEntry* LookupImage(int handle) {
    if (handle < 1 || handle > kMaxImages) return nullptr;
    ImageEntry& entry = Kit().images.table[handle - 1];
    return entry.texture ? &entry : nullptr;
}

void OpenImages() {
    if (!Kit().sim.no_render) TintedCopyHolds(kScreenWidth, kScreenHeight);
}

void ShutdownImages() {
    FreeAllImages();
    ForgetPictureTextures();
    ForgetTintedCopy();
    ForgetTurnScratch();
    ForgetBufferScratch();
    ForgetKeptBlends();
}

namespace {

// Whether the game has any pictures at all is judged from these.
void CountPicture(bool loaded) {
    if (loaded) ++Kit().pictures_loaded;
    else ++Kit().pictures_failed;
}

}  // namespace

}  // namespace sdl_kit

using namespace sdl_kit;

int LoadImageFile(const char* path, int) {
    if (!Kit().initialised || !path) return -1;
    bool owned = false;
    SDL_Surface* surface = DecodedPicture(path, owned);
    CountPicture(surface != nullptr);
    if (!surface) return -1;
    const PictureTexture* kept = owned ? nullptr : TextureOfPicture(surface);
    const int handle = kept ? AddPart(*kept, Whole(surface)) : AddImage(surface, !owned);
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
    CountPicture(sheet != nullptr);
    if (!sheet) return -1;
    // On SDL's software renderer a cell is drawn from its place in the sheet's kept texture: a
    // smoothed draw there reads only inside its source rectangle. A GPU's smoothing would blend
    // in the neighbouring cells' edge pixels, so there, and for a sheet not kept, each cell gets
    // a texture of its own.
    const PictureTexture* kept = !owned && Kit().software_renderer ? TextureOfPicture(sheet) : nullptr;
    // Cells are copied as they are, alpha included; the kept sheet gets its mode back below.
    SDL_BlendMode kept_mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(sheet, &kept_mode);
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    int made = 0;
    for (; made < count; ++made) {
        SDL_Rect source{(made % across) * cell_w, (made / across) * cell_h, cell_w, cell_h};
        if (source.x + cell_w > sheet->w || source.y + cell_h > sheet->h) break;
        if (kept) {
            handles[made] = AddPart(*kept, source);
            if (handles[made] < 0) break;
            continue;
        }
        SDL_Surface* cell =
            SDL_CreateRGBSurfaceWithFormat(0, cell_w, cell_h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!cell) break;
        SDL_BlitSurface(sheet, &source, cell, nullptr);
        handles[made] = AddImage(cell, false);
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
    if (!LookupImage(handle)) return -1;
    FreeImage(handle);
    return 0;
}

int DeleteAllImages(int) {
    FreeAllImages();  // the tinted copy's and the turning scratch's textures stay for the next scene
    return 0;
}
