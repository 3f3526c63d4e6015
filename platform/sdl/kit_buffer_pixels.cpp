// The kit's own work on the back buffer's pixels: blended fills and pictures as plain loops
// over each row.
#include "platform/sdl/kit_buffer_pixels.h"

#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kBlock = 4;  // pixels a pass of the loop blends: one 16-byte vector

// One channel byte c kept at `keep` / 255 of itself, plus the colour's part. In 16 bits the
// product fits, and the compiler divides whole vectors of them exactly.
inline std::uint8_t BlendByte(std::uint8_t c, std::uint16_t keep, std::uint8_t add) {
    const auto kept = static_cast<std::uint16_t>(static_cast<std::uint16_t>(c * keep) / 255u);
    return static_cast<std::uint8_t>(kept + add);
}

bool BufferScratchReady() {
    BufferScratch& scratch = Kit().images.buffer_scratch;
    if (scratch.texture) return true;
    scratch.texture = SDL_CreateTexture(Kit().renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kScreenWidth, kScreenHeight);
    if (!scratch.texture) return false;
    SDL_SetTextureBlendMode(scratch.texture, SDL_BLENDMODE_NONE);
    return true;
}

inline std::uint32_t Over255(std::uint32_t x) { return x / 255u; }

// The pixel BlendModulatedRow makes of one source pixel over one target pixel.
inline std::uint32_t BlendModulated(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
    const std::uint32_t a = Over255((s >> 24) * alpha);
    const std::uint32_t keep = 255u - a;
    std::uint32_t out = (a + Over255(keep * (d >> 24))) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (Over255(((s >> shift) & 0xFFu) * a) + Over255(keep * ((d >> shift) & 0xFFu))) << shift;
    return out;
}

// The pixel BlendPixelAlphaRow makes of one source pixel over one target pixel.
inline std::uint32_t BlendPixelAlpha(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const std::uint32_t keep = 255u - a;
    std::uint32_t out = (((255u * a) >> 8) + ((keep * (d >> 24)) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((((s >> shift) & 0xFFu) * a) >> 8) + ((keep * ((d >> shift) & 0xFFu)) >> 8)) << shift;
    return out;
}

// The pixel BlendTintedRow makes of one source pixel over one target pixel.
inline std::uint32_t BlendTinted(std::uint32_t s, std::uint32_t d, const std::uint32_t mod[4]) {
    const std::uint32_t a = ((s >> 24) * mod[3]) / 255u;
    const std::uint32_t keep = 255u - a;
    std::uint32_t out = (a + keep * (d >> 24) / 255u) << 24;
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        const std::uint32_t tinted = ((s >> shift) & 0xFFu) * mod[c] / 255u;
        out |= (tinted * a / 255u + keep * ((d >> shift) & 0xFFu) / 255u) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Each pixel's alpha (in the low byte of its 32 bits) in all four 16-bit lanes of its channels:
// the two low pixels' and the two high ones'.
inline void SpreadAlpha(__m128i alpha32, __m128i& low, __m128i& high) {
    const __m128i twice = _mm_or_si128(alpha32, _mm_slli_epi32(alpha32, 16));
    low = _mm_unpacklo_epi32(twice, twice);
    high = _mm_unpackhi_epi32(twice, twice);
}

// x / 255 rounded down in each 16-bit lane, exact for every 16-bit x.
inline __m128i LanesOver255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }
#endif

}  // namespace

bool OnBuffer() {
    KitState& k = Kit();
    return k.software_renderer && SDL_GetRenderTarget(k.renderer) == k.back_buffer && !SDL_RenderIsClipEnabled(k.renderer);
}

bool ReadBufferPart(const SDL_Rect& part, BufferRows& rows) {
    KitState& k = Kit();
    if (!BufferScratchReady()) return false;
    SDL_Texture* scratch = k.images.buffer_scratch.texture;
    void* pixels = nullptr;
    if (SDL_LockTexture(scratch, &part, &pixels, &rows.pitch) != 0) return false;
    rows.first = static_cast<std::uint8_t*>(pixels);
    // The buffer's own format, which SDL copies row by row without converting.
    if (SDL_RenderReadPixels(k.renderer, &part, SDL_PIXELFORMAT_ARGB8888, pixels, rows.pitch) != 0) {
        SDL_UnlockTexture(scratch);
        return false;
    }
    return true;
}

bool WriteBufferPart(const SDL_Rect& part) {
    KitState& k = Kit();
    SDL_Texture* scratch = k.images.buffer_scratch.texture;
    SDL_UnlockTexture(scratch);
    return SDL_RenderCopy(k.renderer, scratch, &part, &part) == 0;
}

