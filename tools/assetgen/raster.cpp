// Our small raster library: shapes, paints and blending on float RGBA images; stateless.
#include "tools/assetgen/raster.h"

namespace assetgen {

namespace {

// Draws by asking functions about points: a Shape returns a signed distance in pixels, negative
// inside, and a Paint returns a colour. The builders capture their arguments by value, and the
// combinators wrap shapes in further shapes. Fill samples both at pixel centres, turns distance
// into edge coverage and passes the result to BlendPixel, which mixes it into the image. Shaded
// also derives its light from the shape's distances, while noise and blur work apart from shapes.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Len(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

// Takes 0xRRGGBB: 0xFF8000 gives red 1, green about 0.502 and blue 0.
Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f,
            static_cast<float>((rgb >> 8) & 255) / 255.0f, static_cast<float>(rgb & 255) / 255.0f,
            alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Alpha is left alone; a k above 1 can push colours past 1, which BlendPixel clamps.
Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Image::Image(int width, int height, Rgba fill)
    : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}

void BlendPixel(Image& img, int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
    float sa = Clamp01(c.a * coverage);
    // Besides saving work, this keeps oa above zero for the divisions below.
    if (sa <= 0.0f) return;
    Rgba& d = img.At(x, y);
    // Source-over with straight alpha: half-opaque white on opaque black has sa 0.5, da 0.5 and oa
    // 1, giving grey 0.5.
    float da = d.a * (1.0f - sa);
    float oa = sa + da;
    d.r = (Clamp01(c.r) * sa + d.r * da) / oa;
    d.g = (Clamp01(c.g) * sa + d.g * da) / oa;
    d.b = (Clamp01(c.b) * sa + d.b * da) / oa;
    d.a = oa;
}

// x and y may be negative or run past the edge, since BlendPixel drops pixels outside dst.
void Composite(Image& dst, const Image& src, int x, int y, float opacity) {
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx) BlendPixel(dst, x + sx, y + sy, src.At(sx, sy), opacity);
}

// Overwrites colour and alpha without blending, so it can also make pixels transparent again.
void ClearRect(Image& img, int x, int y, int w, int h, Rgba c) {
    for (int yy = std::max(0, y); yy < std::min(img.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.w, x + w); ++xx) img.At(xx, yy) = c;
}

// The box is half-open and cuts the shape off, so it must leave room for the soft edge.
void Fill(Image& img, const Box& box, const Shape& shape, const Paint& paint) {
    int x0 = std::max(0, box.x0), y0 = std::max(0, box.y0);
    int x1 = std::min(img.w, box.x1), y1 = std::min(img.h, box.y1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Coverage runs from 1 half a pixel inside the edge to 0 half a pixel outside; an edge
            // right through the centre gives 0.5.
            float cov = Clamp01(0.5f - shape(px, py));
            if (cov > 0.0f) BlendPixel(img, x, y, paint(px, py), cov);
        }
    }
}

void Fill(Image& img, const Box& box, const Shape& shape, Rgba colour) {
    Fill(img, box, shape, Flat(colour));
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Distance scaled by the gradient length: close to the true distance near the edge.
    return [=](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = Len(nx, ny);
        float g = Len(nx / rx, ny / ry);
        // At the centre the gradient vanishes, so the depth is given directly instead of dividing
        // by zero.
        if (g < 1e-6f) return -std::min(rx, ry);
        // With rx 10 and ry 5, a point 11 right of the centre has k 1.1 and g 0.11, giving about
        // 0.95 where the true distance is 1.
        return (k * k - 1.0f) / (2.0f * g);
    };
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Half-extents of the inner box that remains once the radius is taken off; the radius must not
    // exceed half the shorter side, or they turn negative.
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        // The first term measures outside the inner box, the second is the negative depth within
        // it; taking off the radius moves the edge back out and rounds the corners.
        return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
               radius;
    };
}

Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
        float dd = bax * bax + bay * bay;
        // Position of the nearest point on the segment; clamping gives the round ends, and a
        // zero-length segment becomes a circle.
        float h = dd > 0.0f ? Clamp01((pax * bax + pay * bay) / dd) : 0.0f;
        return Len(pax - bax * h, pay - bay * h) - r;
    };
}

