// The text's record: the font, read whole and opened once, and per text size the glyphs made
// so far. Part of the platform record.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/kit_kept_text.h"

namespace sdl_kit {

constexpr int kFirstGlyph = 32;
constexpr int kLastGlyph = 126;
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;
constexpr int kMaxTextSizes = 8;  // distinct text sizes kept at once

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

// One open font serves every size: opening it at a scene's first text would stall
// that frame, and setting a size is cheap. Its glyphs are the same as a font opened at the size.
// FreeType reads a glyph's outline and hinting through many small seeks and reads: from the
// file that is two system calls each, most of a new glyph's time
// (bench/README.md), so the font is read whole first and opened from memory. The bytes outlive the font.
struct TextState {
    void* font_bytes;
    TTF_Font* font;
    int font_size;      // the size the font is set to; 0: none yet
    bool font_missing;  // tried once and failed; text is then never drawn
    SizedFont sized_fonts[kMaxTextSizes];
    int next_font_to_replace;
    KeptLines kept;  // lines drawn into the window, kept rasterised
};

// The glyph of `index` (0 for the first printable character) at the font's size, made first
// when it is new.
const Glyph& MadeGlyph(SizedFont& sized, int index);
// The glyph's raster as its texture was made from (white, alpha for coverage), or nullptr; the
// caller frees it. Only for glyphs with a texture.
SDL_Surface* GlyphRaster(const SizedFont& sized, int index);

}  // namespace sdl_kit
