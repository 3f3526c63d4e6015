// Text in DejaVu Sans: one glyph atlas (ASCII 32..126) per text size, built the first time
// the size is used and kept until shutdown, so drawing text allocates nothing.
#include <SDL_ttf.h>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
constexpr int kMaxAtlases = 8;       // distinct text sizes kept at once
constexpr int kMinTextSize = 1;      // pixels
constexpr int kMaxTextSize = 256;    // pixels
constexpr int kAtlasWidth = 1024;    // pixels; glyphs wrap onto further rows
constexpr int kGlyphPadding = 1;     // pixels between glyphs, so filtering never bleeds

struct Glyph {
    SDL_Rect source;  // in the atlas
    int offset_x;     // from the pen position to the glyph box's left edge
    int advance;
};

struct FontAtlas {
    int size;  // 0: unused
    SDL_Texture* texture;
    Glyph glyphs[kGlyphCount];
};

FontAtlas atlases[kMaxAtlases];
int next_atlas_to_replace;
bool font_missing;  // tried once and failed; text is then never drawn

void FreeAtlas(FontAtlas& atlas) {
    if (atlas.texture) SDL_DestroyTexture(atlas.texture);
    atlas = FontAtlas{};
}

bool BuildAtlas(FontAtlas& atlas, int size) {
    TTF_Font* font = TTF_OpenFont(kFontPath, size);
    if (!font) {
        font_missing = true;
        return false;
    }
    SDL_Surface* rendered[kGlyphCount] = {};
    const SDL_Color white{255, 255, 255, 255};
    int pen_x = 0;
    int pen_y = 0;
    int row_height = 0;
    for (int i = 0; i < kGlyphCount; ++i) {
        const Uint16 ch = static_cast<Uint16>(kFirstGlyph + i);
        int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
        TTF_GlyphMetrics(font, ch, &min_x, &max_x, &min_y, &max_y, &advance);
        Glyph& glyph = atlas.glyphs[i];
        glyph.advance = advance;
        glyph.offset_x = min_x < 0 ? min_x : 0;
        rendered[i] = ch == ' ' ? nullptr : TTF_RenderGlyph_Blended(font, ch, white);
        const int w = rendered[i] ? rendered[i]->w : 0;
        const int h = rendered[i] ? rendered[i]->h : 0;
        if (pen_x + w > kAtlasWidth) {
            pen_x = 0;
            pen_y += row_height + kGlyphPadding;
            row_height = 0;
        }
        glyph.source = SDL_Rect{pen_x, pen_y, w, h};
        pen_x += w + kGlyphPadding;
        if (h > row_height) row_height = h;
    }
    TTF_CloseFont(font);
    const int atlas_height = pen_y + row_height > 0 ? pen_y + row_height : 1;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, kAtlasWidth, atlas_height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = sheet != nullptr;
    if (ok) {
        SDL_FillRect(sheet, nullptr, 0);
        for (int i = 0; i < kGlyphCount; ++i) {
            if (!rendered[i]) continue;
            SDL_SetSurfaceBlendMode(rendered[i], SDL_BLENDMODE_NONE);
            SDL_Rect place = atlas.glyphs[i].source;
            SDL_BlitSurface(rendered[i], nullptr, sheet, &place);
        }
        atlas.texture = SDL_CreateTextureFromSurface(Kit().renderer, sheet);
        ok = atlas.texture != nullptr;
        SDL_FreeSurface(sheet);
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    if (!ok) return false;
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    atlas.size = size;
    return true;
}

FontAtlas* AtlasFor(int size) {
    for (FontAtlas& atlas : atlases)
        if (atlas.size == size) return &atlas;
    if (font_missing) return nullptr;
    FontAtlas* slot = nullptr;
    for (FontAtlas& atlas : atlases)
        if (atlas.size == 0) {
            slot = &atlas;
            break;
        }
    if (!slot) {
        // More sizes than the table holds: the oldest atlas gives way.
        slot = &atlases[next_atlas_to_replace];
        next_atlas_to_replace = (next_atlas_to_replace + 1) % kMaxAtlases;
        FreeAtlas(*slot);
    }
    return BuildAtlas(*slot, size) ? slot : nullptr;
}

void DrawGlyphs(const FontAtlas& atlas, int x, int y, const char* text, Color color, int alpha) {
    SDL_SetTextureColorMod(atlas.texture, static_cast<Uint8>(color >> 16),
                           static_cast<Uint8>(color >> 8), static_cast<Uint8>(color));
    SDL_SetTextureAlphaMod(atlas.texture, static_cast<Uint8>(alpha));
    int pen_x = x;
    for (const char* p = text; *p; ++p) {
        int index = static_cast<unsigned char>(*p) - kFirstGlyph;
        // Outside printable ASCII: drawn as a question mark.
        if (index < 0 || index >= kGlyphCount) index = '?' - kFirstGlyph;
        const Glyph& glyph = atlas.glyphs[index];
        if (glyph.source.w > 0) {
            const SDL_Rect target{pen_x + glyph.offset_x, y, glyph.source.w, glyph.source.h};
            SDL_RenderCopy(Kit().renderer, atlas.texture, &glyph.source, &target);
        }
        pen_x += glyph.advance;
    }
}

}  // namespace

void ShutdownText() {
    for (FontAtlas& atlas : atlases) FreeAtlas(atlas);
    next_atlas_to_replace = 0;
    font_missing = false;
}

}  // namespace sdl_kit

using namespace sdl_kit;

int SetTextSize(int size) {
    if (size < kMinTextSize || size > kMaxTextSize) return -1;
    Kit().text_size = size;
    // Rasterise now, in a scene's set-up, rather than at the first frame that shows text.
    if (Kit().initialised && !Kit().sim.no_render) AtlasFor(size);
    return 0;
}

int DrawText(int x, int y, const char* text, Color color, Color edge_color) {
    KitState& k = Kit();
    if (!k.initialised || !text) return -1;
    if (k.sim.no_render) return 0;
    const FontAtlas* atlas = AtlasFor(k.text_size);
    if (!atlas) return 0;  // no font: text is simply not shown
    const int alpha = k.blend_mode == 1 ? k.blend_alpha : 255;
    if (edge_color != 0) {
        constexpr int kEdgeOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const auto& d : kEdgeOffsets) DrawGlyphs(*atlas, x + d[0], y + d[1], text, edge_color, alpha);
    }
    DrawGlyphs(*atlas, x, y, text, color, alpha);
    return 0;
}