void BlendModulatedRow(const std::uint32_t* from, std::uint32_t* to, int count, int alpha) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lane_ff = _mm_set1_epi16(0xFF);
    const __m128i alpha_lanes_ff = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i times = _mm_set1_epi32(alpha);
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        // Each product is below 65,536, so 16-bit lanes hold it.
        const __m128i a32 = LanesOver255(_mm_mullo_epi16(_mm_srli_epi32(s, 24), times));
        __m128i a_low, a_high;
        SpreadAlpha(a32, a_low, a_high);
        // The source's alpha lane as 255, so that its product over 255 is a itself.
        const __m128i s_low = _mm_or_si128(_mm_unpacklo_epi8(s, zero), alpha_lanes_ff);
        const __m128i s_high = _mm_or_si128(_mm_unpackhi_epi8(s, zero), alpha_lanes_ff);
        const __m128i low = _mm_add_epi16(LanesOver255(_mm_mullo_epi16(s_low, a_low)),
                                          LanesOver255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(a_low, lane_ff))));
        const __m128i high = _mm_add_epi16(LanesOver255(_mm_mullo_epi16(s_high, a_high)),
                                           LanesOver255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(a_high, lane_ff))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) to[x] = BlendModulated(from[x], to[x], static_cast<std::uint32_t>(alpha));
}

void BlendPixelAlphaRow(const std::uint32_t* from, std::uint32_t* to, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lane_ff = _mm_set1_epi16(0xFF);
    const __m128i alpha_lanes_ff = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i alpha_byte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i alpha = _mm_and_si128(s, alpha_byte);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alpha_byte);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;  // all four leave the target
        __m128i a_low, a_high;
        SpreadAlpha(_mm_srli_epi32(s, 24), a_low, a_high);
        // The source's alpha lane is multiplied by 255, the target's by 255 - a, as SDL's.
        const __m128i m_low = _mm_or_si128(a_low, alpha_lanes_ff);
        const __m128i m_high = _mm_or_si128(a_high, alpha_lanes_ff);
        const __m128i low = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m_low), 8),
                                          _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(a_low, lane_ff)), 8));
        const __m128i high = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m_high), 8),
                                           _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(a_high, lane_ff)), 8));
        const __m128i blended = _mm_packus_epi16(low, high);
        const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, kept)));
    }
#endif
    for (; x < count; ++x) to[x] = BlendPixelAlpha(from[x], to[x]);
}

void BlendTintedRow(const std::uint32_t* from, std::uint32_t* to, int count, const int tint[3], int alpha) {
    // Blue, green, red and alpha, as the bytes of a pixel are in its 32 bits.
    const std::uint32_t mod[4] = {static_cast<std::uint32_t>(tint[2]), static_cast<std::uint32_t>(tint[1]),
                                  static_cast<std::uint32_t>(tint[0]), static_cast<std::uint32_t>(alpha)};
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lane_ff = _mm_set1_epi16(0xFF);
    const __m128i alpha_lanes_ff = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i times = _mm_set_epi16(static_cast<short>(mod[3]), static_cast<short>(mod[2]), static_cast<short>(mod[1]),
                                        static_cast<short>(mod[0]), static_cast<short>(mod[3]), static_cast<short>(mod[2]),
                                        static_cast<short>(mod[1]), static_cast<short>(mod[0]));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        // Tinted and faded: every lane times its own factor over 255, the alpha lane the opacity.
        const __m128i s_low = LanesOver255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), times));
        const __m128i s_high = LanesOver255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), times));
        // The alpha a of each pixel in all four of its lanes; the colours taken at a / 255 of
        // themselves, the alpha lane at 255 / 255, so that it stays a.
        const __m128i a_pairs = _mm_srli_epi64(s_low, 48);
        const __m128i a_pairs_high = _mm_srli_epi64(s_high, 48);
        const __m128i a_low = _mm_shufflelo_epi16(_mm_shufflehi_epi16(a_pairs, 0), 0);
        const __m128i a_high = _mm_shufflelo_epi16(_mm_shufflehi_epi16(a_pairs_high, 0), 0);
        const __m128i low = _mm_add_epi16(LanesOver255(_mm_mullo_epi16(s_low, _mm_or_si128(a_low, alpha_lanes_ff))),
                                          LanesOver255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(a_low, lane_ff))));
        const __m128i high = _mm_add_epi16(LanesOver255(_mm_mullo_epi16(s_high, _mm_or_si128(a_high, alpha_lanes_ff))),
                                           LanesOver255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(a_high, lane_ff))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < count; ++x) to[x] = BlendTinted(from[x], to[x], mod);
}

