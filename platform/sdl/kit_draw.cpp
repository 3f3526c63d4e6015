// The drawing state every draw reads (blend mode and opacity, picture tint) and rectangles.
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

using namespace sdl_kit;

namespace {

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

// Packs the channels as 0xRRGGBB with the top byte zero. Clamping first keeps an out-of-range
// channel from spilling into its neighbour: (255, 128, 300) gives 0xFF80FF.
Color MakeColor(int red, int green, int blue) {
    return (static_cast<Color>(Clamp255(red)) << 16) | (static_cast<Color>(Clamp255(green)) << 8) |
           static_cast<Color>(Clamp255(blue));
}

int SetBlendMode(BlendMode mode, int param) {
    KitState& k = Kit();
    if (mode == BlendNone) {
        k.blend_mode = BlendNone;
        k.blend_alpha = 255;
        return 0;
    }
    if (mode == BlendAlpha) {
        k.blend_mode = BlendAlpha;
        k.blend_alpha = Clamp255(param);
        return 0;
    }
    return -1;
}

// Read by the picture draws, where 255 in all three leaves a picture's colours as they are;
// DrawRectangle ignores it.
int SetDrawTint(int red, int green, int blue) {
    KitState& k = Kit();
    k.tint[0] = Clamp255(red);
    k.tint[1] = Clamp255(green);
    k.tint[2] = Clamp255(blue);
    return 0;
}

int DrawRectangle(int x1, int y1, int x2, int y2, Color color, int filled) {
    KitState& k = Kit();
    if (k.unseen || k.overdrawn) return k.initialised ? 0 : -1;
    if (!k.initialised) return -1;
    if (x2 <= x1 || y2 <= y1 || k.sim.no_render) return 0;
    const int alpha = k.blend_mode == BlendAlpha ? k.blend_alpha : 255;
    // Blended at opacity 0 every pixel keeps its bytes: SDL would only spend the time.
    if (alpha == 0) return 0;
    BeforeDraw();
    SDL_SetRenderDrawBlendMode(k.renderer, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(k.renderer, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color), static_cast<Uint8>(alpha));
    // The right and bottom edges (x2, y2) are outside.
    const SDL_Rect area{x1, y1, x2 - x1, y2 - y1};
    if (filled != 0 && alpha < 255 && FillBlendedOnBuffer(area, color, alpha)) return 0;
    const int result = filled != 0 ? SDL_RenderFillRect(k.renderer, &area)
                                   : SDL_RenderDrawRect(k.renderer, &area);
    return result == 0 ? 0 : -1;
}
