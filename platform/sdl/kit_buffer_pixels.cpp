// The kit's own work on the back buffer's pixels: blended fills as a plain loop over each row.
#include "platform/sdl/kit_buffer_pixels.h"

#include <cstddef>
#include <cstring>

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

}  // namespace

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