bool SdlBlendsAsPixelAlphaRow() {
    // SDL's x86-64 build blends pictures by their own alpha with its MMX blitter, whose
    // arithmetic BlendPixelAlphaRow follows; elsewhere it takes other ways, rounded otherwise.
#if defined(__x86_64__)
    return SDL_HasMMX() == SDL_TRUE;
#else
    return false;
#endif
}

bool BlendOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, int x, int y, int alpha) {
    if (!OnBuffer() || alpha < 0 || alpha > 255 || picture.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        (alpha == 255 && !SdlBlendsAsPixelAlphaRow()))
        return false;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    const SDL_Rect target{x, y, part.w, part.h};
    SDL_Rect landed;
    if (!SDL_IntersectRect(&target, &buffer, &landed)) return true;  // SDL's blit too draws nothing
    const auto* first = static_cast<const std::uint8_t*>(picture.pixels) +
                        static_cast<std::ptrdiff_t>(part.y + landed.y - y) * picture.pitch +
                        static_cast<std::ptrdiff_t>(part.x + landed.x - x) * 4;
    return WorkOnBuffer(landed, [&](std::uint32_t* row, int row_y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(first + static_cast<std::ptrdiff_t>(row_y) * picture.pitch);
        if (alpha == 255) BlendPixelAlphaRow(from, row, landed.w);
        else BlendModulatedRow(from, row, landed.w, alpha);
    });
}

bool BlendTintedOntoBuffer(const SDL_Surface& picture, const SDL_Rect& part, int x, int y, const int tint[3], int alpha) {
    if (!OnBuffer() || alpha < 0 || alpha > 255 || picture.format->format != SDL_PIXELFORMAT_ARGB8888 ||
        part.x < 0 || part.y < 0 || part.x + part.w > picture.w || part.y + part.h > picture.h)
        return false;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    const SDL_Rect target{x, y, part.w, part.h};
    SDL_Rect landed;
    if (!SDL_IntersectRect(&target, &buffer, &landed)) return true;  // SDL's blit too draws nothing
    const auto* first = static_cast<const std::uint8_t*>(picture.pixels) +
                        static_cast<std::ptrdiff_t>(part.y + landed.y - y) * picture.pitch +
                        static_cast<std::ptrdiff_t>(part.x + landed.x - x) * 4;
    return WorkOnBuffer(landed, [&](std::uint32_t* row, int row_y) {
        BlendTintedRow(reinterpret_cast<const std::uint32_t*>(first + static_cast<std::ptrdiff_t>(row_y) * picture.pitch), row,
                       landed.w, tint, alpha);
    });
}

void BlendFillRow(std::uint32_t* row, int count, Color color, int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    const auto keep = static_cast<std::uint16_t>(255u - a);
    // The colour as SDL premultiplies it, once for the whole fill, laid out as a pixel's bytes
    // are in memory, whatever the machine's byte order.
    const std::uint32_t add_pixel = (a << 24) | ((((color >> 16) & 0xFFu) * a / 255u) << 16) |
                                    ((((color >> 8) & 0xFFu) * a / 255u) << 8) | ((color & 0xFFu) * a / 255u);
    std::uint8_t add[4 * kBlock];
    for (int i = 0; i < kBlock; ++i) std::memcpy(add + 4 * i, &add_pixel, 4);
    auto* bytes = reinterpret_cast<std::uint8_t*>(row);
    const int whole = count / kBlock * kBlock;
    for (int x = 0; x < whole; x += kBlock) {
        std::uint8_t* block = bytes + 4 * x;
        for (int i = 0; i < 4 * kBlock; ++i) block[i] = BlendByte(block[i], keep, add[i]);
    }
    for (int i = 4 * whole; i < 4 * count; ++i) bytes[i] = BlendByte(bytes[i], keep, add[i % 4]);
}

bool FillBlendedOnBuffer(const SDL_Rect& area, Color color, int alpha) {
    if (!OnBuffer() || alpha < 1 || alpha > 254) return false;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    SDL_Rect part;
    if (!SDL_IntersectRect(&area, &buffer, &part)) return true;  // SDL's fill too draws nothing
    return WorkOnBuffer(part, [&](std::uint32_t* row, int) { BlendFillRow(row, part.w, color, alpha); });
}

void ForgetBufferScratch() {
    BufferScratch& scratch = Kit().images.buffer_scratch;
    if (scratch.texture) SDL_DestroyTexture(scratch.texture);
    scratch = BufferScratch{};
}

}  // namespace sdl_kit
