// SDL's software renderer's slow draws done another way, the same picture at a small part of
// the cost: enlarged draws cut to what lands on the back buffer, and turned pictures turned at
// their own size before they are enlarged.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <numbers>

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

bool TurnScratchHolds(int width, int height) {
    TurnScratch& scratch = Kit().images.turn_scratch;
    if (scratch.texture && scratch.width >= width && scratch.height >= height) return true;
    const int w = scratch.width > width ? scratch.width : width;
    const int h = scratch.height > height ? scratch.height : height;
    SDL_Surface* stretched = scratch.stretched;
    scratch.stretched = nullptr;
    ForgetTurnScratch();
    scratch.stretched = stretched;
    scratch.texture = SDL_CreateTexture(Kit().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scratch.texture) return false;
    scratch.width = w;
    scratch.height = h;
    // Without its pixels the turned picture is drawn by SDL alone.
    scratch.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    return true;
}

// Whether a stretched draw of the texture, as its state stands, is one StretchBlendedByKit does
// as SDL would: blended, smoothed, untinted, below full opacity.
bool ByKit(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    Uint8 alpha = 255, r = 255, g = 255, b = 255;
    return SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_BLEND &&
           SDL_GetTextureScaleMode(texture, &scale) == 0 && scale == SDL_ScaleModeLinear &&
           SDL_GetTextureAlphaMod(texture, &alpha) == 0 && alpha < 255 &&
           SDL_GetTextureColorMod(texture, &r, &g, &b) == 0 && r == 255 && g == 255 && b == 255;
}

// A surface of at least w x h for SDL's stretch; nullptr when it cannot be had. A growing ring
// asks a little more each frame: grown only to the size asked, a new surface (a megabyte or
// so, cleared by SDL) was made on most frames of a bomb. It starts at the buffer's size, which
// a draw cut to the buffer passes by a source pixel or two at most, and grows by half again.
SDL_Surface* StretchedHolds(int w, int h) {
    TurnScratch& scratch = Kit().images.turn_scratch;
    if (scratch.stretched && scratch.stretched->w >= w && scratch.stretched->h >= h) return scratch.stretched;
    const int grown_w = std::max(w, scratch.stretched ? scratch.stretched->w * 3 / 2 : kScreenWidth);
    const int grown_h = std::max(h, scratch.stretched ? scratch.stretched->h * 3 / 2 : kScreenHeight);
    SDL_FreeSurface(scratch.stretched);
    scratch.stretched = SDL_CreateRGBSurfaceWithFormat(0, grown_w, grown_h, 32, SDL_PIXELFORMAT_ARGB8888);
    return scratch.stretched;
}

// SDL's software renderer's draw of `part` of a texture stretched smoothly over `drawn`,
// blended at `alpha` below 255 and untinted, done as SDL does it but for the blend: the
// rectangle's corners cut to whole pixels towards zero, the part stretched by SDL's own stretch
// into a surface of that size, and that blended onto the buffer where it lands. `pixels` are
// the texture's. False, with nothing drawn, where SDL would go another way.
bool StretchBlendedByKit(const SDL_Surface& pixels, const SDL_Rect& part, const SDL_FRect& drawn, int alpha) {
    const SDL_Rect whole{static_cast<int>(drawn.x), static_cast<int>(drawn.y), static_cast<int>(drawn.w),
                         static_cast<int>(drawn.h)};
    // Same size: SDL copies without stretching. Sizes SDL's stretch refuses are left to it too.
    if ((whole.w == part.w && whole.h == part.h) || whole.w <= 0 || whole.h <= 0 || whole.w > 65535 ||
        whole.h > 65535 || part.x < 0 || part.y < 0 || part.x + part.w > pixels.w || part.y + part.h > pixels.h)
        return false;
    if (StretchBlendOntoBuffer(pixels, part, whole, alpha)) return true;
    SDL_Surface* stretched = StretchedHolds(whole.w, whole.h);
    if (!stretched) return false;
    SDL_Rect into{0, 0, whole.w, whole.h};
    if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(&pixels), &part, stretched, &into) != 0) return false;
    return BlendOntoBuffer(*stretched, into, whole.x, whole.y, alpha);
}

