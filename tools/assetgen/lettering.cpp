// Lettering through FreeType: the face opened by OpenFont lives until CloseFont.
#include "tools/assetgen/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>

namespace assetgen {

namespace {

// One library and one face serve the whole process, and RenderText and FitSize work on them
// without taking a handle. Every successful OpenFont needs its CloseFont before the next OpenFont,
// which would overwrite both pointers.
FT_Library library = nullptr;
FT_Face face = nullptr;

// Outline coverage at a pixel: the mask dilated by a disc of radius r, anti-aliased.
float Dilated(const Mask& m, int x, int y, float r) {
    // Offsets past ceil(r) lie at least r + 1 away, where the weight is already zero, so this
    // square holds the whole disc.
    int ir = static_cast<int>(std::ceil(r));
    float best = 0.0f;
    for (int oy = -ir; oy <= ir; ++oy) {
        for (int ox = -ir; ox <= ir; ++ox) {
            // The weight falls from 1 to 0 over the one pixel around the rim. With r = 2, a
            // distance of 1 gives 1.5, clamped to 1; a distance of 2 gives 0.5; the corner at 2.83
            // gives 0.
            float weight = std::clamp(r + 0.5f - std::sqrt(static_cast<float>(ox * ox + oy * oy)),
                                      0.0f, 1.0f);
            if (weight <= 0.0f) continue;
            // The strongest neighbour wins instead of a sum, so coverage stays within 0..1 however
            // much ink lies under the disc. Mask::At reads 0 outside the mask, which lets callers
            // pass pixels in the padding.
            best = std::max(best, m.At(x + ox, y + oy) * weight);
        }
    }
    return best;
}

}  // namespace

bool OpenFont(const char* path) {
    if (FT_Init_FreeType(&library) != 0) return false;
    if (FT_New_Face(library, path, 0, &face) != 0) {
        // The library is released and cleared here, so a failed open leaves nothing for CloseFont
        // to free.
        FT_Done_FreeType(library);
        library = nullptr;
        return false;
    }
    return true;
}

void CloseFont() {
    // The face goes first because FT_Done_FreeType also destroys the faces of its library.
    // Clearing both pointers makes a second call harmless and makes RenderText return an empty
    // mask.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
}

Mask RenderText(const char* text, int pixel_size, int tracking) {
    Mask out;
    if (!face) return out;
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
    // First pass: the ink bounds; second pass: the drawing.
    struct Glyph {
        int x, y;  // top-left of the bitmap relative to the pen origin on the baseline
        int w, h;
        std::vector<unsigned char> bits;
    };
    std::vector<Glyph> glyphs;
    int pen = 0;
    FT_UInt previous = 0;
    // The bounds start inside out, so min_x stays above max_x until a glyph with ink arrives; the
    // test after the loop relies on that.
    int min_x = INT_MAX, min_y = INT_MAX, max_x = INT_MIN, max_y = INT_MIN;
    for (const char* c = text; *c; ++c) {
        // Each byte is looked up as a character code of its own, 0..255; the cast keeps bytes
        // above 127 from turning negative. Multi-byte sequences are not joined.
        FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
            // FreeType gives kerning and advances in 1/64 pixel, so the shift by 6 yields whole
            // pixels: 128 becomes 2 and -64 becomes -1.
            pen += static_cast<int>(k.x >> 6);
        }
        // A glyph that fails to load is left out: the pen stays put, and the next kerning pair
        // still uses the glyph before it.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // bitmap_top counts upwards from the baseline while y grows downwards here, hence the
        // sign: a top of 20 gives y = -20.
        Glyph g{pen + slot->bitmap_left, -slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                static_cast<int>(slot->bitmap.rows), {}};
        // The bits are copied because the face has a single glyph slot, which the next
        // FT_Load_Glyph overwrites. The source is stepped by pitch, since its rows may be wider
        // than the ink.
        g.bits.resize(static_cast<std::size_t>(g.w) * g.h);
        for (int row = 0; row < g.h; ++row)
            for (int col = 0; col < g.w; ++col)
                g.bits[static_cast<std::size_t>(row) * g.w + col] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + col];
        // A space has no bitmap: it moves the pen but not the bounds, so spaces at either end of
        // the text are cropped away.
        if (g.w > 0 && g.h > 0) {
            min_x = std::min(min_x, g.x);
            min_y = std::min(min_y, g.y);
            max_x = std::max(max_x, g.x + g.w);
            max_y = std::max(max_y, g.y + g.h);
        }
        glyphs.push_back(std::move(g));
        // Tracking is added after the last glyph too, but doesn't widen the mask, whose size comes
        // from the ink alone.
        pen += static_cast<int>(slot->advance.x >> 6) + tracking;
        previous = index;
    }
    if (min_x > max_x) return out;
    out.w = max_x - min_x;
    out.h = max_y - min_y;
    out.a.assign(static_cast<std::size_t>(out.w) * out.h, 0.0f);
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < g.h; ++row) {
            for (int col = 0; col < g.w; ++col) {
                float v = g.bits[static_cast<std::size_t>(row) * g.w + col] / 255.0f;
                float& d = out.a[static_cast<std::size_t>(g.y - min_y + row) * out.w +
                                 (g.x - min_x + col)];
                d = std::min(1.0f, d + v);  // overlapping glyph edges add up
            }
        }
    }
    return out;
}

