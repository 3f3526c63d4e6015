// The image table: pictures loaded from PNG (whole or cut into cells), each cell its own
// handle, and the operations that draw them; and each decoded picture's texture, made ahead and
// kept until shutdown. The table is emptied by DeleteAllImages and at shutdown.
#include <cmath>
#include <cstddef>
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

// The box of the pixels in `area` (which lies on the surface) whose alpha is above 0, from the
// area's top-left corner; {0, 0, 0, 0} when there are none, all of the area when the surface has
// no alpha to read.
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

SDL_Rect Whole(const SDL_Surface* surface) { return SDL_Rect{0, 0, surface->w, surface->h}; }

// A picture with a texture of its own, made from `surface` (which the caller may then free).
// `kept`: the surface stays until shutdown, and tinted copies may be written from it.
int AddImage(SDL_Surface* surface, bool kept) {
    const int handle = FreeImageHandle();
    if (handle < 0) return -1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Kit().renderer, surface);
    if (!texture) return -1;
    const SDL_Rect whole = Whole(surface);
    Kit().images[handle - 1] = ImageEntry{texture, true, whole, surface->w, surface->h,
                                          VisibleBox(surface, whole), true, kept ? surface : nullptr};
    return handle;
}

// A decoded picture's texture, made once and kept, with its pixels, until shutdown. Making a
// texture copies the picture (and on SDL's software renderer, keeps that copy), and finding its
// visible box reads it all, which weighed on a scene's first frame (bench/README.md). So each
// picture the worker decodes gets its texture between the title's frames, one a frame, and a
// handle to the picture, or to a cell of it, draws from that texture.
struct PictureTexture {
    const SDL_Surface* pixels;  // the decoded picture; nullptr: a free slot
    SDL_Texture* texture;
    SDL_Rect visible;           // of the whole picture
};
PictureTexture picture_textures[kMaxDecodedFiles];
bool pictures_all_made;  // every picture decoded ahead has its texture: nothing more to do

const PictureTexture* FindPictureTexture(const SDL_Surface* pixels) {
    for (const PictureTexture& made : picture_textures)
        if (made.pixels == pixels) return &made;
    return nullptr;
}

// The kept texture of a decoded picture, made now if it was not made ahead; nullptr when it
// cannot be made, or there is no room to keep it.
const PictureTexture* TextureOfPicture(const SDL_Surface* pixels) {
    if (const PictureTexture* made = FindPictureTexture(pixels)) return made;
    PictureTexture* slot = nullptr;
    for (PictureTexture& unused : picture_textures)
        if (!unused.pixels) {
            slot = &unused;
            break;
        }
    if (!slot) return nullptr;
    // SDL takes the surface as writable, but only reads it.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Kit().renderer, const_cast<SDL_Surface*>(pixels));
    if (!texture) return nullptr;
    *slot = PictureTexture{pixels, texture, VisibleBox(pixels, Whole(pixels))};
    return slot;
}

void ForgetPictureTextures() {
    for (PictureTexture& made : picture_textures)
        if (made.texture) SDL_DestroyTexture(made.texture);
    for (PictureTexture& made : picture_textures) made = PictureTexture{};
    pictures_all_made = false;
}

// A handle to `part` of a kept picture's texture.
int AddPart(const PictureTexture& picture, const SDL_Rect& part) {
    const int handle = FreeImageHandle();
    if (handle < 0) return -1;
    const bool whole = part.x == 0 && part.y == 0 && part.w == picture.pixels->w && part.h == picture.pixels->h;
    Kit().images[handle - 1] = ImageEntry{picture.texture, false, part, part.w, part.h,
                                          whole ? picture.visible : SDL_Rect{}, whole, picture.pixels};
    return handle;
}

// The picture's visible box, found now if it was not yet.
const SDL_Rect& VisibleOf(ImageEntry& image) {
    if (!image.visible_known) {
        image.visible = VisibleBox(image.kept_pixels, image.source);
        image.visible_known = true;
    }
    return image.visible;
}

