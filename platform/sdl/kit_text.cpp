// Text in DejaVu Sans: the font, read into memory and opened once at start-up and set to each
// size as its glyphs are made, and per text size its glyphs (ASCII 32..126), each a texture of
// its own made the first time it is drawn and kept until shutdown, so a size costs only the
// glyphs it shows and drawing known text allocates nothing.
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
constexpr int kMaxSizes = 8;         // distinct text sizes kept at once
constexpr int kMinTextSize = 1;      // pixels
constexpr int kMaxTextSize = 256;    // pixels

struct Glyph {
    bool made;             // measured and rasterised
    SDL_Texture* texture;  // nullptr: nothing to draw (a space, or a glyph the font lacks)
    int width;             // pixels
    int height;
    int offset_x;          // from the pen position to the glyph box's left edge
    int advance;
};

struct SizedFont {
    int size;  // 0: unused
    Glyph glyphs[kGlyphCount];
};

// One open font serves every size: opening it at a scene's first text would stall that frame,
// and setting a size is cheap. Its glyphs are the same as a font opened at the size. FreeType
// reads a glyph's outline and hinting through many small seeks and reads: from the file that is
// two system calls each, most of a new glyph's time, so the font is read whole first and opened
// from memory. The bytes outlive the font. (Figures in bench/README.md.)
void* font_bytes;
TTF_Font* font;
int font_size;      // the size the font is set to; 0: none yet
bool font_missing;  // tried once and failed; text is then never drawn
SizedFont sized_fonts[kMaxSizes];
int next_font_to_replace;

void FreeGlyphs(SizedFont& sized) {
    for (Glyph& glyph : sized.glyphs)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    sized = SizedFont{};
}

void MakeGlyph(const SizedFont& sized, int index, Glyph& glyph) {
    glyph.made = true;
    if (font_size != sized.size) {
        if (TTF_SetFontSize(font, sized.size) != 0) return;
        font_size = sized.size;
    }
    const Uint16 ch = static_cast<Uint16>(kFirstGlyph + index);
    // Rendered first: the metrics then come from the glyph the font just loaded, where asked
    // first they load it a second time.
    SDL_Surface* rendered =
        ch == ' ' ? nullptr : TTF_RenderGlyph_Blended(font, ch, SDL_Color{255, 255, 255, 255});
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
    TTF_GlyphMetrics(font, ch, &min_x, &max_x, &min_y, &max_y, &advance);
    glyph.advance = advance;
    glyph.offset_x = min_x < 0 ? min_x : 0;
    if (!rendered) return;
    glyph.texture = SDL_CreateTextureFromSurface(Kit().renderer, rendered);
    glyph.width = rendered->w;
    glyph.height = rendered->h;
    SDL_FreeSurface(rendered);
    if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
}

void CloseFont() {
    if (font) TTF_CloseFont(font);
    font = nullptr;
    SDL_free(font_bytes);
    font_bytes = nullptr;
    font_size = 0;
}

// Tried once; a font that cannot be had is reported, and text is then not shown.
bool FontOpen() {
    if (font) return true;
    if (font_missing) return false;
    constexpr int kOpeningSize = 16;  // any: each size is set before its glyphs are made
    const char* path = Kit().sim.font_path.empty() ? kFontPath : Kit().sim.font_path.c_str();
    std::size_t length = 0;
    errno = 0;
    font_bytes = SDL_LoadFile(path, &length);
    SDL_RWops* bytes = font_bytes && length <= static_cast<std::size_t>(SDL_MAX_SINT32)
                           ? SDL_RWFromConstMem(font_bytes, static_cast<int>(length))
                           : nullptr;
    font = bytes ? TTF_OpenFontRW(bytes, 1, kOpeningSize) : nullptr;
    font_size = kOpeningSize;
    font_missing = font == nullptr;
    if (font_missing) {
        const bool unread = font_bytes == nullptr;
        std::fprintf(stderr, "blazewick: %s: %s; text is not shown\n", path,
                     unread && errno != 0 ? std::strerror(errno)
                     : unread            ? "cannot be read"
                                         : "not a font this game can read");
        CloseFont();
        return false;
    }
    // FreeType reads the rest of the font's tables at its first glyph, whatever the size: paid
    // here rather than in the frame of a scene's first text.
    SDL_FreeSurface(TTF_RenderGlyph_Blended(font, 'A', SDL_Color{255, 255, 255, 255}));
    return true;
}

