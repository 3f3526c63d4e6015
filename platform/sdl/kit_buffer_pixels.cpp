// The kit's own work on the back buffer's pixels: blended fills as a plain loop over each row.
#include "platform/sdl/kit_buffer_pixels.h"

#include <cstddef>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// x / 255 rounded down for each of two channels held in the halves of `pair`, each below
// 65,536: exact over that range, and no carry crosses from one half into the other.
inline std::uint32_t PairOver255(std::uint32_t pair) {
    return ((pair + 0x00010001u + ((pair >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline std::uint32_t BlendPixel(std::uint32_t p, std::uint32_t keep, std::uint32_t add_rb, std::uint32_t add_ag) {
    // Red and blue, then alpha and green, two channels at once; each product fits its half.
    const std::uint32_t rb = PairOver255((p & 0x00FF00FFu) * keep) + add_rb;
    const std::uint32_t ag = PairOver255(((p >> 8) & 0x00FF00FFu) * keep) + add_ag;
    return rb | (ag << 8);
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

}  // namespace

void BlendFillRow(std::uint32_t* row, int count, Color color, int alpha) {
    const auto a = static_cast<std::uint32_t>(alpha);
    const std::uint32_t keep = 255u - a;
    // The colour as SDL premultiplies it, once for the whole fill.
    const std::uint32_t r = ((color >> 16) & 0xFFu) * a / 255u;
    const std::uint32_t g = ((color >> 8) & 0xFFu) * a / 255u;
    const std::uint32_t b = (color & 0xFFu) * a / 255u;
    const std::uint32_t add_rb = (r << 16) | b;
    const std::uint32_t add_ag = (a << 16) | g;
    int x = 0;
    // Blocks of a fixed length, which the compiler turns into vector code at -O2.
    constexpr int kBlock = 8;
    for (; x + kBlock <= count; x += kBlock)
        for (int i = 0; i < kBlock; ++i) row[x + i] = BlendPixel(row[x + i], keep, add_rb, add_ag);
    for (; x < count; ++x) row[x] = BlendPixel(row[x], keep, add_rb, add_ag);
}

bool FillBlendedOnBuffer(const SDL_Rect& area, Color color, int alpha) {
    KitState& k = Kit();
    if (!k.software_renderer || alpha < 1 || alpha > 254 || SDL_GetRenderTarget(k.renderer) != k.back_buffer ||
        SDL_RenderIsClipEnabled(k.renderer))
        return false;
    const SDL_Rect buffer{0, 0, kScreenWidth, kScreenHeight};
    SDL_Rect part;
    if (!SDL_IntersectRect(&area, &buffer, &part)) return true;  // SDL's fill too draws nothing
    if (!BufferScratchReady()) return false;
    SDL_Texture* scratch = k.images.buffer_scratch.texture;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch, &part, &pixels, &pitch) != 0) return false;
    // The buffer's own format, which SDL copies row by row without converting.
    if (SDL_RenderReadPixels(k.renderer, &part, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) != 0) {
        SDL_UnlockTexture(scratch);
        return false;
    }
    for (int y = 0; y < part.h; ++y)
        BlendFillRow(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * pitch),
                     part.w, color, alpha);
    SDL_UnlockTexture(scratch);
    // A plain copy back: no blending, no modulation, the same format.
    return SDL_RenderCopy(k.renderer, scratch, &part, &part) == 0;
}

void ForgetBufferScratch() {
    BufferScratch& scratch = Kit().images.buffer_scratch;
    if (scratch.texture) SDL_DestroyTexture(scratch.texture);
    scratch = BufferScratch{};
}

}  // namespace sdl_kit