// `source` of `pixels` (ARGB8888) turned by `degrees` clockwise about its centre, smoothed,
// into the top-left w x h of `into`, the same bytes as SDL's software renderer's turned copy of
// it, unblended, into a texture cleared to 0 there: SDL turns the picture into a surface of the
// turned box (each pixel read from the four source pixels about where it falls, in 16.16 fixed
// point, a pixel whose four do not all lie on the picture left 0), and its three blits of that
// for an unblended draw (a mask, the alpha, the colours added) leave those pixels as they are.
// False, with nothing drawn, where SDL goes another way (a quarter turn) or the box is short.
bool TurnLikeSdl(const SDL_Surface& pixels, const SDL_Rect& source, double degrees, bool flip, int w, int h,
                 SDL_Surface& into) {
    const int iw = source.w, ih = source.h;
    if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888 || into.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        iw < 2 || ih < 2 || w > into.w || h > into.h || static_cast<int>(degrees / 90) == degrees / 90)
        return false;
    // SDLgfx_rotozoomSurfaceSizeTrig: the box of the four corner pixels' centres turned.
    const SDL_FPoint centre{static_cast<float>(iw) / 2.0f, static_cast<float>(ih) / 2.0f};
    const double radians = degrees * (std::numbers::pi / 180.0);
    const double sine = std::sin(radians), cosine = std::cos(radians);
    double xs[4], ys[4];
    const double corners[4][2] = {{0.5, 0.5}, {iw - 0.5, 0.5}, {0.5, ih - 0.5}, {iw - 0.5, ih - 0.5}};
    for (int i = 0; i < 4; ++i) {
        const double sx = corners[i][0] - centre.x, sy = corners[i][1] - centre.y;
        xs[i] = cosine * sx - sine * sy + centre.x;
        ys[i] = sine * sx + cosine * sy + centre.y;
    }
    auto least = [](const double* v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); };
    auto most = [](const double* v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); };
    const int min_x = static_cast<int>(std::floor(least(xs))), max_x = static_cast<int>(std::ceil(most(xs)));
    const int min_y = static_cast<int>(std::floor(least(ys))), max_y = static_cast<int>(std::ceil(most(ys)));
    const SDL_Rect turned{min_x, min_y, max_x - min_x, max_y - min_y};
    // Where SDL places it: the picture's own rectangle centred in the box, moved by the turned
    // box's corner. Past the box, the blits would meet pixels not cleared: left to SDL.
    const int left = (w - iw) / 2 + turned.x, top = (h - ih) / 2 + turned.y;
    if (left < 0 || top < 0 || left + turned.w > w || top + turned.h > h) return false;
    for (int y = 0; y < h; ++y)
        std::memset(static_cast<std::uint8_t*>(into.pixels) + static_cast<std::ptrdiff_t>(y) * into.pitch, 0,
                    static_cast<std::size_t>(w) * 4);
    // transformSurfaceRGBA, smoothed: the reversed turn, stepped a pixel at a time.
    const int isin = static_cast<int>(-sine * 65536.0), icos = static_cast<int>(cosine * 65536.0);
    const int cx = static_cast<int>(centre.x * 65536.0), cy = static_cast<int>(centre.y * 65536.0);
    constexpr int kHalf = 1 << 15;
    const auto* first = static_cast<const std::uint8_t*>(pixels.pixels) + static_cast<std::ptrdiff_t>(source.y) * pixels.pitch +
                        static_cast<std::ptrdiff_t>(source.x) * 4;
    const int stride = pixels.pitch;
    for (int y = 0; y < turned.h; ++y) {
        const double src_x = turned.x + 0 + 0.5 - centre.x;
        const double src_y = turned.y + y + 0.5 - centre.y;
        int sdx = static_cast<int>((icos * src_x - isin * src_y) + cx - kHalf);
        int sdy = static_cast<int>((isin * src_x + icos * src_y) + cy - kHalf);
        auto* out = reinterpret_cast<std::uint8_t*>(static_cast<std::uint8_t*>(into.pixels) +
                                                    static_cast<std::ptrdiff_t>(top + y) * into.pitch) + left * 4;
        for (int x = 0; x < turned.w; ++x, sdx += icos, sdy += isin, out += 4) {
            int dx = sdx >> 16;
            const int dy = sdy >> 16;
            if (flip) dx = iw - 1 - dx;
            if (dx <= -1 || dy <= -1 || dx >= iw - 1 || dy >= ih - 1) continue;
            const std::uint8_t* p00 = first + static_cast<std::ptrdiff_t>(dy) * stride + dx * 4;
            const std::uint8_t* p01 = p00 + 4;
            const std::uint8_t* p10 = p00 + stride;
            const std::uint8_t* p11 = p10 + 4;
            if (flip) {
                std::swap(p00, p01);
                std::swap(p10, p11);
            }
            const int ex = sdx & 0xFFFF, ey = sdy & 0xFFFF;
            for (int c = 0; c < 4; ++c) {
                const int t1 = ((((p01[c] - p00[c]) * ex) >> 16) + p00[c]) & 0xFF;
                const int t2 = ((((p11[c] - p10[c]) * ex) >> 16) + p10[c]) & 0xFF;
                out[c] = static_cast<std::uint8_t>((((t2 - t1) * ey) >> 16) + t1);
            }
        }
    }
    return true;
}

}  // namespace