// Points come as x, y pairs and the outline closes itself, as j starts at the last point. With no
// points the distance stays 1e30 and nothing is drawn.
Shape Polygon(std::vector<float> xy) {
    return [pts = std::move(xy)](float x, float y) {
        std::size_t n = pts.size() / 2;
        float best = 1e30f;
        bool inside = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
            float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            float dd = ex * ex + ey * ey;
            float h = dd > 0.0f ? Clamp01((wx * ex + wy * ey) / dd) : 0.0f;
            best = std::min(best, Len(wx - ex * h, wy - ey * h));
            // Even-odd crossing count. The strict comparison on both ends counts a vertex shared
            // by two edges consistently and skips level edges, so yj - yi is never zero in the
            // division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape Subtract(Shape a, Shape b) {
    // Negating b turns it inside out, so points within b become outside.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape Grow(Shape a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
Shape Ring(Shape a, float width) {
    // The band straddles the old edge: width 2 reaches 1 px to either side.
    return [=](float x, float y) { return std::fabs(a(x, y)) - width * 0.5f; };
}
Shape Rotate(Shape a, float cx, float cy, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        // The sample point is turned backwards so that the shape turns forwards, which is
        // clockwise on screen because y runs down.
        return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}
Shape MirrorX(Shape a, float axis_x) {
    // Keeps the original and adds its reflection: with the axis at 16, x 20 also looks at x 12.
    return [=](float x, float y) { return std::min(a(x, y), a(2.0f * axis_x - x, y)); };
}

Shape Enlarge(Shape a, float k) {
    // Multiplying the distance back by k keeps it in output pixels, so edges stay one pixel soft
    // at any size. Scaling is about the origin.
    return [=](float x, float y) { return a(x / k, y / k) * k; };
}

Paint Flat(Rgba c) {
    return [=](float, float) { return c; };
}

Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
    float dx = x1 - x0, dy = y1 - y0, dd = dx * dx + dy * dy;
    return [=](float x, float y) {
        float t = dd > 0.0f ? Clamp01(((x - x0) * dx + (y - y0) * dy) / dd) : 0.0f;
        return Mix(c0, c1, t);
    };
}

Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, Clamp01(Len(x - cx, y - cy) / r)); };
}

Paint EnlargePaint(Paint p, float k) {
    return [=](float x, float y) { return p(x / k, y / k); };
}

Paint Shaded(const Shape& shape, const Tones& t, float cx, float cy, float radius) {
    return [=](float x, float y) {
        // Light comes from the upper left: the across-the-body term and the edge normal.
        const float lx = -0.6f, ly = -0.8f;
        float across = ((x - cx) * lx + (y - cy) * ly) / radius;
        float d = shape(x, y);
        // Central differences give the outward normal, at the cost of four more shape calls per
        // pixel.
        float gx = shape(x + 0.5f, y) - shape(x - 0.5f, y);
        float gy = shape(x, y + 0.5f) - shape(x, y - 0.5f);
        float gl = Len(gx, gy);
        // Positive where the edge faces the light; zero where the distance is flat and has no
        // direction.
        float facing = gl > 1e-4f ? -(gx * lx + gy * ly) / gl : 0.0f;
        float rim = Clamp01(1.0f + d / 1.6f);  // 1 at the edge, 0 deeper than 1.6 px
        float v = 0.55f * across + 0.75f * rim * facing;
        // Bands with a half-pixel soft step, so the tones stay crisp at 1x.
        auto step = [](float edge, float val) { return Clamp01((val - edge) * 6.0f + 0.5f); };
        // The thresholds rise, so each later mix covers the one before: v 0.5 passes -0.25 and
        // 0.30 but not 0.72, and ends as the light tone.
        Rgba c = Mix(t.shadow, t.base, step(-0.25f, v));
        c = Mix(c, t.light, step(0.30f, v));
        c = Mix(c, t.highlight, step(0.72f, v));
        return c;
    };
}

