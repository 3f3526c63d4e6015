// The pictures hold their content where the game cuts them: every cell the game draws has
// something in it, shared rows of the score sheet stay clear, and the overlays and sprites
// are transparent where the background must show.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/picture_files.h"

namespace {

struct Rgba8 {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::uint8_t Alpha(int x, int y) const { return px[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; }
};

Rgba8 LoadPicture(PictureId id) {
    Rgba8 out;
    std::string path = (std::filesystem::path(ASSETS_DIR) / PictureFileOf(id).path).string();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr)) return {};
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    return out;
}

// Pixels of the rectangle that are not fully transparent.
int InkIn(const Rgba8& p, int x, int y, int w, int h) {
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) n += p.Alpha(xx, yy) > 0;
    return n;
}

struct Region {
    PictureId picture;
    int x, y, w, h;
    const char* what;
};

// Cell `index` of the picture's grid, as the game cuts it.
Region Cell(PictureId id, int index, const char* what) {
    const PictureGrid& grid = PictureFileOf(id).grid;
    return {id, grid.cell_width * (index % grid.across), grid.cell_height * (index / grid.across),
            grid.cell_width, grid.cell_height, what};
}

TEST(PictureLayout, EveryRegionTheGameDrawsHasSomethingInIt) {
    const Region regions[] = {
        Cell(PictureUnit, 0, "ship"),           Cell(PictureUnit, 1, "spinner"),
        Cell(PictureUnit, 2, "dart"),           Cell(PictureUnit, 3, "weaver"),
        Cell(PictureUnitVanish, 0, "ship flash"), Cell(PictureUnitVanish, 3, "weaver flash"),
        Cell(PictureShot, 0, "straight shot"),  Cell(PictureShot, 1, "spread shot"),
        Cell(PictureShot, 3, "round bullet"),   Cell(PictureShot, 4, "bar"),
        Cell(PictureShot, 5, "fast bar"),       Cell(PictureItem, 0, "life"),
        Cell(PictureItem, 1, "energy"),         Cell(PictureItem, 2, "bomb"),
        Cell(PictureItem, 3, "power"),          Cell(PictureItem, 4, "coin"),
        Cell(PictureItem, 15, "level marker"),  Cell(PictureEffect, 0, "burst frame 0"),
        Cell(PictureEffect, 2 * PictureFileOf(PictureEffect).grid.across + 7, "boss blast frame 7"),
        {PictureScoreSheet, 0, 0, 128, 16, "score label"},
        {PictureScoreSheet, 0, 16, 128, 22, "high-score label"},
        {PictureScoreSheet, 0, 52, 128, 16, "level label"},
        {PictureWeaponPanel, 0, 100, 150, 25, "cursor"},
        {PictureResultSheet, 0, 0, 220, 70, "heading"},
        {PictureResultSheet, 0, 200, 512, 50, "prompt"},
    };
    for (const Region& r : regions) {
        const char* path = PictureFileOf(r.picture).path;
        Rgba8 p = LoadPicture(r.picture);
        ASSERT_GT(p.w, 0) << path;
        EXPECT_GT(InkIn(p, r.x, r.y, r.w, r.h), 6) << path << ": " << r.what;
    }
    Rgba8 score = LoadPicture(PictureScoreSheet), panel = LoadPicture(PictureWeaponPanel),
          end = LoadPicture(PictureResultSheet);
    for (int d = 0; d < 10; ++d) {
        EXPECT_GT(InkIn(score, 12 * d, 38, 12, 16), 6) << "small digit " << d;
        EXPECT_GT(InkIn(score, 23 * (d % 5), 70 + 23 * (d / 5), 23, 23), 6) << "large digit " << d;
        EXPECT_GT(InkIn(end, 60 * (d % 5), 70 + 60 * (d / 5), 60, 60), 6) << "result digit " << d;
    }
    for (int n = 0; n <= 6; ++n) EXPECT_GT(InkIn(panel, 21 * n, 80, 20, 20), 6) << "weapon level " << n;
    for (int i = 0; i < 3; ++i) EXPECT_GT(InkIn(panel, 0, 26 * i, 150, 26), 6) << "weapon row " << i;
}

TEST(PictureLayout, TheSmallDigitsAndTheLevelLabelShareNoInk) {
    // Small digits are cut from rows 38-53 and the level label from rows 52-67: the two
    // shared rows must stay empty under the digits, or each would show part of the other.
    Rgba8 score = LoadPicture(PictureScoreSheet);
    ASSERT_EQ(score.w, 128);
    EXPECT_EQ(InkIn(score, 0, 52, 120, 2), 0);
}

TEST(PictureLayout, OverlaysAreTransparentAroundTheirContent) {
    // Drawn over the whole window or over the play field: corners must let the scene show.
    for (PictureId id : {PictureTitleLogo, PictureTitlePrompt, PictureUnit, PictureShot, PictureItem,
                         PictureEffect, PictureBoss, PictureBombEffect, PictureLevelUp}) {
        const char* name = PictureFileOf(id).path;
        Rgba8 p = LoadPicture(id);
        ASSERT_GT(p.w, 0) << name;
        EXPECT_EQ(p.Alpha(0, 0), 0) << name;
        EXPECT_EQ(p.Alpha(p.w - 1, p.h - 1), 0) << name;
    }
    // The background is drawn opaque and must have no holes.
    Rgba8 bg = LoadPicture(PictureBackground);
    ASSERT_EQ(bg.w, 640);
    EXPECT_EQ(InkIn(bg, 0, 0, 640, 480), 640 * 480);
    for (std::size_t i = 3; i < bg.px.size(); i += 4) ASSERT_EQ(bg.px[i], 255);
}

TEST(PictureLayout, TheBackgroundTilesWithoutASeam) {
    // The last row runs into the first when the picture repeats: they should differ no more
    // than two neighbouring rows inside the picture usually do.
    Rgba8 bg = LoadPicture(PictureBackground);
    ASSERT_EQ(bg.h, 480);
    auto row_difference = [&](int a, int b) {
        long sum = 0;
        for (int x = 0; x < bg.w; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(bg.px[(static_cast<std::size_t>(a) * bg.w + x) * 4 + c] -
                                bg.px[(static_cast<std::size_t>(b) * bg.w + x) * 4 + c]);
        return sum;
    };
    long inside = 0;
    for (int y = 1; y < 480; ++y) inside = std::max(inside, row_difference(y - 1, y));
    EXPECT_LE(row_difference(479, 0), inside);
}

}  // namespace
