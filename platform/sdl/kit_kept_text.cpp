// Kept lines of text (kit_kept_text.h): made from the glyphs' own rasters, blended into the
// window's or the back buffer's pixels with the arithmetic of SDL's colour-modulating blend
// blitter, so each pixel comes out exactly as SDL would have drawn it glyph by glyph.
#include "platform/sdl/kit_kept_text.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/kit_window_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr Color kWhite = 0xFFFFFF;

KeptLines& Pool() { return Kit().text.kept; }

int GlyphIndex(char c) {
    const int index = static_cast<unsigned char>(c) - kFirstGlyph;
    return index < 0 || index >= kGlyphCount ? '?' - kFirstGlyph : index;
}

// Rasterises the line into `line` as SDL would blend it: each glyph's pixel, its colour taken
// through the colour modulation, its alpha through the opacity, then its colour multiplied by
// its alpha (all divisions truncating, as SDL's). Glyph boxes overlap; their drawn pixels must not.
void MakeLine(SizedFont& sized, KeptLine& line) {
    const int length = static_cast<int>(std::strlen(line.text));
    int pen = 0, left = 0, right = 0, height = 0;
    for (int i = 0; i < length; ++i) {
        const Glyph& glyph = MadeGlyph(sized, GlyphIndex(line.text[i]));
        if (glyph.texture) {
            left = std::min(left, pen + glyph.offset_x);
            right = std::max(right, pen + glyph.offset_x + glyph.width);
            height = std::max(height, glyph.height);
        }
        pen += glyph.advance;
    }
    line.left = left;
    line.width = right - left;
    line.height = height;
    line.blendable = true;
    // Capacity stays once grown: a line made again in the same slot allocates nothing.
    line.pixels.assign(static_cast<std::size_t>(line.width) * static_cast<std::size_t>(line.height), 0);
    line.spans.assign(static_cast<std::size_t>(line.height) * 2, 0);
    const unsigned mod[3] = {(line.color >> 16) & 0xFFu, (line.color >> 8) & 0xFFu, line.color & 0xFFu};
    const unsigned opacity = static_cast<unsigned>(line.alpha);
    pen = 0;
    for (int i = 0; i < length && line.blendable; ++i) {
        const int index = GlyphIndex(line.text[i]);
        const Glyph& glyph = sized.glyphs[index];
        const int at = pen + glyph.offset_x - left;
        pen += glyph.advance;
        if (!glyph.texture) continue;
        SDL_Surface* raster = GlyphRaster(sized, index);
        if (!raster || raster->w != glyph.width || raster->h != glyph.height) {
            SDL_FreeSurface(raster);
            line.blendable = false;
            break;
        }
        SDL_Surface* argb = raster->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? raster
                                : SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            SDL_FreeSurface(raster);
            line.blendable = false;
            break;
        }
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h && line.blendable; ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                       static_cast<std::ptrdiff_t>(y) * argb->pitch);
            std::uint32_t* to = line.pixels.data() + static_cast<std::ptrdiff_t>(y) * line.width + at;
            for (int x = 0; x < argb->w; ++x) {
                const std::uint32_t s = from[x];
                unsigned a = s >> 24;
                if (opacity != 255) a = a * opacity / 255;
                if (a == 0) continue;  // leaves the window's pixel as it was
                if (to[x] != 0) {
                    line.blendable = false;
                    break;
                }
                unsigned c[3] = {(s >> 16) & 0xFFu, (s >> 8) & 0xFFu, s & 0xFFu};
                for (int ch = 0; ch < 3; ++ch) {
                    c[ch] = c[ch] * mod[ch] / 255;
                    if (a < 255) c[ch] = c[ch] * a / 255;
                }
                to[x] = a << 24 | c[0] << 16 | c[1] << 8 | c[2];
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != raster) SDL_FreeSurface(argb);
        SDL_FreeSurface(raster);
    }
    for (int y = 0; y < line.height; ++y) {
        const std::uint32_t* row = line.pixels.data() + static_cast<std::ptrdiff_t>(y) * line.width;
        int first = 0, last = line.width;
        while (first < last && row[first] == 0) ++first;
        while (last > first && row[last - 1] == 0) --last;
        line.spans[static_cast<std::size_t>(y) * 2] = first;
        line.spans[static_cast<std::size_t>(y) * 2 + 1] = last;
    }
    ++Pool().made;
}

KeptLine* FindOrMake(SizedFont& sized, const char* text, Color color, int alpha) {
    KeptLines& pool = Pool();
    KeptLine* free_slot = nullptr;
    KeptLine* oldest = &pool.lines[0];
    for (KeptLine& line : pool.lines) {
        if (!line.active) {
            if (!free_slot) free_slot = &line;
            continue;
        }
        if (line.size == sized.size && line.color == color && line.alpha == alpha && std::strcmp(line.text, text) == 0)
            return &line;
        if (line.last_drawn < oldest->last_drawn || !oldest->active) oldest = &line;
    }
    KeptLine& slot = free_slot ? *free_slot : *oldest;
    slot.active = true;
    std::memcpy(slot.text, text, std::strlen(text) + 1);
    slot.size = sized.size;
    slot.color = color;
    slot.alpha = alpha;
    MakeLine(sized, slot);
    return &slot;
}

