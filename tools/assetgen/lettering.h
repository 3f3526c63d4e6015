// Lettering: text rendered through FreeType into coverage masks and drawn outlined and
// shaded onto our images. The font face is opened once per generator run.
#pragma once

#include <vector>

#include "tools/assetgen/raster.h"

namespace assetgen {

// Coverage 0..1, cropped tight to the ink.
struct Mask {
    int w = 0;
    int h = 0;
    std::vector<float> a;
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[static_cast<std::size_t>(y) * w + x];
    }
};

// False when the face cannot be opened (the generator then stops with an error).
bool OpenFont(const char* path);
void CloseFont();

// The text at `pixel_size` with `tracking` extra pixels between letters.
Mask RenderText(const char* text, int pixel_size, int tracking = 0);
// The largest pixel size whose ink fits max_w x max_h (at least 1).
int FitSize(const char* text, int max_w, int max_h, int tracking = 0);
// The text at that size.
Mask FitText(const char* text, int max_w, int max_h, int tracking = 0);

struct LetterStyle {
    Paint fill;                // evaluated in mask coordinates (0..w, 0..h)
    Rgba outline{};            // drawn around the ink
    float outline_width = 0;   // pixels; 0 for none
    Rgba shadow{};             // a copy of the outlined shape, offset
    int shadow_dx = 0;
    int shadow_dy = 0;
};

// Draws the mask with its top-left corner at (x, y).
void DrawLettering(Image& img, const Mask& m, int x, int y, const LetterStyle& style);
// Centres the ink in the box (x, y, w, h).
void DrawLetteringCentred(Image& img, const Mask& m, int x, int y, int w, int h,
                          const LetterStyle& style);

}  // namespace assetgen
