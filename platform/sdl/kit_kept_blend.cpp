// The kept blend: a large picture's blend by its own alpha worked out ahead, so that each frame
// costs one multiply a channel (the title's logo).
#include <algorithm>
#include <cstddef>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// The kept parts of `visible` of the picture at `source` in `pixels`; false when there is no
// memory for them.
bool MakeKeptBlend(KeptBlend& kept, int handle, const SDL_Surface& pixels, const SDL_Rect& source, const SDL_Rect& visible) {
    kept.handle = 0;
    const auto count = static_cast<std::size_t>(visible.w) * visible.h;
    try {
        kept.part.resize(count);
        kept.keep.resize(count);
        kept.first.resize(static_cast<std::size_t>(visible.h));
        kept.end.resize(static_cast<std::size_t>(visible.h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < visible.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels.pixels) +
                                                                static_cast<std::ptrdiff_t>(source.y + visible.y + y) * pixels.pitch) +
                          source.x + visible.x;
        int first = visible.w, end = 0;
        for (int x = 0; x < visible.w; ++x) {
            const std::uint32_t s = row[x];
            const std::uint32_t a = s >> 24;
            std::uint32_t part = s;
            std::uint16_t keep = 0;
            if (a == 0) {
                part = 0;
                keep = 256;
            } else {
                if (first == visible.w) first = x;
                end = x + 1;
                if (a < 255) {
                    part = ((255u * a) >> 8) << 24;
                    for (int shift = 0; shift < 24; shift += 8) part |= ((((s >> shift) & 0xFFu) * a) >> 8) << shift;
                    keep = static_cast<std::uint16_t>(255u - a);
                }
            }
            const std::size_t i = static_cast<std::size_t>(y) * visible.w + x;
            kept.part[i] = part;
            kept.keep[i] = keep;
        }
        kept.first[static_cast<std::size_t>(y)] = first;
        kept.end[static_cast<std::size_t>(y)] = end;
    }
    kept.box = visible;
    kept.handle = handle;
    return true;
}

}  // namespace

void BlendKeptRow(const std::uint32_t* part, const std::uint16_t* keep, std::uint32_t* to, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        // Each pixel's multiplier in the four 16-bit lanes of its channels.
        const __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(keep + x));
        const __m128i pairs = _mm_unpacklo_epi16(k, k);
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs)), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs)), 8);
        // Never above 255 a channel: the two parts of a blend add up to at most that.
        const __m128i sum = _mm_add_epi8(_mm_packus_epi16(low, high), _mm_loadu_si128(reinterpret_cast<const __m128i*>(part + x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), sum);
    }
#endif
    for (; x < count; ++x) {
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (((part[x] >> shift) & 0xFFu) + ((((to[x] >> shift) & 0xFFu) * keep[x]) >> 8)) << shift;
        to[x] = out;
    }
}

bool BlendKeptPicture(int handle, const SDL_Surface& pixels, const SDL_Rect& source, const SDL_Rect& visible, int x,
                      int y) {
    if (!OnBuffer() || !SdlBlendsAsPixelAlphaRow() || pixels.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        visible.w <= 0)
        return false;
    KeptBlend& kept = Kit().images.kept_blend;
    const int frame = Kit().presented_frames;
    // A picture held and drawn this frame or the last keeps its place: two drawn by turns would
    // otherwise be worked out anew every frame. The other one is blended without a kept copy.
    if (kept.handle != handle &&
        ((kept.handle != 0 && kept.drawn_frame >= frame - 1) || !MakeKeptBlend(kept, handle, pixels, source, visible)))
        return false;
    kept.drawn_frame = frame;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    const SDL_Rect target{x + visible.x, y + visible.y, visible.w, visible.h};
    SDL_Rect landed;
    if (!SDL_IntersectRect(&target, &buffer, &landed)) return true;  // SDL's blit too draws nothing
    const int left = landed.x - target.x;  // first column of the box that lands
    return WorkOnBuffer(landed, [&](std::uint32_t* row, int row_y) {
        const int box_y = landed.y - target.y + row_y;
        // Only the row's columns that are not clear, within what lands.
        const int first = std::max(kept.first[static_cast<std::size_t>(box_y)], left);
        const int end = std::min(kept.end[static_cast<std::size_t>(box_y)], left + landed.w);
        if (first >= end) return;
        const std::size_t at = static_cast<std::size_t>(box_y) * kept.box.w + first;
        BlendKeptRow(kept.part.data() + at, kept.keep.data() + at, row + (first - left), end - first);
    });
}

void ForgetKeptBlend(int handle) {
    KeptBlend& kept = Kit().images.kept_blend;
    if (kept.handle == handle) kept.handle = 0;
}

void ForgetKeptBlends() { Kit().images.kept_blend = KeptBlend{}; }

}  // namespace sdl_kit
