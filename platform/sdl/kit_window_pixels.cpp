// The window's pixels written by the kit (kit_window_pixels.h): the blended fill under the
// overlay's panels, as SDL's, a handful of instructions a pixel where SDL's costs about 33.
#include "platform/sdl/kit_window_pixels.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// x / 255 for x up to 255 x 255, in 16-bit lanes: (x + 1 + (x >> 8)) >> 8 is exact there.
#if defined(__SSE2__)
inline __m128i DivideBy255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
#endif

}  // namespace

SDL_Surface* SoftwareWindowPixels(bool& alpha_kept) {
    KitState& k = Kit();
    if (!k.software_renderer || SDL_GetRenderTarget(k.renderer) != nullptr) return nullptr;
    SDL_Surface* window = SDL_GetWindowSurface(k.window);
    if (!window) return nullptr;
    if (window->format->format == SDL_PIXELFORMAT_RGB888) alpha_kept = false;
    else if (window->format->format == SDL_PIXELFORMAT_ARGB8888) alpha_kept = true;
    else return nullptr;
    // What SDL has queued lands first, in order.
    SDL_RenderFlush(k.renderer);
    return window;
}

bool BlendFillWindow(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    bool alpha_kept = false;
    SDL_Surface* window = SoftwareWindowPixels(alpha_kept);
    if (!window) return false;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, window->w), y1 = std::min(rect.y + rect.h, window->h);
    if (x0 >= x1 || y0 >= y1) return true;
    const unsigned keep = 255u - a;
    // The colour's share, as SDL works it out once per fill.
    const unsigned add_r = r * a / 255u, add_g = g * a / 255u, add_b = b * a / 255u;
    const unsigned add_a = alpha_kept ? a : 0u, keep_a = alpha_kept ? keep : 0u;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(window->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * window->pitch);
        int x = x0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i factor = _mm_setr_epi16(static_cast<short>(keep), static_cast<short>(keep), static_cast<short>(keep),
                                              static_cast<short>(keep_a), static_cast<short>(keep),
                                              static_cast<short>(keep), static_cast<short>(keep),
                                              static_cast<short>(keep_a));
        const std::uint32_t add = add_a << 24 | add_r << 16 | add_g << 8 | add_b;
        const __m128i added = _mm_set1_epi32(static_cast<int>(add));
        for (; x + 4 <= x1; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i low = DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(four, zero), factor));
            const __m128i high = DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(four, zero), factor));
            // No channel passes 255: the kept share and the added share sum to at most 255.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_add_epi8(_mm_packus_epi16(low, high), added));
        }
#endif
        for (; x < x1; ++x) {
            const std::uint32_t d = row[x];
            const std::uint32_t out_r = keep * ((d >> 16) & 0xFFu) / 255u + add_r;
            const std::uint32_t out_g = keep * ((d >> 8) & 0xFFu) / 255u + add_g;
            const std::uint32_t out_b = keep * (d & 0xFFu) / 255u + add_b;
            const std::uint32_t out_a = keep_a * (d >> 24) / 255u + add_a;
            row[x] = out_a << 24 | out_r << 16 | out_g << 8 | out_b;
        }
    }
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    return true;
}

}  // namespace sdl_kit