ImageEntry* Lookup(int handle) {
    if (handle < 1 || handle > kMaxImages) return nullptr;
    ImageEntry& entry = Kit().images[handle - 1];
    return entry.texture ? &entry : nullptr;
}

// A large opaque picture drawn under a tint, kept drawn under that tint: the game's background
// is tinted by the level every frame, and modulating each of its pixels twice a frame costs
// more than all the sprites. The copy is written from the decoded picture's pixels, each
// channel times the tint over 255 rounded down, as SDL's own blitters modulate, and plain
// copies of it are then drawn. Written here with a table per channel, a screen-sized copy takes
// a small part of the renderer's tinted draw into a target, so the frame where the tint
// changes, a run's first among them, no longer stalls on it. The copy's texture is made at
// start-up for a picture the size of the screen (a background) and kept across scenes: the
// first touch of its fresh memory alone is a stall of its own (figures in bench/README.md).
struct TintedCopy {
    SDL_Texture* texture;  // streaming, the size of the picture; nullptr: none yet
    int width;
    int height;
    int handle;            // the picture it holds; 0: none
    int tint[3];
};
TintedCopy tinted;

constexpr int kTintedCopyMinPixels = 256 * 256;  // smaller pictures are drawn tinted directly

bool SameTint(const int a[3], const int b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void ForgetTintedCopy() {
    if (tinted.texture) SDL_DestroyTexture(tinted.texture);
    tinted = TintedCopy{};
}

bool TintedCopyHolds(int width, int height) {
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

// Writes `picture` (ARGB8888) times `tint` into `texture`, a streaming texture of its size.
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

// The picture as the current tint makes it, or nullptr when it is to be drawn directly (its
// decoded pixels were not kept).
SDL_Texture* TintedPicture(int handle, const ImageEntry& image) {
    KitState& k = Kit();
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

void FreeImage(int handle) {
    ImageEntry& entry = Kit().images[handle - 1];
    if (entry.owns_texture) SDL_DestroyTexture(entry.texture);
    entry = ImageEntry{};
    if (tinted.handle == handle) tinted.handle = 0;
}

SDL_RendererFlip FlipOf(int flip) { return flip != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE; }

// Draws `source` of `texture` stretched over `target`, only as much of it as lands on the back
// buffer. SDL's software renderer stretches the whole of a draw that crosses the buffer's edge
// into a scratch surface of the drawn size first, dear for a large one (bench/README.md). Here
// only the source pixels whose stretch reaches the buffer are drawn, one more on each side so
// that the filtering at the buffer's edge blends with the same neighbours, where the whole draw
// puts them.
int StretchOntoBuffer(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target) {
    SDL_Renderer* renderer = Kit().renderer;
    if (!Kit().software_renderer || source.w <= 0 || source.h <= 0)
        return SDL_RenderCopyF(renderer, texture, &source, &target) == 0 ? 0 : -1;
    // Buffer pixels per source pixel.
    const double per_x = static_cast<double>(target.w) / source.w;
    const double per_y = static_cast<double>(target.h) / source.h;
    auto first = [](double from, double per, int count) {
        const double n = std::floor(-from / per) - 1.0;
        return n < 0.0 ? 0 : n > count ? count : static_cast<int>(n);
    };
    auto end = [](double from, double per, int count, int side) {
        const double n = std::ceil((side - from) / per) + 1.0;
        return n < 0.0 ? 0 : n > count ? count : static_cast<int>(n);
    };
    const int x0 = first(target.x, per_x, source.w);
    const int x1 = end(target.x, per_x, source.w, kScreenWidth);
    const int y0 = first(target.y, per_y, source.h);
    const int y1 = end(target.y, per_y, source.h, kScreenHeight);
    if (x0 >= x1 || y0 >= y1) return 0;
    const SDL_Rect part{source.x + x0, source.y + y0, x1 - x0, y1 - y0};
    const SDL_FRect drawn{static_cast<float>(target.x + x0 * per_x), static_cast<float>(target.y + y0 * per_y),
                          static_cast<float>((x1 - x0) * per_x), static_cast<float>((y1 - y0) * per_y)};
    return SDL_RenderCopyF(renderer, texture, &part, &drawn) == 0 ? 0 : -1;
}

// SDL's software renderer draws a turned picture by enlarging it to its whole drawn size and
// turning all of that, the parts off the screen included: one draw of the bomb's ring near its
// full size filled large scratch surfaces and stalled its frame (bench/README.md). Turning and
// enlarging commute, so there an enlarged turned picture is turned at its own size into this
// kept scratch texture first, and the enlarging draw, cut to what lands on the buffer, costs
// what a plain enlarged draw does.
struct TurnScratch {
    SDL_Texture* texture;  // a render target, grown as larger pictures come
    int width;
    int height;
};
TurnScratch turn_scratch;

void ForgetTurnScratch() {
    if (turn_scratch.texture) SDL_DestroyTexture(turn_scratch.texture);
    turn_scratch = TurnScratch{};
}

bool TurnScratchHolds(int width, int height) {
    if (turn_scratch.texture && turn_scratch.width >= width && turn_scratch.height >= height) return true;
    const int w = turn_scratch.width > width ? turn_scratch.width : width;
    const int h = turn_scratch.height > height ? turn_scratch.height : height;
    ForgetTurnScratch();
    turn_scratch.texture =
        SDL_CreateTexture(Kit().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!turn_scratch.texture) return false;
    turn_scratch.width = w;
    turn_scratch.height = h;
    return true;
}

// Draws the picture turned by `angle` radians (and flipped) at its own size into the scratch, then
// the scratch enlarged by `scale` about (x, y) under the current tint and opacity. For blended
// draws only: the scratch's clear corners are left out by the blend. False when the scratch
// cannot be had, and nothing was drawn.
bool DrawTurnedThenEnlarged(const ImageEntry& image, int x, int y, double scale, double angle,
                            SDL_RendererFlip flip, int transparent) {
    SDL_Renderer* renderer = Kit().renderer;
    // The turned picture's box, with a pixel to spare on each side for the smoothed edges, and
    // the picture's own odd or even size, so that it sits centred on whole pixels.
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    int w = static_cast<int>(std::ceil(image.width * c + image.height * s)) + 2;
    int h = static_cast<int>(std::ceil(image.width * s + image.height * c)) + 2;
    w += (w - image.width) & 1;
    h += (h - image.height) & 1;
    if (!TurnScratchHolds(w, h)) return false;
    SDL_Texture* drawing_to = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, turn_scratch.texture) != 0) return false;
    const SDL_Rect box{0, 0, w, h};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, &box);
    // The picture's own pixels, alpha and all; tint and opacity come with the enlarging draw.
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(image.texture, 255);
    SDL_SetTextureColorMod(image.texture, 255, 255, 255);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    const SDL_Rect centred{(w - image.width) / 2, (h - image.height) / 2, image.width, image.height};
    const double degrees = angle * 180.0 / std::numbers::pi;
    SDL_RenderCopyEx(renderer, image.texture, &image.source, &centred, degrees, nullptr, flip);
    SDL_SetRenderTarget(renderer, drawing_to);
    ApplyPictureState(turn_scratch.texture, transparent);
    SDL_SetTextureScaleMode(turn_scratch.texture, SDL_ScaleModeLinear);
    const auto drawn_w = static_cast<float>(w * scale);
    const auto drawn_h = static_cast<float>(h * scale);
    const SDL_FRect target{static_cast<float>(x) - drawn_w / 2.0f, static_cast<float>(y) - drawn_h / 2.0f,
                           drawn_w, drawn_h};
    StretchOntoBuffer(turn_scratch.texture, box, target);
    return true;
}

