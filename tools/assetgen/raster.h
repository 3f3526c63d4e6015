// Our small raster library: float RGBA images, anti-aliased shapes from signed distances,
// paints (flat, gradients, shaded) and source-over blending. Nothing here keeps state.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Scale(Rgba c, float k);  // colour channels only
Rgba WithAlpha(Rgba c, float a);

struct Image {
    int w = 0;
    int h = 0;
    std::vector<Rgba> px;
    Image() = default;
    Image(int width, int height, Rgba fill = {});
    Rgba& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    const Rgba& At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

// Source-over of c, weighted by coverage 0..1, onto one pixel (ignored outside the image).
void BlendPixel(Image& img, int x, int y, Rgba c, float coverage);
// Copies src over dst with its top-left corner at (x, y).
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Crisp box of pixels, no blending.
void ClearRect(Image& img, int x, int y, int w, int h, Rgba c = {});

// A shape is a signed distance in pixels: negative inside, positive outside.
using Shape = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

struct Box {
    int x0, y0, x1, y1;  // pixel range [x0, x1) x [y0, y1)
};

// Fills the shape inside box with the paint; the edge is anti-aliased over one pixel.
void Fill(Image& img, const Box& box, const Shape& shape, const Paint& paint);
void Fill(Image& img, const Box& box, const Shape& shape, Rgba colour);

// Primitive shapes.
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(float ax, float ay, float bx, float by, float r);
Shape Polygon(std::vector<float> xy);  // x0, y0, x1, y1, ... in order, either winding
// Combinations.
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape a, float by);      // outward by `by` pixels (negative shrinks)
Shape Ring(Shape a, float width);   // a band of `width` centred on the edge
// Turned by `radians` clockwise (y down) about (cx, cy).
Shape Rotate(Shape a, float cx, float cy, float radians);
Shape MirrorX(Shape a, float axis_x);  // the shape together with its mirror image
// Laid out in units k pixels wide: the shape grows k times and measures in pixels still.
Shape Enlarge(Shape a, float k);

Paint Flat(Rgba c);
Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);
// The paint laid out in units k pixels wide, to go with Enlarge.
Paint EnlargePaint(Paint p, float k);

// Four tones for a sprite material: outline, shadow, base, light (and a hot highlight).
struct Tones {
    Rgba outline, shadow, base, light, highlight;
};
// Band-shaded paint for a shape lit from the upper left: the side away from the light and
// a rim along the far edges fall into the shadow band, the near side into the light band.
Paint Shaded(const Shape& shape, const Tones& t, float cx, float cy, float radius);
// Outline (grown by `outline` pixels in the outline tone) then the shaded body.
void DrawShaded(Image& img, const Box& box, const Shape& shape, const Tones& t, float cx, float cy,
                float radius, float outline = 1.0f);

// Deterministic hash noise, 0..1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// Smooth value noise, periodic with period_x / period_y (in lattice cells) for tiling.
float ValueNoise(float x, float y, int period_x, int period_y, std::uint32_t seed);

// Gaussian-like blur of the alpha-weighted image (a few box passes), used for glows.
Image Blur(const Image& src, int radius);

}  // namespace assetgen