// SDL's software renderer stretches the whole of a draw that crosses the buffer's edge into a
// scratch surface of the drawn size first, slow for a large one (bench/README.md). Here only the source
// pixels whose stretch reaches the buffer are drawn, one more on each side so that the
// filtering at the buffer's edge blends with the same neighbours, where the whole draw puts them.
int StretchOntoBuffer(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, const SDL_Surface* pixels) {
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
    if (pixels && ByKit(texture)) {
        // Nothing lands: SDL would draw nothing either.
        const SDL_FRect buffer{0.0f, 0.0f, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
        if (!SDL_HasIntersectionF(&drawn, &buffer)) return 0;
        Uint8 alpha = 255;
        SDL_GetTextureAlphaMod(texture, &alpha);
        if (StretchBlendedByKit(*pixels, part, drawn, alpha)) return 0;
    }
    return SDL_RenderCopyF(renderer, texture, &part, &drawn) == 0 ? 0 : -1;
}

// SDL's software renderer draws a turned picture by enlarging it to its whole drawn size and
// turning all of that, the parts off the screen included: a 100 x 100 picture at 12 times is
// 1,260 x 1,260 pixels enlarged and 1,780 x 1,780 turned, many megabytes of scratch
// surfaces for one draw (bench/README.md). Turning and enlarging commute, so here the picture is turned at its
// own size into the kept scratch texture first, and the enlarging draw, cut to what lands on
// the buffer, costs what a plain enlarged draw does. The scratch's clear corners are left out
// by the blend.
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
    SDL_Texture* scratch = Kit().images.turn_scratch.texture;
    const SDL_Rect box{0, 0, w, h};
    // The picture's own pixels, alpha and all; tint and opacity come with the enlarging draw.
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(image.texture, 255);
    SDL_SetTextureColorMod(image.texture, 255, 255, 255);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    const double degrees = angle * 180.0 / std::numbers::pi;
    // The whole scratch's pixels for the kit's blend; without them SDL draws it.
    SDL_Surface* turned = Kit().images.turn_scratch.pixels;
    if (turned && image.kept_pixels &&
        TurnLikeSdl(*image.kept_pixels, image.source, degrees, flip == SDL_FLIP_HORIZONTAL, w, h, *turned)) {
        // The texture too, for a draw the kit leaves to SDL.
        if (SDL_UpdateTexture(scratch, &box, turned->pixels, turned->pitch) != 0) return false;
    } else {
        SDL_Texture* drawing_to = SDL_GetRenderTarget(renderer);
        if (SDL_SetRenderTarget(renderer, scratch) != 0) return false;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer, &box);
        const SDL_Rect centred{(w - image.width) / 2, (h - image.height) / 2, image.width, image.height};
        SDL_RenderCopyEx(renderer, image.texture, &image.source, &centred, degrees, nullptr, flip);
        // SDL's stretch may read past the box.
        if (turned && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, turned->pixels, turned->pitch) != 0)
            turned = nullptr;
        SDL_SetRenderTarget(renderer, drawing_to);
    }
    ApplyPictureState(scratch, transparent);
    SDL_SetTextureScaleMode(scratch, SDL_ScaleModeLinear);
    const auto drawn_w = static_cast<float>(w * scale);
    const auto drawn_h = static_cast<float>(h * scale);
    const SDL_FRect target{static_cast<float>(x) - drawn_w / 2.0f, static_cast<float>(y) - drawn_h / 2.0f,
                           drawn_w, drawn_h};
    StretchOntoBuffer(scratch, box, target, turned);
    return true;
}

void ForgetTurnScratch() {
    TurnScratch& scratch = Kit().images.turn_scratch;
    if (scratch.texture) SDL_DestroyTexture(scratch.texture);
    SDL_FreeSurface(scratch.pixels);
    SDL_FreeSurface(scratch.stretched);
    scratch = TurnScratch{};
}

}  // namespace sdl_kit