// Whether a picture is drawn blended (its alpha and the blend opacity) or copied opaque.
bool Blended(int transparent) {
    const KitState& k = Kit();
    return transparent != 0 || (k.blend_mode == 1 && k.blend_alpha < 255);
}

bool Tinted() {
    const KitState& k = Kit();
    return k.tint[0] != 255 || k.tint[1] != 255 || k.tint[2] != 255;
}

// An opaque picture that spans the back buffer's width covers its rows entirely: a clear still
// held back need not touch them. Any other draw needs the clear done first.
void SettleClearBeforeOpaque(int x, int y, int width, int height) {
    KitState& k = Kit();
    if (!k.clear_pending) return;
    const long long end_y = static_cast<long long>(y) + height;  // no overflow for any y
    const int top = y < 0 ? 0 : y;
    const int bottom = end_y > kScreenHeight ? kScreenHeight : static_cast<int>(end_y);
    const bool spans = x <= 0 && static_cast<long long>(x) + width >= kScreenWidth && top < bottom;
    const bool empty = k.clear_kept_top >= k.clear_kept_bottom;
    // One band of covered rows is kept; a band apart from it ends the waiting.
    if (spans && (empty || (top <= k.clear_kept_bottom && bottom >= k.clear_kept_top))) {
        k.clear_kept_top = empty || top < k.clear_kept_top ? top : k.clear_kept_top;
        k.clear_kept_bottom = empty || bottom > k.clear_kept_bottom ? bottom : k.clear_kept_bottom;
        if (k.clear_kept_top == 0 && k.clear_kept_bottom == kScreenHeight) k.clear_pending = false;
        return;
    }
    FlushPendingClear();
}

}  // namespace

