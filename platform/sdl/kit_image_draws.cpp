// Drawing the image table's pictures onto the back buffer: whole, turned and enlarged, or a
// region of one, under the current blend, opacity and tint.
#include <cmath>
#include <numbers>

#include "platform/kit.h"
#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Whether a picture is drawn blended (its alpha and the blend opacity) or copied opaque.
bool Blended(int transparent) {
    const KitState& k = Kit();
    return transparent != 0 || (k.blend_mode == BlendAlpha && k.blend_alpha < 255);
}

bool Tinted() {
    const KitState& k = Kit();
    return k.tint[0] != 255 || k.tint[1] != 255 || k.tint[2] != 255;
}

int Opacity() {
    const KitState& k = Kit();
    return k.blend_mode == BlendAlpha ? k.blend_alpha : 255;
}

// Smaller blended pictures are left to SDL: reading the buffer back and copying it again costs
// about what SDL's own blend of a few hundred pixels does.
constexpr int kOwnBlendMinPixels = 64 * 64;

SDL_RendererFlip FlipOf(int flip) { return flip != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE; }

}  // namespace

void ApplyPictureState(SDL_Texture* texture, int transparent) {
    const KitState& k = Kit();
    const int alpha = Opacity();
    // Opaque pictures ignore their own alpha, unless the blend mode asks for a see-through draw.
    SDL_SetTextureBlendMode(texture, Blended(transparent) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(k.tint[0]), static_cast<Uint8>(k.tint[1]),
                           static_cast<Uint8>(k.tint[2]));
}

}  // namespace sdl_kit

using namespace sdl_kit;

int DrawImage(int x, int y, int handle, int transparent) {
    ImageEntry* image = LookupImage(handle);
    if (!image) return -1;
    if (Kit().sim.no_render || Kit().unseen || Kit().overdrawn) return 0;
    SDL_Renderer* renderer = Kit().renderer;
    if (Blended(transparent)) {
        BeforeDraw();
        const SDL_Rect& visible = VisibleOf(*image);
        if (visible.w <= 0) return 0;
        const SDL_Rect source{image->source.x + visible.x, image->source.y + visible.y, visible.w, visible.h};
        const SDL_Rect target{x + visible.x, y + visible.y, visible.w, visible.h};
        // A large one (the title's logo, the prompt) blended by the kit from its kept pixels:
        // at full opacity from its blend worked out ahead.
        if (visible.w * visible.h >= kOwnBlendMinPixels && image->kept_pixels && !Tinted()) {
            if (Opacity() == 255 && BlendKeptPicture(handle, *image->kept_pixels, image->source, visible, x, y))
                return 0;
            if (BlendOntoBuffer(*image->kept_pixels, source, target.x, target.y, Opacity())) return 0;
        }
        ApplyPictureState(image->texture, transparent);
        return SDL_RenderCopy(renderer, image->texture, &source, &target) == 0 ? 0 : -1;
    }
    BeforeOpaqueDraw(x, y, image->width, image->height);
    const SDL_Rect target{x, y, image->width, image->height};
    if (Tinted()) {
        SDL_Texture* copy = TintedPicture(handle, *image);
        if (copy) return SDL_RenderCopy(renderer, copy, nullptr, &target) == 0 ? 0 : -1;
    }
    ApplyPictureState(image->texture, transparent);
    return SDL_RenderCopy(renderer, image->texture, &image->source, &target) == 0 ? 0 : -1;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                     int flip) {
    const ImageEntry* image = LookupImage(handle);
    if (!image || !std::isfinite(scale) || !std::isfinite(angle)) return -1;
    if (Kit().sim.no_render || Kit().unseen || Kit().overdrawn || scale <= 0.0) return 0;
    BeforeDraw();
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
    ImageEntry* image = LookupImage(handle);
    if (!image) return -1;
    if (w <= 0 || h <= 0 || Kit().sim.no_render || Kit().unseen || Kit().overdrawn) return 0;
    BeforeDraw();
    // Only the part of the source that lies on the picture is drawn, where it would have been;
    // blended, only the part with pixels to show.
    SDL_Rect source{sx, sy, w, h};
    const SDL_Rect whole{0, 0, image->width, image->height};
    const SDL_Rect& bounds = Blended(transparent) ? VisibleOf(*image) : whole;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&source, &bounds, &visible)) return 0;
    SDL_Rect target{dx + (visible.x - sx), dy + (visible.y - sy), visible.w, visible.h};
    if (flip != 0) target.x = dx + (sx + w - (visible.x + visible.w));
    const SDL_Rect in_texture{image->source.x + visible.x, image->source.y + visible.y, visible.w, visible.h};
    // Blended under a tint (the panel's shadowed digits) or below full opacity, unmirrored, from
    // its kept pixels: by the kit. SDL's generated blitter for these costs several times the
    // kit's reading back and copying again, even for a digit; its blend by a picture's own alpha
    // alone is quick, and stays SDL's.
    if (Blended(transparent) && flip == 0 && image->kept_pixels && (Tinted() || Opacity() < 255) &&
        (Tinted() ? BlendTintedOntoBuffer(*image->kept_pixels, in_texture, target.x, target.y, Kit().tint, Opacity())
                  : BlendOntoBuffer(*image->kept_pixels, in_texture, target.x, target.y, Opacity())))
        return 0;
    ApplyPictureState(image->texture, transparent);
    return SDL_RenderCopyEx(Kit().renderer, image->texture, &in_texture, &target, 0.0, nullptr,
                            FlipOf(flip)) == 0
               ? 0
               : -1;
}