void DrawShaded(Image& img, const Box& box, const Shape& shape, const Tones& t, float cx, float cy,
                float radius, float outline) {
    // The grown silhouette goes down first and the body covers its middle, leaving the outline as
    // a rim. The box must hold the grown shape.
    if (outline > 0.0f) Fill(img, box, Grow(shape, outline), t.outline);
    Fill(img, box, shape, Shaded(shape, t, cx, cy, radius));
}

// The same inputs give the same value, with unsigned overflow wrapping as intended. The low 24
// bits fit a float exactly, and the result includes both 0 and 1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

float ValueNoise(float x, float y, int period_x, int period_y, std::uint32_t seed) {
    // floor, not a plain cast, keeps negative input continuous: -0.25 lies in cell -1 at 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothing brings the slope to zero at cell borders, which hides the grid.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    // Brings negative cells into range, so -1 with period 8 becomes 7 and the noise tiles. Periods
    // must be positive.
    auto wrap = [](int v, int p) { return static_cast<std::uint32_t>(((v % p) + p) % p); };
    std::uint32_t x0 = wrap(ix, period_x), x1 = wrap(ix + 1, period_x);
    std::uint32_t y0 = wrap(iy, period_y), y1 = wrap(iy + 1, period_y);
    float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    float c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Image Blur(const Image& src, int radius) {
    // Premultiplied box blur, three passes each way: close to a Gaussian.
    int w = src.w, h = src.h;
    std::vector<float> buf(static_cast<std::size_t>(w) * h * 4), tmp(buf.size());
    for (std::size_t i = 0; i < src.px.size(); ++i) {
        const Rgba& p = src.px[i];
        // Weighting colour by alpha keeps the hidden colour of transparent pixels from bleeding
        // into the result.
        buf[4 * i] = p.r * p.a;
        buf[4 * i + 1] = p.g * p.a;
        buf[4 * i + 2] = p.b * p.a;
        buf[4 * i + 3] = p.a;
    }
    // The divisor stays the same at the borders, so outside counts as transparent and edges fade.
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 6; ++pass) {
        bool horizontal = pass % 2 == 0;
        int len = horizontal ? w : h, lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line) {
            for (int c = 0; c < 4; ++c) {
                auto idx = [&](int i) {
                    int x = horizontal ? i : line, y = horizontal ? line : i;
                    return (static_cast<std::size_t>(y) * w + x) * 4 + c;
                };
                float sum = 0.0f;
                for (int i = -radius; i <= radius; ++i)
                    if (i >= 0 && i < len) sum += buf[idx(i)];
                for (int i = 0; i < len; ++i) {
                    tmp[idx(i)] = sum * norm;
                    // The window slides by one entry, so the cost doesn't grow with the radius: at
                    // i 5 with radius 2, entry 3 leaves and 8 enters.
                    int out = i - radius, in = i + radius + 1;
                    if (out >= 0) sum -= buf[idx(out)];
                    if (in < len) sum += buf[idx(in)];
                }
            }
        }
        // The next pass reads what this one wrote, and after the last one buf holds the result.
        buf.swap(tmp);
    }
    Image out(w, h);
    for (std::size_t i = 0; i < out.px.size(); ++i) {
        float a = buf[4 * i + 3];
        // Undoes the weighting; pixels with almost no alpha keep the image's default fill rather
        // than divide by nearly zero.
        if (a > 1e-6f)
            out.px[i] = {buf[4 * i] / a, buf[4 * i + 1] / a, buf[4 * i + 2] / a, std::min(a, 1.0f)};
    }
    return out;
}

}  // namespace assetgen
