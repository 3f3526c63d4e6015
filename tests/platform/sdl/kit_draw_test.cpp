// The SDL kit's drawing, checked on the pixels of presented frames.
#include <fstream>
#include <functional>
#include <numbers>

#include "tests/platform/sdl/headless_kit.h"

namespace {

constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;
constexpr std::uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
// Green in colour, but wholly see-through.
constexpr std::uint32_t kClearGreen = 0x0000FF00;

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

using KitDrawing = HeadlessKit;

TEST_F(KitDrawing, TransparencyFlagChoosesBetweenThePicturesAlphaAndOpaqueCopy) {
    // Left half opaque red, right half see-through green.
    const std::string path =
        WritePng("half.png", 8, 8, [](int x, int) { return x < 4 ? kOpaqueRed : kClearGreen; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 255), 1);
    EXPECT_EQ(DrawImage(10, 10, image, 1), 0);
    EXPECT_EQ(DrawImage(30, 10, image, 0), 0);
    Present();
    EXPECT_EQ(last_frame_number_, 1);
    EXPECT_TRUE(Near(Pixel(11, 11), kRed, 0)) << Pixel(11, 11);
    EXPECT_TRUE(Near(Pixel(16, 11), kBlue, 0)) << Pixel(16, 11);  // blue shows through
    EXPECT_TRUE(Near(Pixel(31, 11), kRed, 0)) << Pixel(31, 11);
    EXPECT_TRUE(Near(Pixel(36, 11), kGreen, 0)) << Pixel(36, 11);  // alpha ignored
    EXPECT_TRUE(Near(Pixel(38, 11), kBlue, 0)) << Pixel(38, 11);   // right of the picture
}

TEST_F(KitDrawing, BlendOpacityScalesPicturesAndRectanglesAndModeZeroRestoresIt) {
    const std::string path = WritePng("white.png", 4, 4, [](int, int) { return kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    SetBlendMode(BlendAlpha, 128);
    DrawImage(0, 0, image, 1);
    DrawImage(10, 0, image, 0);  // opaque pictures fade too
    DrawRectangle(20, 0, 24, 4, MakeColor(255, 0, 0), 1);
    SetBlendMode(BlendAlpha, 0);
    DrawRectangle(30, 0, 34, 4, MakeColor(255, 255, 255), 1);
    SetBlendMode(BlendNone, 0);
    DrawImage(40, 0, image, 1);
    Present();
    EXPECT_TRUE(Near(Pixel(1, 1), Rgb{128, 128, 128}, 2)) << Pixel(1, 1);
    EXPECT_TRUE(Near(Pixel(11, 1), Rgb{128, 128, 128}, 2)) << Pixel(11, 1);
    EXPECT_TRUE(Near(Pixel(21, 1), Rgb{128, 0, 0}, 2)) << Pixel(21, 1);
    EXPECT_TRUE(Near(Pixel(31, 1), kBlack, 0)) << Pixel(31, 1);
    EXPECT_TRUE(Near(Pixel(41, 1), kWhite, 0)) << Pixel(41, 1);
}

TEST_F(KitDrawing, TintMultipliesPicturesUntilReset) {
    const std::string path = WritePng("white.png", 4, 4, [](int, int) { return kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    SetDrawTint(255, 128, 0);
    DrawImage(0, 0, image, 1);
    SetDrawTint(255, 255, 255);
    DrawImage(10, 0, image, 1);
    Present();
    EXPECT_TRUE(Near(Pixel(1, 1), Rgb{255, 128, 0}, 1)) << Pixel(1, 1);
    EXPECT_TRUE(Near(Pixel(11, 1), kWhite, 0)) << Pixel(11, 1);
}

TEST_F(KitDrawing, PositiveAngleTurnsClockwiseAboutTheCentre) {
    // 20 x 10: left half red, right half green. A quarter turn clockwise puts red on top.
    const std::string path =
        WritePng("bar.png", 20, 10, [](int x, int) { return x < 10 ? kOpaqueRed : kOpaqueGreen; });
    const int image = LoadImageFile(path.c_str(), 0);
    EXPECT_EQ(DrawImageRotated(100, 100, 1.0, std::numbers::pi / 2, image, 1, 0), 0);
    EXPECT_EQ(DrawImageRotated(300, 100, 2.0, 0.0, image, 1, 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(100, 93), kRed, 0)) << Pixel(100, 93);
    EXPECT_TRUE(Near(Pixel(100, 107), kGreen, 0)) << Pixel(100, 107);
    // Turned, it is 10 wide and 20 tall about (100, 100).
    EXPECT_TRUE(Near(Pixel(93, 100), kBlack, 0)) << Pixel(93, 100);
    EXPECT_TRUE(Near(Pixel(100, 111), kBlack, 0)) << Pixel(100, 111);
    // Scaled 2: 40 x 20 centred on (300, 100).
    EXPECT_TRUE(Near(Pixel(281, 91), kRed, 0)) << Pixel(281, 91);
    EXPECT_TRUE(Near(Pixel(318, 108), kGreen, 0)) << Pixel(318, 108);
    EXPECT_TRUE(Near(Pixel(278, 100), kBlack, 0)) << Pixel(278, 100);
    EXPECT_TRUE(Near(Pixel(300, 111), kBlack, 0)) << Pixel(300, 111);
}

TEST_F(KitDrawing, EnlargedTurnedPicturesLandWhereTheyShouldOnAndAcrossTheEdges) {
    // 20 x 10: left half red, right half green. A quarter turn clockwise at 4 times is 40 wide
    // and 80 tall about the centre, red above it and green below; flipped first, green above.
    const std::string bar_path =
        WritePng("bar.png", 20, 10, [](int x, int) { return x < 10 ? kOpaqueRed : kOpaqueGreen; });
    // Drawn first, larger, so that what it leaves behind would show around the bar.
    const std::string block_path = WritePng("block.png", 30, 30, [](int, int) { return kOpaqueWhite; });
    const int bar = LoadImageFile(bar_path.c_str(), 0);
    const int block = LoadImageFile(block_path.c_str(), 0);
    ASSERT_GT(bar, 0);
    ASSERT_GT(block, 0);
    struct Case {
        int x, y;  // the centre
        int flip;
        int inward;  // +1 or -1: which side of the centre stays on the screen
    };
    const Case cases[] = {
        {100, 100, 0, 1},  // wholly on the screen
        {5, 240, 0, 1},    // across the left edge
        {330, 5, 1, 1},    // across the top edge, flipped
        {635, 475, 0, -1}, // across the bottom right corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.x << "," << c.y);
        DrawImageRotated(500, 300, 2.0, std::numbers::pi / 3, block, 1, 0);
        ClearDrawTarget();
        ASSERT_EQ(DrawImageRotated(c.x, c.y, 4.0, std::numbers::pi / 2, bar, 1, c.flip), 0);
        Present();
        const Rgb above = c.flip != 0 ? kGreen : kRed;
        const Rgb below = c.flip != 0 ? kRed : kGreen;
        const int x = c.x + 10 * c.inward;
        auto on_screen = [](int px, int py) { return px >= 0 && px < 640 && py >= 0 && py < 480; };
        struct Sample {
            int x, y;
            Rgb want;
        };
        const Sample samples[] = {
            {x, c.y - 30, above}, {x, c.y - 5, above}, {x, c.y + 5, below}, {x, c.y + 30, below},
            {c.x + 24 * c.inward, c.y - 10, kBlack},  // beside the bar: 20 to a side
            {x, c.y - 44, kBlack}, {x, c.y + 44, kBlack},  // beyond its ends: 40 to a side
            {500, 300, kBlack},  // the block drawn before the clear is gone
        };
        for (const Sample& s : samples) {
            if (!on_screen(s.x, s.y)) continue;
            EXPECT_TRUE(Near(Pixel(s.x, s.y), s.want, 0)) << s.x << "," << s.y << " is " << Pixel(s.x, s.y);
        }
    }
    // An eighth of a turn: the corners of the turned bar's box stay as they were, and tint and
    // opacity apply to the enlarged picture.
    DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 255), 1);
    SetDrawTint(255, 128, 255);
    SetBlendMode(BlendAlpha, 128);
    ASSERT_EQ(DrawImageRotated(300, 200, 4.0, std::numbers::pi / 4, bar, 1, 0), 0);
    SetBlendMode(BlendNone, 0);
    SetDrawTint(255, 255, 255);
    Present();
    // The box is about 85 x 85; its top left and bottom right corners are off the bar.
    EXPECT_TRUE(Near(Pixel(300 - 38, 200 - 38), kBlue, 0)) << Pixel(262, 162);
    EXPECT_TRUE(Near(Pixel(300 + 38, 200 + 38), kBlue, 0)) << Pixel(338, 238);
    // Red half up and to the left, green half down and to the right, each half blue beneath.
    EXPECT_TRUE(Near(Pixel(300 - 14, 200 - 14), Rgb{128, 0, 127}, 2)) << Pixel(286, 186);
    EXPECT_TRUE(Near(Pixel(300 + 14, 200 + 14), Rgb{0, 64, 127}, 2)) << Pixel(314, 214);
}

TEST_F(KitDrawing, ScaledPicturesAreFilteredSmoothlyAndOwnSizeOnesStayExact) {
    // 2 x 2: a black column and a white one.
    const std::string path =
        WritePng("edge.png", 2, 2, [](int x, int) { return x == 0 ? 0xFF000000u : kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 255), 1);
    EXPECT_EQ(DrawImageRotated(100, 100, 8.0, 0.0, image, 0, 0), 0);  // 16 x 16 about (100, 100)
    EXPECT_EQ(DrawImageRotated(300, 100, 1.0, 0.0, image, 0, 0), 0);
    EXPECT_EQ(DrawImage(200, 100, image, 0), 0);  // after a scaled draw of the same picture
    Present();
    // Black to white across the scaled picture in steps, not one jump.
    int greys = 0;
    for (int x = 92; x < 108; ++x) {
        const Rgb c = Pixel(x, 100);
        EXPECT_TRUE(c.r == c.g && c.g == c.b) << x << ": " << c;
        greys += c.r > 16 && c.r < 240 ? 1 : 0;
        if (x > 92) {
            EXPECT_GE(c.r, Pixel(x - 1, 100).r) << x;
        }
    }
    EXPECT_GE(greys, 4);
    EXPECT_TRUE(Near(Pixel(92, 100), kBlack, 0)) << Pixel(92, 100);
    EXPECT_TRUE(Near(Pixel(107, 100), kWhite, 0)) << Pixel(107, 100);
    for (int x : {299, 200}) {
        for (int y : {99, 100}) {
            const int top = x == 299 ? 99 : 100;
            EXPECT_TRUE(Near(Pixel(x, top + (y - 99)), kBlack, 0)) << x << "," << y;
            EXPECT_TRUE(Near(Pixel(x + 1, top + (y - 99)), kWhite, 0)) << x + 1 << "," << y;
        }
        EXPECT_TRUE(Near(Pixel(x + 2, 100), kBlue, 0)) << x + 2;
    }
}

TEST_F(KitDrawing, RegionDrawsOnlyTheSourceRectangleAtTheDestination) {
    // 8 x 8 quadrants: red, green / blue, white.
    const std::string path = WritePng("quad.png", 8, 8, [](int x, int y) {
        return y < 4 ? (x < 4 ? kOpaqueRed : kOpaqueGreen) : (x < 4 ? kOpaqueBlue : kOpaqueWhite);
    });
    const int image = LoadImageFile(path.c_str(), 0);
    EXPECT_EQ(DrawImageRegion(50, 50, 4, 0, 4, 4, image, 1, 0), 0);  // the green quadrant
    EXPECT_EQ(DrawImageRegion(80, 50, 0, 4, 0, 4, image, 1, 0), 0);  // no width: nothing
    EXPECT_EQ(DrawImageRegion(90, 50, 0, 4, 4, -1, image, 1, 0), 0);  // no height: nothing
    Present();
    EXPECT_TRUE(Near(Pixel(50, 50), kGreen, 0)) << Pixel(50, 50);
    EXPECT_TRUE(Near(Pixel(53, 53), kGreen, 0)) << Pixel(53, 53);
    EXPECT_TRUE(Near(Pixel(54, 50), kBlack, 0)) << Pixel(54, 50);
    EXPECT_TRUE(Near(Pixel(50, 54), kBlack, 0)) << Pixel(50, 54);
    EXPECT_TRUE(Near(Pixel(49, 50), kBlack, 0)) << Pixel(49, 50);
    EXPECT_TRUE(Near(Pixel(80, 50), kBlack, 0)) << Pixel(80, 50);
    EXPECT_TRUE(Near(Pixel(90, 50), kBlack, 0)) << Pixel(90, 50);
}

TEST_F(KitDrawing, RectangleLeavesOutItsRightAndBottomEdges) {
    DrawRectangle(10, 10, 20, 15, MakeColor(255, 255, 255), 1);
    DrawRectangle(100, 10, 110, 15, MakeColor(255, 0, 0), 0);
    DrawRectangle(200, 10, 200, 15, MakeColor(255, 255, 255), 1);  // empty
    Present();
    struct Case {
        int x, y;
        Rgb want;
    };
    const Case cases[] = {
        {10, 10, kWhite}, {19, 14, kWhite}, {20, 10, kBlack}, {10, 15, kBlack}, {9, 10, kBlack},
        {10, 9, kBlack},  // filled
        {100, 10, kRed},  {109, 14, kRed},  {109, 10, kRed},  {104, 12, kBlack}, {110, 12, kBlack},
        {104, 15, kBlack},  // outline
        {200, 10, kBlack},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Pixel(c.x, c.y), c.want, 0)) << c.x << "," << c.y << " is " << Pixel(c.x, c.y);
}

TEST_F(KitDrawing, UnknownOrDeletedHandlesDrawNothing) {
    const std::string path = WritePng("white.png", 4, 4, [](int, int) { return kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    EXPECT_EQ(DrawImage(0, 0, -1, 1), -1);
    EXPECT_EQ(DrawImage(0, 0, 0, 1), -1);
    EXPECT_EQ(DrawImageRotated(5, 5, 1.0, 0.0, -1, 1, 0), -1);
    EXPECT_EQ(DrawImageRegion(0, 0, 0, 0, 4, 4, -1, 1, 0), -1);
    EXPECT_EQ(DeleteImage(-1, 0), -1);
    EXPECT_EQ(DeleteImage(image, 0), 0);
    EXPECT_EQ(DeleteImage(image, 0), -1);
    EXPECT_EQ(DrawImage(0, 0, image, 1), -1);
    EXPECT_EQ(LoadImageFile(PathIn("missing.png").c_str(), 0), -1);
    Present();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_TRUE(Near(Pixel(x, y), kBlack, 0)) << x << "," << y;
}

TEST_F(KitDrawing, GridCellsAreCutRowByRowEachWithItsOwnHandle) {
    // 3 across, 2 down, 4 x 4 cells; the cell index is written in the red channel.
    const std::string path = WritePng("grid.png", 12, 8, [](int x, int y) {
        const std::uint32_t index = static_cast<std::uint32_t>((y / 4) * 3 + x / 4);
        return 0xFF000000u | ((index * 40u) << 16) | 0xFFu;
    });
    int handles[5] = {};
    ASSERT_EQ(LoadImageGrid(path.c_str(), 5, 3, 2, 4, 4, handles, 0), 0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_GT(handles[i], 0);
        for (int j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
        DrawImage(i * 10, 0, handles[i], 0);
    }
    Present();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(Pixel(i * 10, 0), Rgb{i * 40, 0, 255}, 0)) << i << ": " << Pixel(i * 10, 0);
        EXPECT_TRUE(Near(Pixel(i * 10 + 4, 0), kBlack, 0)) << "cell " << i << " is 4 wide";
    }
    // A sheet too small for its cells loads none of them.
    int too_many[8];
    EXPECT_EQ(LoadImageGrid(path.c_str(), 8, 4, 2, 4, 4, too_many, 0), -1);
    for (int h : too_many) EXPECT_EQ(h, -1);
}

TEST_F(KitDrawing, AGridCellDrawsOnlyItsOwnPixelsWhicheverWayItIsDrawn) {
    // 3 across, 2 down, 8 x 8 cells, each its own solid colour. Cell 4 has neighbours on three
    // sides: any of their pixels in a draw of it would show as a colour not a shade of its own.
    auto colour_of = [](int cell) {
        return Rgb{20 + 40 * cell, 235 - 40 * cell, 60 + 30 * (cell % 2)};
    };
    const std::string path = WritePng("cells.png", 24, 16, [&colour_of](int x, int y) {
        const Rgb c = colour_of((y / 8) * 3 + x / 8);
        return 0xFF000000u | static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
    });
    int cells[6] = {};
    ASSERT_EQ(LoadImageGrid(path.c_str(), 6, 3, 2, 8, 8, cells, 0), 0);
    const int cell = cells[4];
    const Rgb own = colour_of(4);
    struct Case {
        const char* how;
        std::function<int()> draw;  // about (100, 100)
    };
    const Case cases[] = {
        {"opaque", [&] { return DrawImage(96, 96, cell, 0); }},
        {"blended", [&] { return DrawImage(96, 96, cell, 1); }},
        {"region", [&] { return DrawImageRegion(96, 96, 0, 0, 8, 8, cell, 1, 0); }},
        {"region flipped", [&] { return DrawImageRegion(96, 96, 2, 2, 6, 6, cell, 0, 1); }},
        {"turned", [&] { return DrawImageRotated(100, 100, 1.0, std::numbers::pi / 5, cell, 1, 0); }},
        {"enlarged", [&] { return DrawImageRotated(100, 100, 3.0, 0.0, cell, 0, 0); }},
        {"shrunk", [&] { return DrawImageRotated(100, 100, 0.6, 0.0, cell, 1, 0); }},
        {"enlarged and turned", [&] { return DrawImageRotated(100, 100, 3.0, 1.0, cell, 1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ClearDrawTarget();
        ASSERT_EQ(c.draw(), 0);
        Present();
        EXPECT_TRUE(Near(Pixel(100, 100), own, 0)) << Pixel(100, 100);
        // Smoothed edges blend the cell's colour with the black around it: every pixel drawn is
        // the cell's colour times one factor.
        for (int y = 70; y < 130; ++y)
            for (int x = 70; x < 130; ++x) {
                const Rgb p = Pixel(x, y);
                const double k = static_cast<double>(p.r) / own.r;  // red is its largest channel
                ASSERT_TRUE(std::abs(p.g - k * own.g) <= 3.0 && std::abs(p.b - k * own.b) <= 3.0)
                    << x << "," << y << " is " << p << ", not a shade of " << own;
            }
    }
}

TEST_F(KitDrawing, APictureLoadedTwiceStillDrawsAfterEitherHandleOrTheSceneIsGone) {
    const std::string path = WritePng("twice.png", 6, 6, [](int, int) { return kOpaqueGreen; });
    const int first = LoadImageFile(path.c_str(), 0);
    const int second = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_NE(first, second);
    ASSERT_EQ(DeleteImage(first, 0), 0);
    EXPECT_EQ(DrawImage(10, 10, first, 0), -1);
    ASSERT_EQ(DrawImage(10, 10, second, 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(12, 12), kGreen, 0)) << Pixel(12, 12);
    // What a scene's end does; the next scene loads it again.
    ASSERT_EQ(DeleteAllImages(0), 0);
    const int again = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(again, 0);
    ASSERT_EQ(DrawImageRotated(50, 50, 2.0, 0.0, again, 0, 0), 0);
    Present();
    EXPECT_TRUE(Near(Pixel(50, 50), kGreen, 0)) << Pixel(50, 50);
}

TEST_F(KitDrawing, TextShowsInItsColourAndNotBelowItsLine) {
    ASSERT_EQ(SetTextSize(20), 0);
    EXPECT_EQ(DrawText(10, 10, "HH", MakeColor(0, 255, 0), 0), 0);
    Present();
    int lit = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb c = Pixel(x, y);
            if (c.r != 0 || c.b != 0) ADD_FAILURE() << "off colour at " << x << "," << y;
            if (c.g > 128) {
                ++lit;
                EXPECT_GE(x, 10);
                EXPECT_GE(y, 10);
                EXPECT_LT(y, 10 + 30);
            }
        }
    EXPECT_GT(lit, 20);
}

TEST_F(KitDrawing, TextLooksTheSameWhateverSizesWereUsedBefore) {
    // Text at 20 drawn alone, then again after other sizes had their glyphs made in between.
    const auto text_at_20 = [this] {
        std::vector<Rgb> pixels;
        for (int y = 100; y < 130; ++y)
            for (int x = 10; x < 120; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    ASSERT_EQ(SetTextSize(20), 0);
    DrawText(10, 100, "Ag 42%", MakeColor(255, 255, 255), MakeColor(0, 0, 255));
    Present();
    const std::vector<Rgb> alone = text_at_20();
    ASSERT_EQ(ShutdownPlatform(), 0);
    ASSERT_EQ(InitPlatform(), 0);
    ASSERT_EQ(SetDrawTarget(kBackBuffer), 0);
    // Each size's capital A at its own size: taller for a larger size.
    const int sizes[] = {31, 9, 20};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(SetTextSize(sizes[i]), 0);
        DrawText(10 + 200 * i, 300, "A", MakeColor(255, 255, 255), 0);
        DrawText(10 + 200 * i, 400, "g 24%", MakeColor(255, 255, 255), 0);
    }
    Present();
    int rows[3] = {};
    for (int i = 0; i < 3; ++i)
        for (int y = 300; y < 360; ++y)
            for (int x = 10 + 200 * i; x < 10 + 200 * i + 40; ++x)
                if (Pixel(x, y).r > 128) {
                    ++rows[i];
                    break;
                }
    EXPECT_GT(rows[0], rows[2]);
    EXPECT_GT(rows[2], rows[1]);
    ClearDrawTarget();
    ASSERT_EQ(SetTextSize(20), 0);
    DrawText(10, 100, "Ag 42%", MakeColor(255, 255, 255), MakeColor(0, 0, 255));
    Present();
    const std::vector<Rgb> after_others = text_at_20();
    int lit = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_TRUE(Near(alone[i], after_others[i], 0)) << "pixel " << i;
        lit += alone[i].r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 40);
}

// The font missing or not a font: one line says which file and why, and text is then simply
// not shown while everything else draws.
struct FontTrouble {
    const char* name;
    const char* contents;  // nullptr: the file is not there
    const char* reason;
};

class KitWithoutItsFont : public HeadlessKit, public ::testing::WithParamInterface<FontTrouble> {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        font_path_ = PathIn(GetParam().name);
        if (GetParam().contents) std::ofstream(font_path_) << GetParam().contents;
        options.font_path = font_path_;
        ::testing::internal::CaptureStderr();  // the font is opened at start-up
    }
    std::string font_path_;
};

TEST_P(KitWithoutItsFont, SaysWhichFileAndWhyAndDrawsEverythingButText) {
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "blazewick: " + font_path_ + ": " + GetParam().reason + "; text is not shown\n");
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(SetTextSize(20), 0);
    EXPECT_EQ(DrawText(10, 10, "HH", MakeColor(255, 255, 255), 0), 0);
    EXPECT_EQ(DrawRectangle(100, 100, 110, 110, MakeColor(0, 255, 0), 1), 0);
    Present();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the font is tried once";
    for (int y = 5; y < 40; ++y)
        for (int x = 5; x < 60; ++x) ASSERT_TRUE(Near(Pixel(x, y), kBlack, 0)) << x << "," << y;
    EXPECT_TRUE(Near(Pixel(105, 105), kGreen, 0)) << Pixel(105, 105);
}

INSTANTIATE_TEST_SUITE_P(Fonts, KitWithoutItsFont,
                         ::testing::Values(FontTrouble{"none.ttf", nullptr, "No such file or directory"},
                                           FontTrouble{"notes.ttf", "not glyphs at all", "not a font this game can read"},
                                           FontTrouble{"empty.ttf", "", "not a font this game can read"}));

TEST_F(KitDrawing, KitStartsAgainAfterShutdownWithAnEmptyImageTable) {
    const std::string path = WritePng("white.png", 4, 4, [](int, int) { return kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    ASSERT_EQ(ShutdownPlatform(), 0);
    ASSERT_EQ(InitPlatform(), 0);
    ASSERT_EQ(SetDrawTarget(kBackBuffer), 0);
    EXPECT_EQ(DrawImage(0, 0, image, 1), -1);
    Present();
    EXPECT_EQ(last_frame_number_, 1);  // frames count again from the new start
    EXPECT_TRUE(Near(Pixel(1, 1), kBlack, 0));
}

TEST_F(KitDrawing, BlendedPicturesWithClearMarginsLandPixelForPixel) {
    // 20 x 10, clear but for one green pixel at (5, 3) and a red block at x 12..14, y 6..7:
    // the clear margins around them are left out of blended draws.
    auto sparse = [](int x, int y) {
        if (x == 5 && y == 3) return kOpaqueGreen;
        return x >= 12 && x <= 14 && y >= 6 && y <= 7 ? kOpaqueRed : kClearGreen;
    };
    const std::string path = WritePng("sparse.png", 20, 10, sparse);
    // The same picture as the second cell of a grid, the first cell opaque white.
    const std::string sheet_path =
        WritePng("sparse_sheet.png", 40, 10, [&sparse](int x, int y) {
            return x < 20 ? kOpaqueWhite : sparse(x - 20, y);
        });
    const std::string clear_path = WritePng("clear.png", 6, 6, [](int, int) { return kClearGreen; });
    const int whole = LoadImageFile(path.c_str(), 0);
    int cells[2] = {};
    ASSERT_EQ(LoadImageGrid(sheet_path.c_str(), 2, 2, 1, 20, 10, cells, 0), 0);
    const int clear = LoadImageFile(clear_path.c_str(), 0);
    ASSERT_GT(whole, 0);
    ASSERT_GT(clear, 0);
    for (const int image : {whole, cells[1]}) {
        SCOPED_TRACE(image == whole ? "a whole picture" : "a grid's cell");
        DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 255), 1);
        EXPECT_EQ(DrawImage(100, 100, image, 1), 0);
        EXPECT_EQ(DrawImage(300, 300, clear, 1), 0);
        EXPECT_EQ(DrawImage(400, 100, image, 0), 0);  // opaque: the clear pixels' green shows
        // Source x 4..15, y 2..9, flipped: source column c lands at 200 + (15 - c).
        EXPECT_EQ(DrawImageRegion(200, 200, 4, 2, 12, 8, image, 1, 1), 0);
        // Source x 13..19 cuts the red block; a region wholly in the clear margin draws nothing.
        EXPECT_EQ(DrawImageRegion(250, 200, 13, 0, 7, 10, image, 1, 0), 0);
        EXPECT_EQ(DrawImageRegion(280, 200, 0, 0, 4, 10, image, 1, 0), 0);
        SetBlendMode(BlendAlpha, 128);
        EXPECT_EQ(DrawImage(100, 300, image, 0), 0);  // a see-through draw of an opaque picture
        SetBlendMode(BlendNone, 0);
        Present();
        const Rgb half_red{128, 0, 127};
        const Rgb half_green{0, 128, 127};
        struct Case {
            int x, y;
            Rgb want;
            int tolerance;
        };
        const Case cases[] = {
            {105, 103, kGreen, 0}, {104, 103, kBlue, 0}, {106, 103, kBlue, 0}, {105, 102, kBlue, 0},
            {112, 106, kRed, 0},   {114, 107, kRed, 0},  {111, 106, kBlue, 0}, {115, 107, kBlue, 0},
            {113, 105, kBlue, 0},  {113, 108, kBlue, 0},
            {402, 101, kGreen, 0}, {419, 109, kGreen, 0}, {412, 106, kRed, 0},
            {210, 201, kGreen, 0}, {209, 201, kBlue, 0}, {211, 201, kBlue, 0},
            {201, 204, kRed, 0},   {203, 205, kRed, 0},  {200, 204, kBlue, 0}, {204, 204, kBlue, 0},
            {202, 206, kBlue, 0},
            {250, 206, kRed, 0},   {251, 207, kRed, 0},  {252, 206, kBlue, 0}, {249, 206, kBlue, 0},
            {280, 203, kBlue, 0},  {300, 300, kBlue, 0}, {305, 305, kBlue, 0},
            {112, 306, half_red, 2}, {105, 303, half_green, 2}, {101, 301, kBlue, 0},
        };
        for (const Case& c : cases)
            EXPECT_TRUE(Near(Pixel(c.x, c.y), c.want, c.tolerance))
                << c.x << "," << c.y << " is " << Pixel(c.x, c.y) << ", not " << c.want;
    }
}

TEST_F(KitDrawing, ClearingLeavesNoRowOfTheLastFrameWhateverTheDrawsCover) {
    // A 640 x 100 green band; each case clears, draws it at these rows (x 0 unless told), then
    // a small red square at (10, 440) when asked, and checks which rows show the band.
    const std::string path = WritePng("band.png", 640, 100, [](int, int) { return kOpaqueGreen; });
    const int band = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(band, 0);
    struct Case {
        const char* name;
        int ys[3];
        int count;
        int x;
        bool square_after;
    };
    const Case cases[] = {
        {"nothing drawn", {}, 0, 0, false},
        {"one band", {50}, 1, 0, false},
        {"two bands apart", {50, 300}, 2, 0, false},
        {"bands meeting, then a small draw", {-20, 80}, 2, 0, true},
        {"bands overlapping in reverse", {150, 60, 380}, 3, 0, false},
        {"a band a pixel short of the left edge", {200}, 1, 1, false},
        {"a band off the buffer", {-100, 480}, 2, 0, true},
    };
    for (const Case& c : cases) {
        // The last frame: white everywhere.
        DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
        Present();
        ASSERT_EQ(ClearDrawTarget(), 0);
        for (int i = 0; i < c.count; ++i) ASSERT_EQ(DrawImage(c.x, c.ys[i], band, 0), 0);
        if (c.square_after) DrawRectangle(10, 440, 14, 444, MakeColor(255, 0, 0), 1);
        Present();
        for (int y = 0; y < 480; ++y) {
            bool in_band = false;
            for (int i = 0; i < c.count; ++i) in_band = in_band || (y >= c.ys[i] && y < c.ys[i] + 100);
            for (int x : {0, 1, 320, 639}) {
                Rgb want = in_band && x >= c.x ? kGreen : kBlack;
                if (c.square_after && x == 10 && y == 440) want = kRed;
                ASSERT_TRUE(Near(Pixel(x, y), want, 0))
                    << c.name << ": " << x << "," << y << " is " << Pixel(x, y) << ", not " << want;
            }
        }
        EXPECT_TRUE(!c.square_after || Near(Pixel(10, 440), kRed, 0)) << c.name;
    }
}

TEST_F(KitDrawing, LargeTintedPicturesShowTheTintOfEachDrawAndMatchSmallOnes) {
    // 256 x 256 (large enough to be kept tinted) and 255 x 256 (drawn tinted each time), both
    // the same colour ramp.
    const auto ramp = [](int x, int y) {
        return 0xFF000000u | (static_cast<std::uint32_t>(x) << 16) |
               (static_cast<std::uint32_t>(y) << 8) | static_cast<std::uint32_t>((x * 7 + y * 3) & 255);
    };
    const int large = LoadImageFile(WritePng("large.png", 256, 256, ramp).c_str(), 0);
    const int small = LoadImageFile(WritePng("small.png", 255, 256, ramp).c_str(), 0);
    ASSERT_GT(large, 0);
    ASSERT_GT(small, 0);
    const auto same_as_small = [this](const char* when) {
        for (int y = 0; y < 256; y += 3)
            for (int x = 0; x < 255; x += 2)
                ASSERT_TRUE(Near(Pixel(x, y), Pixel(300 + x, y), 0))
                    << when << ": " << x << "," << y << " is " << Pixel(x, y) << ", small "
                    << Pixel(300 + x, y);
    };
    const int tints[][3] = {{200, 100, 50}, {200, 100, 50}, {200, 100, 50}, {50, 60, 70}, {255, 255, 255}};
    for (const auto& tint : tints) {
        SetDrawTint(tint[0], tint[1], tint[2]);
        EXPECT_EQ(DrawImage(0, 0, large, 0), 0);
        EXPECT_EQ(DrawImage(0, 0, large, 0), 0);
        EXPECT_EQ(DrawImage(300, 0, small, 0), 0);
        Present();
        same_as_small("tinted");
        EXPECT_TRUE(Near(Pixel(255, 255), Rgb{tint[0], tint[1], 246 * tint[2] / 255}, 1))
            << Pixel(255, 255);
    }
    // A new picture in the handle the large one had shows itself, not the old one tinted.
    SetDrawTint(200, 100, 50);
    EXPECT_EQ(DrawImage(0, 0, large, 0), 0);
    EXPECT_EQ(DrawImage(0, 0, large, 0), 0);
    ASSERT_EQ(DeleteImage(large, 0), 0);
    const int white = LoadImageFile(WritePng("white_large.png", 256, 256, [](int, int) { return kOpaqueWhite; }).c_str(), 0);
    ASSERT_EQ(white, large);
    EXPECT_EQ(DrawImage(0, 0, white, 0), 0);
    EXPECT_EQ(DrawImage(0, 0, white, 0), 0);
    SetDrawTint(255, 255, 255);
    Present();
    EXPECT_TRUE(Near(Pixel(10, 10), Rgb{200, 100, 50}, 1)) << Pixel(10, 10);
    EXPECT_TRUE(Near(Pixel(250, 250), Rgb{200, 100, 50}, 1)) << Pixel(250, 250);
    // So does one loaded after a scene's end, under the same tint.
    SetDrawTint(200, 100, 50);
    EXPECT_EQ(DrawImage(0, 0, white, 0), 0);
    ASSERT_EQ(DeleteAllImages(0), 0);
    const int ramp_again = LoadImageFile(WritePng("large.png", 256, 256, ramp).c_str(), 0);
    ASSERT_EQ(ramp_again, white);
    EXPECT_EQ(DrawImage(0, 0, ramp_again, 0), 0);
    EXPECT_EQ(DrawImage(0, 0, ramp_again, 0), 0);
    SetDrawTint(255, 255, 255);
    Present();
    EXPECT_TRUE(Near(Pixel(255, 255), Rgb{200, 100, 246 * 50 / 255}, 1)) << Pixel(255, 255);
    EXPECT_TRUE(Near(Pixel(0, 0), kBlack, 0)) << Pixel(0, 0);
}

class NoRenderKit : public HeadlessKit {
    void Configure(sim_hooks::SimOptions& options) override { options.no_render = true; }
};

TEST_F(NoRenderKit, ChecksHandlesButPaintsNothing) {
    const std::string path = WritePng("white.png", 4, 4, [](int, int) { return kOpaqueWhite; });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    EXPECT_EQ(DrawImage(0, 0, image, 1), 0);
    EXPECT_EQ(DrawImage(0, 0, -1, 1), -1);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(last_frame_number_, 1);
    EXPECT_TRUE(frame_.empty());  // nothing rasterised, nothing captured
}

}  // namespace