SizedFont* FontFor(int size) {
    for (SizedFont& sized : sized_fonts)
        if (sized.size == size) return &sized;
    if (!FontOpen()) return nullptr;
    SizedFont* slot = nullptr;
    for (SizedFont& sized : sized_fonts)
        if (sized.size == 0) {
            slot = &sized;
            break;
        }
    if (!slot) {
        // More sizes than the table holds: the oldest gives way.
        slot = &sized_fonts[next_font_to_replace];
        next_font_to_replace = (next_font_to_replace + 1) % kMaxSizes;
        FreeGlyphs(*slot);
    }
    slot->size = size;
    return slot;
}

void DrawGlyphs(SizedFont& sized, int x, int y, const char* text, Color color, int alpha) {
    int pen_x = x;
    for (const char* p = text; *p; ++p) {
        int index = static_cast<unsigned char>(*p) - kFirstGlyph;
        // Outside printable ASCII: drawn as a question mark.
        if (index < 0 || index >= kGlyphCount) index = '?' - kFirstGlyph;
        Glyph& glyph = sized.glyphs[index];
        if (!glyph.made) MakeGlyph(sized, index, glyph);
        if (glyph.texture) {
            SDL_SetTextureColorMod(glyph.texture, static_cast<Uint8>(color >> 16),
                                   static_cast<Uint8>(color >> 8), static_cast<Uint8>(color));
            SDL_SetTextureAlphaMod(glyph.texture, static_cast<Uint8>(alpha));
            const SDL_Rect target{pen_x + glyph.offset_x, y, glyph.width, glyph.height};
            SDL_RenderCopy(Kit().renderer, glyph.texture, nullptr, &target);
        }
        pen_x += glyph.advance;
    }
}

}  // namespace

void OpenText() {
    if (Kit().sim.no_render) return;
    FontOpen();
    // The glyph tables are written here once: the first lookup of a size reads every table, and
    // a page's first touch is a fault, dear on a virtual machine, which would otherwise fall in
    // the frame of a scene's first text.
    for (SizedFont& sized : sized_fonts) sized = SizedFont{};
}

void ShutdownText() {
    for (SizedFont& sized : sized_fonts) FreeGlyphs(sized);
    next_font_to_replace = 0;
    CloseFont();
    font_missing = false;
}

}  // namespace sdl_kit

using namespace sdl_kit;

int SetTextSize(int size) {
    if (size < kMinTextSize || size > kMaxTextSize) return -1;
    Kit().text_size = size;
    // The size's table now, in a scene's set-up; its glyphs are made as they are first drawn.
    if (Kit().initialised && !Kit().sim.no_render) FontFor(size);
    return 0;
}

int DrawText(int x, int y, const char* text, Color color, Color edge_color) {
    KitState& k = Kit();
    if (!k.initialised || !text) return -1;
    if (k.sim.no_render) return 0;
    SizedFont* sized = FontFor(k.text_size);
    if (!sized) return 0;  // no font: text is simply not shown
    FlushPendingClear();
    const int alpha = k.blend_mode == 1 ? k.blend_alpha : 255;
    if (edge_color != 0) {
        constexpr int kEdgeOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const auto& d : kEdgeOffsets) DrawGlyphs(*sized, x + d[0], y + d[1], text, edge_color, alpha);
    }
    DrawGlyphs(*sized, x, y, text, color, alpha);
    return 0;
}