void ApplyPictureState(SDL_Texture* texture, int transparent) {
    const KitState& k = Kit();
    const int alpha = k.blend_mode == 1 ? k.blend_alpha : 255;
    // Opaque pictures ignore their own alpha, unless the blend mode asks for a see-through draw.
    SDL_SetTextureBlendMode(texture, Blended(transparent) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(k.tint[0]), static_cast<Uint8>(k.tint[1]),
                           static_cast<Uint8>(k.tint[2]));
}

void OpenImages() {
    if (!Kit().sim.no_render) TintedCopyHolds(kScreenWidth, kScreenHeight);
}

void FreeAllImages() {
    for (int h = 1; h <= kMaxImages; ++h)
        if (Kit().images[h - 1].texture) FreeImage(h);
}

void MakePictureTexturesAhead() {
    if (Kit().sim.no_render || pictures_all_made) return;
    const SDL_Surface* ready[kMaxDecodedFiles];
    bool all_decoded = false;
    const int count = ReadyPictures(ready, all_decoded);
    for (int i = 0; i < count; ++i)
        if (!FindPictureTexture(ready[i])) {
            TextureOfPicture(ready[i]);
            return;  // one a frame: a large picture's fresh pages alone are slow to fault in
        }
    pictures_all_made = all_decoded;
}

int PictureTexturesMade() {
    int made = 0;
    for (const PictureTexture& picture : picture_textures) made += picture.texture ? 1 : 0;
    return made;
}

void ShutdownImages() {
    FreeAllImages();
    ForgetPictureTextures();
    ForgetTintedCopy();
    ForgetTurnScratch();
}

}  // namespace sdl_kit

using namespace sdl_kit;

int LoadImageFile(const char* path, int) {
    if (!Kit().initialised || !path) return -1;
    bool owned = false;
    SDL_Surface* surface = DecodedPicture(path, owned);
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
    if (!Lookup(handle)) return -1;
    FreeImage(handle);
    return 0;
}

