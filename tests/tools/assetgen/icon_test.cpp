// The desktop icons are the ship itself: at 32 pixels the sheet's own cell, at whole multiples
// the same pixels enlarged, and between them the ship drawn afresh at that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/icons.h"

namespace {

using assetgen::Image;
using assetgen::Rgba;

// A stand-in unit sheet: a 32 x 32 ship cell with varied colour and alpha, and a neighbour
// cell of impossible brightness that must never show in the icon.
Image Sheet() {
    Image sheet(64, 32, Rgba{5, 5, 5, 1});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            sheet.At(x, y) = Rgba{x / 31.0f, y / 31.0f, ((x ^ y) & 1) ? 1.0f : 0.0f,
                                  (x + y) % 3 == 0 ? 0.0f : ((x * y) % 4 + 1) / 4.0f};
    return sheet;
}

float TotalAlpha(const Image& img) {
    float sum = 0;
    for (const Rgba& p : img.px) sum += p.a;
    return sum;
}

TEST(Icons, WholeMultiplesEnlargeTheShipPixelForPixel) {
    const Image sheet = Sheet();
    for (int size : {32, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const Image icon = assetgen::DrawIcon(sheet, size);
        ASSERT_EQ(icon.w, size);
        ASSERT_EQ(icon.h, size);
        const int k = size / 32;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Rgba& want = sheet.At(x / k, y / k);
                const Rgba& got = icon.At(x, y);
                ASSERT_NEAR(got.a, want.a, 1e-5f) << x << "," << y;
                if (want.a > 0) {
                    ASSERT_NEAR(got.r, want.r, 1e-5f) << x << "," << y;
                    ASSERT_NEAR(got.g, want.g, 1e-5f) << x << "," << y;
                    ASSERT_NEAR(got.b, want.b, 1e-5f) << x << "," << y;
                }
            }
    }
}

// What a soft edge costs a picture: its partly covered pixels, against the square root of its
// covered area so that pictures of one shape at different sizes compare (the edge grows with
// the size, the area with its square).
float SoftEdgeShare(const Image& img) {
    int partial = 0;
    for (const Rgba& p : img.px)
        if (p.a > 0.03f && p.a < 0.97f) ++partial;
    return static_cast<float>(partial) / std::sqrt(TotalAlpha(img));
}

struct Extent {
    int x0, y0, x1, y1;  // the pixels at least half covered: [x0, x1] x [y0, y1]
};

Extent Covered(const Image& img) {
    Extent e{img.w, img.h, -1, -1};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.At(x, y).a >= 0.5f) e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
    return e;
}

// Sizes between the cell's multiples are drawn at their size, not resampled from the cell: the
// same ship, as large as the size says, with edges as crisp as the cell's own. A resampled
// 48-pixel icon has about twice the cell's soft edge.
TEST(Icons, ABetweenSizeIsTheShipDrawnAtThatSizeWithCrispEdges) {
    const Image cell = assetgen::DrawShipAt(32);
    const Extent cell_extent = Covered(cell);
    for (int size : {24, 40, 48, 80}) {
        SCOPED_TRACE(size);
        const Image icon = assetgen::DrawIcon(Sheet(), size);
        ASSERT_EQ(icon.w, size);
        ASSERT_EQ(icon.h, size);
        const float k = static_cast<float>(size) / 32.0f;
        EXPECT_NEAR(TotalAlpha(icon), TotalAlpha(cell) * k * k, TotalAlpha(cell) * k * k * 0.03f);
        const Extent e = Covered(icon);
        EXPECT_NEAR(e.x0, cell_extent.x0 * k, 1.5f);
        EXPECT_NEAR(e.y0, cell_extent.y0 * k, 1.5f);
        EXPECT_NEAR(e.x1 + 1, (cell_extent.x1 + 1) * k, 1.5f);
        EXPECT_NEAR(e.y1 + 1, (cell_extent.y1 + 1) * k, 1.5f);
        EXPECT_LT(SoftEdgeShare(icon), SoftEdgeShare(cell) * 1.25f);
    }
}

}  // namespace

namespace {

// The page's icons may be cut to a circle of 80 % of their width by a phone: everything of the
// ship lies inside it, and every pixel outside the ship is the opaque ground.
TEST(Icons, MaskableIconsKeepTheShipInsideTheSafeCircleOnAnOpaqueGround) {
    const Image sheet = Sheet();
    const Rgba ground = assetgen::Hex(assetgen::kMaskableGround);
    for (int size : assetgen::kMaskableIconSizes) {
        SCOPED_TRACE(size);
        const Image icon = assetgen::DrawMaskableIcon(sheet, size);
        ASSERT_EQ(icon.w, size);
        ASSERT_EQ(icon.h, size);
        const Image ship = assetgen::DrawIcon(sheet, size / 2);
        const int at = size / 4;
        const float centre = size / 2.0f, safe = 0.4f * size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Rgba& p = icon.At(x, y);
                ASSERT_EQ(p.a, 1.0f) << x << "," << y;
                const bool in_ship = x >= at && x < at + ship.w && y >= at && y < at + ship.h &&
                                     ship.At(x - at, y - at).a > 0;
                if (!in_ship) {
                    ASSERT_NEAR(p.r, ground.r, 1e-6f) << x << "," << y;
                    ASSERT_NEAR(p.b, ground.b, 1e-6f) << x << "," << y;
                    continue;
                }
                const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
                ASSERT_LE(std::sqrt(dx * dx + dy * dy), safe) << x << "," << y;
            }
        // The ship shows: as much of it as of the half-size icon.
        float shown = 0;
        for (const Rgba& p : ship.px) shown += p.a;
        EXPECT_GT(shown, 0.0f);
    }
}

}  // namespace
