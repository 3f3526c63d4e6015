// The desktop icons are the ship itself: at 32 pixels the sheet's own cell, at whole multiples
// the same pixels enlarged, and between them the same picture with its coverage kept.
#include <gtest/gtest.h>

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

TEST(Icons, ABetweenSizeKeepsTheShipsCoverageAndColours) {
    const Image sheet = Sheet();
    Image cell(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) cell.At(x, y) = sheet.At(x, y);
    const Image icon = assetgen::DrawIcon(sheet, 48);
    // Area averaging: the covered area grows with the square of the scale.
    EXPECT_NEAR(TotalAlpha(icon), TotalAlpha(cell) * 1.5f * 1.5f, 0.01f);
    for (const Rgba& p : icon.px) {
        ASSERT_LE(p.a, 1.0f);
        // Nothing of the neighbour cell.
        if (p.a > 0) {
            ASSERT_LE(p.r, 1.0f + 1e-5f);
        }
    }
    // The right edge column takes from the ship's last column only.
    EXPECT_NEAR(icon.At(47, 1).r, 1.0f, 1e-5f);
}

}  // namespace