int DeleteAllImages(int) {
    FreeAllImages();  // the tinted copy's and the turning scratch's textures stay for the next scene
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    ImageEntry* image = Lookup(handle);
    if (!image) return -1;
    if (Kit().sim.no_render) return 0;
    SDL_Renderer* renderer = Kit().renderer;
    if (Blended(transparent)) {
        FlushPendingClear();
        const SDL_Rect& visible = VisibleOf(*image);
        if (visible.w <= 0) return 0;
        ApplyPictureState(image->texture, transparent);
        const SDL_Rect source{image->source.x + visible.x, image->source.y + visible.y, visible.w, visible.h};
        const SDL_Rect target{x + visible.x, y + visible.y, visible.w, visible.h};
        return SDL_RenderCopy(renderer, image->texture, &source, &target) == 0 ? 0 : -1;
    }
    SettleClearBeforeOpaque(x, y, image->width, image->height);
    const SDL_Rect target{x, y, image->width, image->height};
    if (Tinted() && image->width * image->height >= kTintedCopyMinPixels) {
        SDL_Texture* copy = TintedPicture(handle, *image);
        if (copy) return SDL_RenderCopy(renderer, copy, nullptr, &target) == 0 ? 0 : -1;
    }
    ApplyPictureState(image->texture, transparent);
    return SDL_RenderCopy(renderer, image->texture, &image->source, &target) == 0 ? 0 : -1;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int flip) {
    const ImageEntry* image = Lookup(handle);
    if (!image || !std::isfinite(scale) || !std::isfinite(angle)) return -1;
    if (Kit().sim.no_render || scale <= 0.0) return 0;
    FlushPendingClear();
    const bool turned = angle != 0.0 || flip != 0;
    if (turned && scale > 1.0 && Kit().software_renderer && Blended(transparent) &&
        DrawTurnedThenEnlarged(*image, x, y, scale, angle, FlipOf(flip), transparent))
        return 0;
    ApplyPictureState(image->texture, transparent);
    // Drawn larger or smaller than itself a picture is filtered; at its own size it stays exact.
    SDL_SetTextureScaleMode(image->texture, scale == 1.0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto w = static_cast<float>(image->width * scale);
    const auto h = static_cast<float>(image->height * scale);
    const SDL_FRect target{static_cast<float>(x) - w / 2.0f, static_cast<float>(y) - h / 2.0f, w, h};
    // Unturned, a plain stretch, cut to what lands on the buffer.
    if (!turned) return StretchOntoBuffer(image->texture, image->source, target);
    // SDL turns clockwise for positive degrees, as y grows downwards.
    const double degrees = angle * 180.0 / std::numbers::pi;
    return SDL_RenderCopyExF(Kit().renderer, image->texture, &image->source, &target, degrees, nullptr,
                             FlipOf(flip)) == 0
               ? 0
               : -1;
}

int DrawImageRegion(int dx, int dy, int sx, int sy, int w, int h, int handle, int transparent,
                    int flip) {
    ImageEntry* image = Lookup(handle);
    if (!image) return -1;
    if (w <= 0 || h <= 0 || Kit().sim.no_render) return 0;
    FlushPendingClear();
    // Only the part of the source that lies on the picture is drawn, where it would have been;
    // blended, only the part with pixels to show.
    SDL_Rect source{sx, sy, w, h};
    const SDL_Rect whole{0, 0, image->width, image->height};
    const SDL_Rect& bounds = Blended(transparent) ? VisibleOf(*image) : whole;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&source, &bounds, &visible)) return 0;
    SDL_Rect target{dx + (visible.x - sx), dy + (visible.y - sy), visible.w, visible.h};
    if (flip != 0) target.x = dx + (sx + w - (visible.x + visible.w));
    ApplyPictureState(image->texture, transparent);
    const SDL_Rect in_texture{image->source.x + visible.x, image->source.y + visible.y, visible.w, visible.h};
    return SDL_RenderCopyEx(Kit().renderer, image->texture, &in_texture, &target, 0.0, nullptr,
                            FlipOf(flip)) == 0
               ? 0
               : -1;
}
