// Text in DejaVu Sans: the font, read into memory and opened once at start-up and set to each
// size as its glyphs are made, and per text size its glyphs (ASCII 32..126), each a texture of
// its own made the first time it is drawn and kept until shutdown, so a size costs only the
// glyphs it shows and drawing known text allocates nothing. A line drawn into the window on the
// software renderer is kept whole besides (kit_kept_text.h).
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"
#include "platform/system.h"

namespace sdl_kit {
namespace {

constexpr int kMinTextSize = 1;      // pixels
constexpr int kMaxTextSize = 256;    // pixels

void FreeGlyphs(SizedFont& sized) {
    for (Glyph& glyph : sized.glyphs)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    sized = SizedFont{};
}

bool SetSize(int size) {
    TextState& text = Kit().text;
    if (text.font_size != size) {
        if (TTF_SetFontSize(text.font, size) != 0) return false;
        text.font_size = size;
    }
    return true;
}

SDL_Surface* RenderGlyph(int index) {
    const Uint16 ch = static_cast<Uint16>(kFirstGlyph + index);
    return ch == ' ' ? nullptr : TTF_RenderGlyph_Blended(Kit().text.font, ch, SDL_Color{255, 255, 255, 255});
}

void MakeGlyph(const SizedFont& sized, int index, Glyph& glyph) {
    TextState& text = Kit().text;
    glyph.made = true;
    if (!SetSize(sized.size)) return;
    const Uint16 ch = static_cast<Uint16>(kFirstGlyph + index);
    // Rendered first: the metrics then come from the glyph the font just loaded, where asked
    // first they load it a second time.
    SDL_Surface* rendered = RenderGlyph(index);
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
    TTF_GlyphMetrics(text.font, ch, &min_x, &max_x, &min_y, &max_y, &advance);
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
    TextState& text = Kit().text;
    if (text.font) TTF_CloseFont(text.font);
    text.font = nullptr;
    SDL_free(text.font_bytes);
    text.font_bytes = nullptr;
    text.font_size = 0;
}

// Tried once; a font that cannot be had is reported, and text is then not shown.
bool FontOpen() {
    TextState& text = Kit().text;
    if (text.font) return true;
    if (text.font_missing) return false;
    constexpr int kOpeningSize = 16;  // any: each size is set before its glyphs are made
    const std::string font = Kit().sim.font_path.empty() ? FontFilePath() : Kit().sim.font_path;
    const char* path = font.c_str();
    std::size_t length = 0;
    errno = 0;
    text.font_bytes = SDL_LoadFile(path, &length);
    SDL_RWops* bytes = text.font_bytes && length <= static_cast<std::size_t>(SDL_MAX_SINT32)
                           ? SDL_RWFromConstMem(text.font_bytes, static_cast<int>(length))
                           : nullptr;
    text.font = bytes ? TTF_OpenFontRW(bytes, 1, kOpeningSize) : nullptr;
    text.font_size = kOpeningSize;
    text.font_missing = text.font == nullptr;
    if (text.font_missing) {
        const bool unread = text.font_bytes == nullptr;
        std::fprintf(stderr, "blazewick: %s: %s; text is not shown\n", path,
                     unread && errno != 0 ? std::strerror(errno)
                     : unread            ? "cannot be read"
                                         : "not a font this game can read");
        CloseFont();
        return false;
    }
    // FreeType reads the rest of the font's tables at its first glyph, whatever the
    // size: paid here rather than in the frame of a scene's first text.
    SDL_FreeSurface(TTF_RenderGlyph_Blended(text.font, 'A', SDL_Color{255, 255, 255, 255}));
    return true;
}

SizedFont* FontFor(int size) {
    TextState& text = Kit().text;
    for (SizedFont& sized : text.sized_fonts)
        if (sized.size == size) return &sized;
    if (!FontOpen()) return nullptr;
    SizedFont* slot = nullptr;
    for (SizedFont& sized : text.sized_fonts)
        if (sized.size == 0) {
            slot = &sized;
            break;
        }
    if (!slot) {
        // More sizes than the table holds: the oldest gives way.
        slot = &text.sized_fonts[text.next_font_to_replace];
        text.next_font_to_replace = (text.next_font_to_replace + 1) % kMaxTextSizes;
        FreeGlyphs(*slot);
    }
    slot->size = size;
    return slot;
}

void DrawGlyphs(SizedFont& sized, int x, int y, const char* text, Color color, int alpha) {
    if (DrawKeptLine(sized, x, y, text, color, alpha)) return;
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

const Glyph& MadeGlyph(SizedFont& sized, int index) {
    Glyph& glyph = sized.glyphs[index];
    if (!glyph.made) MakeGlyph(sized, index, glyph);
    return glyph;
}

SDL_Surface* GlyphRaster(const SizedFont& sized, int index) {
    if (!Kit().text.font || !SetSize(sized.size)) return nullptr;
    return RenderGlyph(index);
}

void DrawTextInWindow(int x, int y, int size, const char* text, Color color) {
    if (size < kMinTextSize || size > kMaxTextSize) return;
    SizedFont* sized = FontFor(size);
    if (sized) DrawGlyphs(*sized, x, y, text, color, 255);
}

int TextWidth(int size, const char* text) {
    if (size < kMinTextSize || size > kMaxTextSize) return 0;
    SizedFont* sized = FontFor(size);
    if (!sized) return 0;
    int width = 0;
    for (const char* p = text; *p; ++p) {
        int index = static_cast<unsigned char>(*p) - kFirstGlyph;
        if (index < 0 || index >= kGlyphCount) index = '?' - kFirstGlyph;
        Glyph& glyph = sized->glyphs[index];
        if (!glyph.made) MakeGlyph(*sized, index, glyph);
        width += glyph.advance;
    }
    return width;
}

void OpenText() {
    if (Kit().sim.no_render) return;
    FontOpen();
    // The glyph tables are written here once: the first lookup of a size reads every table, and
    // a page's first touch is a fault, dear on a virtual machine, which would
    // otherwise fall in the frame of a scene's first text.
    for (SizedFont& sized : Kit().text.sized_fonts) sized = SizedFont{};
}

void ShutdownText() {
    TextState& text = Kit().text;
    for (SizedFont& sized : text.sized_fonts) FreeGlyphs(sized);
    ForgetKeptLines();
    text.next_font_to_replace = 0;
    CloseFont();
    text.font_missing = false;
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
    if (k.sim.no_render || k.unseen || k.overdrawn) return 0;
    SizedFont* sized = FontFor(k.text_size);
    if (!sized) return 0;  // no font: text is simply not shown
    BeforeDraw();
    const int alpha = k.blend_mode == BlendAlpha ? k.blend_alpha : 255;
    if (edge_color != 0) {
        constexpr int kEdgeOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (const auto& d : kEdgeOffsets) DrawGlyphs(*sized, x + d[0], y + d[1], text, edge_color, alpha);
    }
    DrawGlyphs(*sized, x, y, text, color, alpha);
    return 0;
}