// dst = src + (255 - a) x dst / 255 a channel, src already multiplied by a: SDL's blend.
inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d, bool alpha_kept) {
    const std::uint32_t a = s >> 24, keep = 255 - a;
    const std::uint32_t r = ((s >> 16) & 0xFFu) + keep * ((d >> 16) & 0xFFu) / 255;
    const std::uint32_t g = ((s >> 8) & 0xFFu) + keep * ((d >> 8) & 0xFFu) / 255;
    const std::uint32_t b = (s & 0xFFu) + keep * (d & 0xFFu) / 255;
    const std::uint32_t out_a = alpha_kept ? a + keep * (d >> 24) / 255 : 0;
    return out_a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

namespace {

// `count` pixels of a kept line blended onto `to`: the window's row, or the back buffer's.
void BlendLineRow(const std::uint32_t* from, std::uint32_t* to, int count, bool alpha_kept) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at once; a pixel kept as 0 comes out as it was (its byte of alpha aside,
    // which the window does not show).
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
    const __m128i shown = _mm_set1_epi32(alpha_kept ? -1 : 0x00FFFFFF);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        // Each pixel's 255 - alpha in all four of its 16-bit lanes.
        __m128i keep = _mm_srli_epi32(s, 24);
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        keep = _mm_sub_epi16(full, keep);
        const __m128i keep_low = _mm_unpacklo_epi32(keep, keep), keep_high = _mm_unpackhi_epi32(keep, keep);
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep_low);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep_high);
        low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, one), _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, one), _mm_srli_epi16(high, 8)), 8);
        const __m128i out = _mm_add_epi8(_mm_packus_epi16(low, high), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_and_si128(out, shown));
    }
#endif
    for (; i < count; ++i)
        if (from[i] != 0) to[i] = Blend(from[i], to[i], alpha_kept);
}

}  // namespace

bool DrawKeptLine(SizedFont& sized, int x, int y, const char* text, Color color, int alpha) {
    KitState& k = Kit();
    color &= 0xFFFFFF;
    // On the back buffer (ARGB8888), SDL blends white glyphs below full opacity with the same
    // sums as coloured ones; at full opacity, and in the window, by another routine.
    const bool on_buffer = SDL_GetRenderTarget(k.renderer) == k.back_buffer;
    if ((color == kWhite && (!on_buffer || alpha == 255)) || alpha <= 0 || alpha > 255 ||
        std::strlen(text) >= static_cast<std::size_t>(kKeptTextBytes))
        return false;
    if (!KeptLinesOn() || !k.software_renderer) return false;
    if (on_buffer ? !OnBuffer() : SDL_GetRenderTarget(k.renderer) != nullptr) return false;
    KeptLine* line = FindOrMake(sized, text, color, alpha);
    line->last_drawn = ++Pool().draws;
    if (!line->blendable) return false;
    const int box_x = x + line->left;
    if (on_buffer) {
        const SDL_Rect box{box_x, y, line->width, line->height};
        const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
        SDL_Rect landed;
        if (!SDL_IntersectRect(&box, &buffer, &landed)) return true;
        return WorkOnBuffer(landed, [&](std::uint32_t* row, int row_y) {
            const int r = landed.y - y + row_y;
            const int first = std::max(line->spans[static_cast<std::size_t>(r) * 2], landed.x - box_x);
            const int last = std::min(line->spans[static_cast<std::size_t>(r) * 2 + 1], landed.x + landed.w - box_x);
            if (first < last)
                BlendLineRow(line->pixels.data() + static_cast<std::ptrdiff_t>(r) * line->width + first,
                             row + (box_x + first - landed.x), last - first, true);
        });
    }
    bool alpha_kept = false;
    SDL_Surface* window = SoftwareWindowPixels(alpha_kept);
    if (!window) return false;
    SDL_Rect clip{0, 0, window->w, window->h};
    const int top = std::max(y, clip.y), bottom = std::min(y + line->height, clip.y + clip.h);
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
    for (int row = top; row < bottom; ++row) {
        const int r = row - y;
        const int first = std::max(line->spans[static_cast<std::size_t>(r) * 2], clip.x - box_x);
        const int last = std::min(line->spans[static_cast<std::size_t>(r) * 2 + 1], clip.x + clip.w - box_x);
        if (first >= last) continue;
        const std::uint32_t* from = line->pixels.data() + static_cast<std::ptrdiff_t>(r) * line->width;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(window->pixels) +
                                                    static_cast<std::ptrdiff_t>(row) * window->pitch);
        BlendLineRow(from + first, to + box_x + first, last - first, alpha_kept);
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    return true;
}

void ForgetKeptLines() {
    for (KeptLine& line : Pool().lines) {
        line.active = false;
        line.last_drawn = 0;
    }
}

int KeptLinesMade() { return Pool().made; }

bool& KeptLinesOn() {
    static bool on = true;
    return on;
}

}  // namespace sdl_kit