int FitSize(const char* text, int max_w, int max_h, int tracking) {
    int best = 1;
    // The search climbs one pixel size at a time and stops at the first that overflows. Size 1 is
    // returned without being measured, so even that may exceed a tiny box; text without ink fits
    // at every size and ends at 400.
    for (int size = 2; size <= 400; ++size) {
        Mask m = RenderText(text, size, tracking);
        if (m.w > max_w || m.h > max_h) break;
        best = size;
    }
    return best;
}

Mask FitText(const char* text, int max_w, int max_h, int tracking) {
    return RenderText(text, FitSize(text, max_w, max_h, tracking), tracking);
}

void DrawLettering(Image& img, const Mask& m, int x, int y, const LetterStyle& style) {
    // The outline reaches up to half a pixel beyond its width, so the margin is rounded up plus
    // one: a width of 2.5 gives 4.
    int pad = static_cast<int>(std::ceil(style.outline_width)) + 1;
    // A shadow without an offset would lie right under the shape, so it isn't drawn.
    bool has_shadow = style.shadow.a > 0.0f && (style.shadow_dx != 0 || style.shadow_dy != 0);
    // Shadow, then outline, then fill, each over the whole padded area.
    if (has_shadow) {
        for (int my = -pad; my < m.h + pad; ++my)
            for (int mx = -pad; mx < m.w + pad; ++mx) {
                float cov = style.outline_width > 0 ? Dilated(m, mx, my, style.outline_width)
                                                    : m.At(mx, my);
                BlendPixel(img, x + mx + style.shadow_dx, y + my + style.shadow_dy, style.shadow,
                           cov);
            }
    }
    if (style.outline_width > 0) {
        for (int my = -pad; my < m.h + pad; ++my)
            for (int mx = -pad; mx < m.w + pad; ++mx)
                BlendPixel(img, x + mx, y + my, style.outline, Dilated(m, mx, my, style.outline_width));
    }
    for (int my = 0; my < m.h; ++my)
        for (int mx = 0; mx < m.w; ++mx) {
            // The fill is evaluated only where there is ink, and at the pixel's centre: mask pixel
            // 0 asks for 0.5.
            float cov = m.At(mx, my);
            if (cov > 0.0f)
                BlendPixel(img, x + mx, y + my,
                           style.fill(static_cast<float>(mx) + 0.5f, static_cast<float>(my) + 0.5f),
                           cov);
        }
}

void DrawLetteringCentred(Image& img, const Mask& m, int x, int y, int w, int h,
                          const LetterStyle& style) {
    // Only the ink is centred; outline and shadow don't count. An odd remainder goes right or
    // below: a mask 50 wide in a box of 101 gets 25 pixels on the left and 26 on the right. Ink
    // larger than the box sticks out on both sides.
    DrawLettering(img, m, x + (w - m.w) / 2, y + (h - m.h) / 2, style);
}

}  // namespace assetgen
