// A picture stretched smoothly and blended onto the back buffer in one pass, with SDL's own
// arithmetic: only the pixels that land are worked out, and a stretch of clear source pixels
// (most of a large ring) is passed over whole, since it leaves the buffer as it was.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kFracOne = 128;  // SDL's stretch weighs neighbours in sevenths of a bit: 0..128

// Where one stretched row or column reads its source: the first of the two neighbours, the
// second's weight (0..128) and whether a second is read at all (rows past either end read the
// same one twice).
struct Tap {
    int index;
    int frac;
    bool next;
};

// SDL's start and step of a stretch from `source` pixels to `drawn`, in 16.16 fixed point:
// the first drawn pixel's centre in source pixels, less half a pixel.
void StretchStart(int source, int drawn, int& start, int& step) {
    step = static_cast<int>((static_cast<std::uint32_t>(source) << 16) / static_cast<std::uint32_t>(drawn));
    start = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
}

// The tap of drawn pixel i: before the first source pixel's centre, the first alone; past the
// last's, the last (a column reads the last two with all the weight on the second); between,
// two neighbours and the fraction between them.
Tap TapOf(int start, int step, int i, int source, bool column) {
    const std::int64_t at = start + static_cast<std::int64_t>(step) * i;
    if (at < 0) return {0, 0, column};
    const int index = static_cast<int>(at >> 16);
    if (index > source - 2) return column ? Tap{source - 2, kFracOne, true} : Tap{source - 1, 0, false};
    return {index, static_cast<int>((at >> 9) & (kFracOne - 1)), true};
}

// A run of stretched pixels reading the same two source columns, as SDL's SSE2 stretch works
// each out: every channel weighed down the two rows first, kept at 14 bits, then across by the
// pixel's own fraction, and the sum shifted down once. The weighing down is the run's.
// `weights` hold each pixel's pair of weights across, the right one's in the high 16 bits.
void InterpolateRun(const std::uint32_t* top, const std::uint32_t* bottom, int frac_h, const int* weights, int count,
                    std::uint32_t* out) {
    const int fh0 = frac_h, fh1 = kFracOne - frac_h;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i down = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero), _mm_set1_epi16(static_cast<short>(fh1))),
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero), _mm_set1_epi16(static_cast<short>(fh0))));
    // Each channel of the left column beside the same of the right one, for one multiply-add.
    const __m128i pairs = _mm_unpacklo_epi16(down, _mm_srli_si128(down, 8));
    auto across = [&](int weight) { return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(weight)), 14); };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i low = _mm_packs_epi32(across(weights[i]), across(weights[i + 1]));
        const __m128i high = _mm_packs_epi32(across(weights[i + 2]), across(weights[i + 3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        const __m128i one = _mm_packs_epi32(across(weights[i]), zero);
        out[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(one, zero)));
    }
#else
    std::uint32_t left[4], right[4];
    for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        left[c] = ((top[0] >> shift) & 0xFFu) * fh1 + ((bottom[0] >> shift) & 0xFFu) * fh0;
        right[c] = ((top[1] >> shift) & 0xFFu) * fh1 + ((bottom[1] >> shift) & 0xFFu) * fh0;
    }
    for (int i = 0; i < count; ++i) {
        const auto fw0 = static_cast<std::uint32_t>(weights[i]) >> 16, fw1 = static_cast<std::uint32_t>(weights[i]) & 0xFFFFu;
        std::uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= ((left[c] * fw1 + right[c] * fw0) >> 14) << (8 * c);
        out[i] = pixel;
    }
#endif
}

}  // namespace

bool SdlStretchesAsInterpolate() {
    // SDL's x86-64 build stretches with its SSE2 routine, whose arithmetic InterpolateRun follows;
    // its plain and NEON routines round otherwise.
#if defined(__x86_64__)
    return SDL_HasSSE2() == SDL_TRUE;
#else
    return false;
#endif
}

bool StretchBlendOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, const SDL_Rect& drawn, int alpha) {
    if (!OnBuffer() || !SdlStretchesAsInterpolate() || alpha < 0 || alpha > 254 ||
        picture.format->format != SDL_PIXELFORMAT_ARGB8888 || part.w < 2 || part.h < 2 || drawn.w <= 0 ||
        drawn.h <= 0 || drawn.w > 65535 || drawn.h > 65535 || part.x < 0 || part.y < 0 ||
        part.x + part.w > picture.w || part.y + part.h > picture.h)
        return false;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    SDL_Rect landed;
    if (!SDL_IntersectRect(&drawn, &buffer, &landed)) return true;
    int start_w = 0, step_w = 0, start_h = 0, step_h = 0;
    StretchStart(part.w, drawn.w, start_w, step_w);
    StretchStart(part.h, drawn.h, start_h, step_h);
    // The landed columns in runs reading the same two source columns, and each one's weights.
    struct Run {
        int index, begin, end;
    };
    Run runs[kScreenWidth];
    int weights[kScreenWidth];
    int run_count = 0;
    for (int x = 0; x < landed.w; ++x) {
        const Tap tap = TapOf(start_w, step_w, landed.x - drawn.x + x, part.w, true);
        weights[x] = (tap.frac << 16) | (kFracOne - tap.frac);
        if (run_count == 0 || runs[run_count - 1].index != tap.index) runs[run_count++] = Run{tap.index, x, x};
        runs[run_count - 1].end = x + 1;
    }
    const auto* first = static_cast<const std::uint8_t*>(picture.pixels) + static_cast<std::ptrdiff_t>(part.y) * picture.pitch +
                        static_cast<std::ptrdiff_t>(part.x) * 4;
    std::uint32_t stretched[kScreenWidth];
    return WorkOnBuffer(landed, [&](std::uint32_t* row, int y) {
        const Tap tap = TapOf(start_h, step_h, landed.y - drawn.y + y, part.h, false);
        const auto* top = reinterpret_cast<const std::uint32_t*>(first + static_cast<std::ptrdiff_t>(tap.index) * picture.pitch);
        const std::uint32_t* bottom = tap.next ? top + picture.pitch / 4 : top;
        // Where a run's four source pixels are all clear, every stretched pixel of it is too, and
        // its blend keeps the buffer's.
        int blend_from = 0;
        for (int r = 0; r < run_count; ++r) {
            const Run& run = runs[r];
            const int i = run.index;
            if (((top[i] | top[i + 1] | bottom[i] | bottom[i + 1]) >> 24) != 0) {
                InterpolateRun(top + i, bottom + i, tap.frac, weights + run.begin, run.end - run.begin, stretched + run.begin);
            } else {
                if (blend_from < run.begin) BlendModulatedRow(stretched + blend_from, row + blend_from, run.begin - blend_from, alpha);
                blend_from = run.end;
            }
        }
        if (blend_from < landed.w) BlendModulatedRow(stretched + blend_from, row + blend_from, landed.w - blend_from, alpha);
    });
}

}  // namespace sdl_kit
