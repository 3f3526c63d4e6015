// Kept lines of text: a line drawn into the window or onto the back buffer is rasterised once,
// at its size and colour, and kept in a fixed pool; drawn again it is blended straight into the
// pixels from what was kept, so a hint, a page or the panel's figures cost no glyph work frame
// after frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit.h"

namespace sdl_kit {

struct SizedFont;

constexpr int kKeptLines = 48;         // distinct lines kept at once; the least recently drawn gives way
constexpr int kKeptTextBytes = 160;    // a longer line is drawn glyph by glyph as before

// One line as SDL's software renderer would blend its glyphs: per pixel of its box, the glyph's
// alpha after the line's opacity and its colour already multiplied by that alpha, so a frame's
// blend is one multiply and divide a channel. Made again only when its text, size, colour or
// opacity is new (a new window size is a new text size).
struct KeptLine {
    bool active;
    char text[kKeptTextBytes];
    int size;
    Color color;
    int alpha;
    // Glyphs whose drawn pixels overlap cannot be blended as one; such a line is left to SDL.
    bool blendable;
    int left;    // the box's left edge from the pen position; glyphs may reach left of it
    int width;   // pixels
    int height;
    std::vector<std::uint32_t> pixels;         // width x height: A << 24 | R << 16 | G << 8 | B
    std::vector<std::int32_t> spans;           // per row: first and one past the last drawn pixel
    std::uint64_t last_drawn;
};

struct KeptLines {
    KeptLine lines[kKeptLines];
    std::uint64_t draws;  // counts draws, for the least recently drawn
    int made;             // lines rasterised since start-up, for tests
};

// Draws `text` at (x, y) of the render target (the window, or the back buffer) from the kept
// line, making it first when it is new. False, with nothing drawn, where only SDL's own blending
// gives the same pixels: another renderer than SDL's software one, a window whose pixels are
// not 32-bit, white text in the window or at full opacity (which SDL blends by another routine),
// a line too long to keep, or glyphs that overlap.
bool DrawKeptLine(SizedFont& sized, int x, int y, const char* text, Color color, int alpha);
// Every kept line dropped (shutdown, or a font size's glyphs freed).
void ForgetKeptLines();
// Lines rasterised since start-up.
int KeptLinesMade();
// On unless a test switches kept lines off, to compare them with SDL's own glyph by glyph.
bool& KeptLinesOn();

}  // namespace sdl_kit
