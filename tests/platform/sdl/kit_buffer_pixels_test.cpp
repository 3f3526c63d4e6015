// The kit's own work on the back buffer's pixels against SDL's: every byte, alpha included.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/kit_buffer_pixels.h"
#include "platform/sdl/kit_kept_text.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

class BufferPixels : public HeadlessKit {
protected:
    void SetUp() override {
        HeadlessKit::SetUp();
        renderer_ = sdl_kit::Kit().renderer;
        // The fast paths are the software renderer's; the comparison means nothing without it.
        ASSERT_TRUE(sdl_kit::Kit().software_renderer);
        ASSERT_EQ(SDL_GetRenderTarget(renderer_), sdl_kit::Kit().back_buffer);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
        ASSERT_NE(source_, nullptr);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
    }

    void TearDown() override {
        if (source_) SDL_DestroyTexture(source_);
        HeadlessKit::TearDown();
    }

    // The back buffer set to `pixels` as they are, alpha included (a picture drawn unblended
    // leaves its own alpha there).
    void SetBuffer(const Pixels& pixels) {
        ASSERT_EQ(SDL_UpdateTexture(source_, nullptr, pixels.data(), 640 * 4), 0);
        ASSERT_EQ(SDL_RenderCopy(renderer_, source_, nullptr, nullptr), 0);
    }

    Pixels ReadBuffer() {
        Pixels pixels(640 * 480);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 640 * 4), 0);
        return pixels;
    }

    static Pixels Noise(unsigned seed) {
        std::mt19937 random(seed);
        Pixels pixels(640 * 480);
        for (std::uint32_t& p : pixels) p = static_cast<std::uint32_t>(random());
        return pixels;
    }

    // The rectangle filled as the kit filled it before it had a way of its own: SDL's fill,
    // blended below full opacity.
    void SdlFill(int x1, int y1, int x2, int y2, Color color, int alpha) {
        SDL_SetRenderDrawBlendMode(renderer_, alpha < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                               static_cast<Uint8>(color), static_cast<Uint8>(alpha));
        const SDL_Rect area{x1, y1, x2 - x1, y2 - y1};
        ASSERT_EQ(SDL_RenderFillRect(renderer_, &area), 0);
    }

    static void KitFill(int x1, int y1, int x2, int y2, Color color, int alpha) {
        SetBlendMode(BlendAlpha, alpha);
        ASSERT_EQ(DrawRectangle(x1, y1, x2, y2, color, 1), 0);
        SetBlendMode(BlendNone, 0);
    }

    // The index of the first pixel that differs, or -1.
    static int FirstDifference(const Pixels& a, const Pixels& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return static_cast<int>(i);
        return -1;
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr;
};

struct Box {
    int x1, y1, x2, y2;
};

TEST_F(BufferPixels, BlendedFillsGiveSdlsBytesAtEveryOpacityColourAndPlace) {
    const int opacities[] = {0, 1, 2, 127, 128, 200, 254, 255};
    const Color colours[] = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(200, 17, 99),
                             MakeColor(1, 254, 128)};
    const Box boxes[] = {
        {480, 0, 640, 480},                  // the panel's dimming
        {0, 0, 640, 480},                    // a fade
        {101, 33, 104, 40},                  // 3 wide: no whole block of pixels
        {7, 9, 24, 10},                      // 17 wide, one row: a block and a tail
        {300, 200, 301, 201},                // one pixel
        {-5, -7, 20, 30},                    // over the top-left corner
        {630, 470, 700, 500},                // over the bottom-right corner
        {-100000, 5, 100000, 6},             // across, far past both sides
        {-50, -50, -10, -10},                // wholly off the buffer
        {700, 10, 800, 20},
        {10, 480, 20, 490},                  // just below it
    };
    const Pixels before = Noise(1);
    for (int alpha : opacities)
        for (Color colour : colours)
            for (const Box& b : boxes) {
                SetBuffer(before);
                SdlFill(b.x1, b.y1, b.x2, b.y2, colour, alpha);
                const Pixels expected = ReadBuffer();
                SetBuffer(before);
                KitFill(b.x1, b.y1, b.x2, b.y2, colour, alpha);
                const Pixels drawn = ReadBuffer();
                const int at = FirstDifference(expected, drawn);
                ASSERT_EQ(at, -1) << "opacity " << alpha << ", colour " << std::hex << colour << std::dec << ", box ("
                                  << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << "): pixel (" << at % 640
                                  << "," << at / 640 << ") is " << std::hex << drawn[at] << ", SDL's "
                                  << expected[at];
            }
}

TEST_F(BufferPixels, BlendedFillsGiveSdlsBytesForEveryChannelValueAtEveryOpacity) {
    // Row y holds every value 0..255 in each channel (a different one in each, alpha included)
    // and is filled at opacity y, in a colour that changes with it.
    Pixels before(640 * 480, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            before[y * 640 + x] = (static_cast<std::uint32_t>(x) << 24) | (static_cast<std::uint32_t>(255 - x) << 16) |
                                  (static_cast<std::uint32_t>((x * 7) & 255) << 8) | static_cast<std::uint32_t>((x * 13 + 5) & 255);
    auto colour = [](int y) { return MakeColor((y * 37) & 255, 255 - y, (y * 101) & 255); };
    SetBuffer(before);
    for (int y = 0; y < 256; ++y) SdlFill(0, y, 256, y + 1, colour(y), y);
    const Pixels expected = ReadBuffer();
    SetBuffer(before);
    for (int y = 0; y < 256; ++y) KitFill(0, y, 256, y + 1, colour(y), y);
    const Pixels drawn = ReadBuffer();
    const int at = FirstDifference(expected, drawn);
    ASSERT_EQ(at, -1) << "value " << at % 640 << " at opacity " << at / 640 << ": " << std::hex << drawn[at]
                      << ", SDL's " << expected[at];
}

TEST_F(BufferPixels, AFillAtOpacityZeroLeavesEveryByteAndAFullOneCoversThem) {
    const Pixels before = Noise(2);
    SetBuffer(before);
    KitFill(0, 0, 640, 480, MakeColor(255, 255, 255), 0);
    EXPECT_EQ(FirstDifference(before, ReadBuffer()), -1);
    KitFill(0, 0, 640, 480, MakeColor(255, 255, 255), 255);
    EXPECT_EQ(FirstDifference(Pixels(640 * 480, 0xFFFFFFFFu), ReadBuffer()), -1);
}

TEST_F(BufferPixels, AFillOnTheFastPathComesBeforeLaterDrawsAndIntoTheFrame) {
    // The fill's copy back is queued with SDL's own draws: a draw after it must land over it.
    SetBuffer(Pixels(640 * 480, 0xFF000000u));
    KitFill(0, 0, 640, 480, MakeColor(255, 0, 0), 128);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 255, 255);
    const SDL_Rect over{10, 10, 5, 5};
    SDL_RenderFillRect(renderer_, &over);
    Present();
    EXPECT_TRUE(Near(Pixel(12, 12), Rgb{0, 0, 255}, 0)) << Pixel(12, 12);
    EXPECT_TRUE(Near(Pixel(100, 100), Rgb{128, 0, 0}, 0)) << Pixel(100, 100);
}

// A picture of noise whose alpha is 0 or 255 about a quarter of the time each, as a
// picture's edges and inside are, and any value between for the rest.
SDL_Surface* NoisePicture(int w, int h, unsigned seed) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = static_cast<std::uint32_t>(random());
            const std::uint32_t kind = p & 3u;
            if (kind == 0) p &= 0x00FFFFFFu;
            if (kind == 1) p |= 0xFF000000u;
            static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] = p;
        }
    return picture;
}

TEST_F(BufferPixels, BlendedPicturesGiveSdlsBytesAtEveryOpacityAndPlace) {
    // Where SDL blends by a picture's own alpha otherwise than the kit's row does, the kit
    // leaves full opacity to SDL and says so; the other opacities are the same everywhere.
    const bool full_by_kit = sdl_kit::SdlBlendsAsPixelAlphaRow();
    SDL_Surface* picture = NoisePicture(300, 200, 5);
    ASSERT_NE(picture, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    struct Place {
        SDL_Rect part;
        int x, y;
    };
    const Place places[] = {
        {{0, 0, 300, 200}, 100, 50},   // the whole picture
        {{13, 7, 101, 33}, 3, 401},    // a part, of odd size
        {{0, 0, 1, 1}, 639, 479},      // one pixel in the corner
        {{5, 5, 3, 2}, 17, 18},        // narrower than a block
        {{0, 0, 300, 200}, -37, -11},  // over the top-left corner
        {{0, 0, 300, 200}, 501, 333},  // over the bottom-right corner
        {{0, 0, 300, 200}, 640, 10},   // wholly off the buffer
        {{0, 0, 300, 200}, -300, -200},
    };
    const Pixels before = Noise(6);
    for (int alpha : {0, 1, 77, 128, 254, 255}) {
        if (alpha == 255 && !full_by_kit) {
            std::printf("SDL blends by a picture's alpha another way here: full opacity is SDL's\n");
            continue;
        }
        for (const Place& p : places) {
            SetBuffer(before);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
            const SDL_Rect target{p.x, p.y, p.part.w, p.part.h};
            ASSERT_EQ(SDL_RenderCopy(renderer_, texture, &p.part, &target), 0);
            const Pixels expected = ReadBuffer();
            SetBuffer(before);
            ASSERT_TRUE(sdl_kit::BlendOntoBuffer(*picture, p.part, p.x, p.y, alpha));
            const Pixels drawn = ReadBuffer();
            const int at = FirstDifference(expected, drawn);
            ASSERT_EQ(at, -1) << "opacity " << alpha << ", part at (" << p.x << "," << p.y << "): pixel ("
                              << at % 640 << "," << at / 640 << ") is " << std::hex << drawn[at] << ", SDL's "
                              << expected[at];
        }
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
}

TEST_F(BufferPixels, TintedPicturesGiveSdlsBytesAtEveryTintOpacityAndPlace) {
    // The panel's digits and labels: parts of a sheet blended under a tint (its shadow in black,
    // the gauges in colour), at full and part opacity, on the buffer and over its edges.
    SDL_Surface* picture = NoisePicture(90, 40, 12);
    ASSERT_NE(picture, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    struct Place {
        SDL_Rect part;
        int x, y;
    };
    const Place places[] = {
        {{0, 0, 90, 40}, 480, 20},   // the whole sheet
        {{12, 3, 13, 16}, 627, 62},  // a digit, odd-sized, over the right edge
        {{0, 0, 3, 1}, 5, 5},        // narrower than a block
        {{0, 0, 90, 40}, -20, 460},  // over the bottom-left corner
        {{0, 0, 90, 40}, -90, 0},    // wholly off
    };
    const int tints[][3] = {{0, 0, 0}, {255, 255, 254}, {128, 64, 255}, {1, 200, 37}};
    const Pixels before = Noise(13);
    for (const auto& tint : tints)
        for (int alpha : {255, 200, 1, 0})
            for (const Place& p : places) {
                SetBuffer(before);
                SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
                SDL_SetTextureColorMod(texture, static_cast<Uint8>(tint[0]), static_cast<Uint8>(tint[1]),
                                       static_cast<Uint8>(tint[2]));
                const SDL_Rect target{p.x, p.y, p.part.w, p.part.h};
                ASSERT_EQ(SDL_RenderCopy(renderer_, texture, &p.part, &target), 0);
                const Pixels expected = ReadBuffer();
                SetBuffer(before);
                ASSERT_TRUE(sdl_kit::BlendTintedOntoBuffer(*picture, p.part, p.x, p.y, tint, alpha));
                const Pixels drawn = ReadBuffer();
                const int at = FirstDifference(expected, drawn);
                ASSERT_EQ(at, -1) << "tint " << tint[0] << "," << tint[1] << "," << tint[2] << " opacity " << alpha
                                  << ", part at (" << p.x << "," << p.y << "): pixel (" << at % 640 << "," << at / 640
                                  << ") is " << std::hex << drawn[at] << ", SDL's " << expected[at];
            }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
}

TEST_F(BufferPixels, ALargePictureDrawnBlendedThroughTheKitGivesSdlsBytes) {
    // The title's logo and prompt: whole pictures with a visible box, at full and part opacity.
    const std::string path = WritePng("large.png", 200, 120, [](int x, int y) {
        // Clear columns and rows about it, and clear runs at the rows' ends and inside them.
        const bool clear = x < 10 || y < 6 || x >= 190 - y / 2 || (x > 50 && x < 60);
        const std::uint32_t alpha = clear ? 0u : (x * 37 + y * 11) % 3 == 0 ? 255u : static_cast<std::uint32_t>(x + y) & 255u;
        return alpha << 24 | static_cast<std::uint32_t>(x * 5) << 16 | static_cast<std::uint32_t>(y * 7) << 8 | 99u;
    });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const Pixels before = Noise(7);
    // Full opacity first and last, so that the blend the kit keeps for it is used again.
    const SDL_Point places[] = {{100, 100}, {-20, 400}, {530, -50}, {-195, 10}};
    for (int alpha : {255, 200, 3, 255}) {
        if (alpha == 255 && !sdl_kit::SdlBlendsAsPixelAlphaRow()) continue;
        for (const SDL_Point& p : places) {
            SetBuffer(before);
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
            const SDL_Rect target{p.x, p.y, 200, 120};
            ASSERT_EQ(SDL_RenderCopy(renderer_, texture, nullptr, &target), 0);
            const Pixels expected = ReadBuffer();
            SetBuffer(before);
            SetBlendMode(alpha == 255 ? BlendNone : BlendAlpha, alpha);
            ASSERT_EQ(DrawImage(p.x, p.y, image, 1), 0);
            SetBlendMode(BlendNone, 0);
            const Pixels drawn = ReadBuffer();
            const int at = FirstDifference(expected, drawn);
            ASSERT_EQ(at, -1) << "opacity " << alpha << " at (" << p.x << "," << p.y << "): pixel (" << at % 640 << ","
                              << at / 640 << ") is " << std::hex << drawn[at] << ", SDL's " << expected[at];
        }
    }
    // A second large picture drawn in the same frames takes no turns with the first at being kept,
    // and is drawn all the same.
    const std::string other_path = WritePng("other.png", 100, 100, [](int x, int y) {
        return static_cast<std::uint32_t>((x * y) & 255) << 24 | 0x00123456u;
    });
    const int other = LoadImageFile(other_path.c_str(), 0);
    ASSERT_GT(other, 0);
    SetBuffer(before);
    ASSERT_EQ(DrawImage(0, 0, image, 1), 0);
    ASSERT_EQ(DrawImage(300, 300, other, 1), 0);
    EXPECT_EQ(sdl_kit::Kit().images.kept_blend.handle, image);
    EXPECT_NE(FirstDifference(before, ReadBuffer()), -1);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(argb);
}

TEST_F(BufferPixels, StretchedBlendedDrawsGiveSdlsBytesOnAndAcrossTheEdges) {
    // The bomb's ring: a turned picture enlarged and faded, whole on the buffer and over its
    // edges, at sizes that cut to whole pixels in different ways.
    SDL_Surface* picture = NoisePicture(60, 50, 8);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture);
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Rect whole{0, 0, 60, 50};
    const SDL_FRect targets[] = {
        {100.0f, 80.0f, 150.0f, 125.0f},      // on the buffer, 2.5 times
        {10.3f, 20.7f, 97.9f, 61.2f},         // fractions everywhere
        {-400.5f, -300.25f, 1300.0f, 1100.0f},  // far over every edge, as a large ring is
        {600.0f, 450.0f, 240.0f, 200.0f},     // over the bottom-right corner
        {-130.6f, 100.0f, 120.0f, 100.0f},    // wholly off, to the left
        {20.0f, 30.0f, 60.0f, 50.0f},         // its own size: SDL copies it, the kit leaves it so
        {20.0f, 30.0f, 30.0f, 25.0f},         // smaller
    };
    const Pixels before = Noise(9);
    for (int alpha : {1, 90, 254}) {
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(alpha));
        for (const SDL_FRect& t : targets) {
            SetBuffer(before);
            ASSERT_EQ(sdl_kit::StretchOntoBuffer(texture, whole, t), 0);
            const Pixels expected = ReadBuffer();
            SetBuffer(before);
            ASSERT_EQ(sdl_kit::StretchOntoBuffer(texture, whole, t, picture), 0);
            const Pixels drawn = ReadBuffer();
            const int at = FirstDifference(expected, drawn);
            ASSERT_EQ(at, -1) << "opacity " << alpha << ", target (" << t.x << "," << t.y << " " << t.w << "x" << t.h
                              << "): pixel (" << at % 640 << "," << at / 640 << ") is " << std::hex << drawn[at]
                              << ", SDL's " << expected[at];
        }
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
}

TEST_F(BufferPixels, TheBombsTurnedRingGivesTheSameBytesAsBefore) {
    // Through the kit: a turned, enlarged, faded picture with SDL's blend and with the kit's.
    const std::string path = WritePng("ring.png", 40, 40, [](int x, int y) {
        const int dx = x - 20, dy = y - 20, r2 = dx * dx + dy * dy;
        const std::uint32_t alpha = r2 > 400 ? 0u : r2 < 100 ? 40u : static_cast<std::uint32_t>(r2 * 255 / 400);
        return alpha << 24 | 0x00FFC040u;
    });
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GT(image, 0);
    const Pixels before = Noise(10);
    // Growing, as a bomb's ring does, then small again: the kit's scratch is kept larger than
    // the last draw asked, and what lies past a draw's part in it must not show.
    for (double scale : {3.3, 3.4, 14.0, 14.6, 5.0}) {
        SetBuffer(before);
        SetBlendMode(BlendAlpha, 160);
        ASSERT_EQ(DrawImageRotated(300, 200, scale, 0.7, image, 1, 0), 0);
        const Pixels drawn = ReadBuffer();
        // The same draw with the turned pixels withheld, which leaves the blend to SDL.
        SetBuffer(before);
        SDL_Surface* kept = sdl_kit::Kit().images.turn_scratch.pixels;
        ASSERT_NE(kept, nullptr);
        sdl_kit::Kit().images.turn_scratch.pixels = nullptr;
        ASSERT_EQ(DrawImageRotated(300, 200, scale, 0.7, image, 1, 0), 0);
        sdl_kit::Kit().images.turn_scratch.pixels = kept;
        SetBlendMode(BlendNone, 0);
        const Pixels expected = ReadBuffer();
        ASSERT_NE(FirstDifference(before, drawn), -1) << "nothing was drawn";
        const int at = FirstDifference(expected, drawn);
        ASSERT_EQ(at, -1) << "scale " << scale << ": pixel (" << at % 640 << "," << at / 640 << ") is " << std::hex
                          << drawn[at] << ", SDL's " << expected[at];
    }
}

TEST_F(BufferPixels, TurnedPicturesGiveSdlsBytesAtEveryAngleAndFlip) {
    // The kit turns a picture itself, as SDL's software renderer would: a picture of noise,
    // opaque to its edges in places and clear with colours in others, of odd and even sizes,
    // turned both ways, mirrored or not, against SDL turning it (the turned pixels withheld).
    struct Case {
        int w, h;
        double scale, angle;
        int flip;
    };
    const Case cases[] = {
        {33, 20, 2.5, 0.7, 0}, {33, 20, 2.5, 0.7, 1},   {32, 21, 6.0, -2.3, 0}, {32, 21, 6.0, -2.3, 1},
        {17, 17, 1.5, 3.0, 1}, {40, 12, 11.0, 5.5, 0},  {2, 2, 4.0, 0.3, 0},     {25, 30, 3.2, 1.5707, 1},
    };
    const Pixels before = Noise(11);
    for (const Case& c : cases) {
        std::mt19937 random(static_cast<unsigned>(c.w * 100 + c.h));
        const std::string path = WritePng("noise.png", c.w, c.h, [&](int, int) {
            std::uint32_t p = static_cast<std::uint32_t>(random());
            if ((p & 3u) == 0) p &= 0x00FFFFFFu;
            if ((p & 3u) == 1) p |= 0xFF000000u;
            return p;
        });
        const int image = LoadImageFile(path.c_str(), 0);
        ASSERT_GT(image, 0);
        SetBuffer(before);
        SetBlendMode(BlendAlpha, 200);
        ASSERT_EQ(DrawImageRotated(320, 240, c.scale, c.angle, image, 1, c.flip), 0);
        const Pixels drawn = ReadBuffer();
        SetBuffer(before);
        SDL_Surface* kept = sdl_kit::Kit().images.turn_scratch.pixels;
        ASSERT_NE(kept, nullptr);
        sdl_kit::Kit().images.turn_scratch.pixels = nullptr;
        ASSERT_EQ(DrawImageRotated(320, 240, c.scale, c.angle, image, 1, c.flip), 0);
        sdl_kit::Kit().images.turn_scratch.pixels = kept;
        SetBlendMode(BlendNone, 0);
        const Pixels expected = ReadBuffer();
        DeleteImage(image, 0);
        ASSERT_NE(FirstDifference(before, drawn), -1) << "nothing was drawn";
        const int at = FirstDifference(expected, drawn);
        ASSERT_EQ(at, -1) << c.w << "x" << c.h << " at " << c.scale << " turned " << c.angle << " flip " << c.flip
                          << ": pixel (" << at % 640 << "," << at / 640 << ") is " << std::hex << drawn[at] << ", SDL's "
                          << expected[at];
    }
}

TEST_F(BufferPixels, KeptLinesOnTheBufferGiveSdlsBytesGlyphByGlyph) {
    // The panel's percentages (grey, then white over it, at an opacity), coloured lines at full
    // opacity, and lines cut by the buffer's edges, kept and blended by the kit against SDL
    // drawing each glyph; white at full opacity stays SDL's.
    struct Line {
        int x, y, size;
        const char* text;
        Color color;
        int alpha;
    };
    const Line lines[] = {
        {541, 103, 14, "LP:100%", MakeColor(128, 128, 128), 200}, {540, 102, 14, "LP:100%", MakeColor(255, 255, 255), 200},
        {20, 40, 22, "jJ(q)_|{gy}@W 7/9", MakeColor(168, 224, 255), 255}, {30, 90, 18, "white, faint", MakeColor(255, 255, 255), 3},
        {-9, 200, 30, "cut at the left", MakeColor(0, 0, 0), 160},        {560, 465, 26, "cut corner", MakeColor(255, 160, 96), 255},
        {100, 300, 20, "white at full", MakeColor(255, 255, 255), 255},
    };
    auto draw = [&](bool kept) {
        sdl_kit::KeptLinesOn() = kept;
        SetBuffer(Noise(14));
        for (const Line& line : lines) {
            SetTextSize(line.size);
            SetBlendMode(BlendAlpha, line.alpha);
            EXPECT_EQ(DrawText(line.x, line.y, line.text, line.color, 0), 0);
        }
        SetBlendMode(BlendNone, 0);
        sdl_kit::KeptLinesOn() = true;
        return ReadBuffer();
    };
    const int made_before = sdl_kit::KeptLinesMade();
    const Pixels sdl = draw(false);
    const Pixels kept = draw(true);
    EXPECT_GE(sdl_kit::KeptLinesMade() - made_before, 5) << "the test means nothing unless most lines are kept";
    ASSERT_NE(FirstDifference(Noise(14), sdl), -1) << "the lines were drawn at all";
    int at = FirstDifference(sdl, kept);
    ASSERT_EQ(at, -1) << "pixel (" << at % 640 << "," << at / 640 << ") is " << std::hex << kept[at] << ", SDL's " << sdl[at];
    // Drawn again from what was kept.
    const Pixels again = draw(true);
    at = FirstDifference(sdl, again);
    ASSERT_EQ(at, -1) << "again: pixel (" << at % 640 << "," << at / 640 << ")";
}

// The back buffer into a window of this size, at this whole multiple.
struct ShownCase {
    const char* name;
    int width, height;
};

class ShownPixels : public BufferPixels, public ::testing::WithParamInterface<ShownCase> {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.window_width = GetParam().width;
        options.window_height = GetParam().height;
    }

    // The window surface's rows under the picture, every byte as it is (the unused one too).
    Pixels ReadWindow(const SDL_Rect& place) {
        SDL_Surface* window = SDL_GetWindowSurface(sdl_kit::Kit().window);
        EXPECT_NE(window, nullptr);
        Pixels pixels;
        if (!window) return pixels;
        for (int y = place.y; y < place.y + place.h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(window->pixels) +
                                                                    static_cast<std::ptrdiff_t>(y) * window->pitch);
            pixels.insert(pixels.end(), row + place.x, row + place.x + place.w);
        }
        return pixels;
    }
};

TEST_P(ShownPixels, TheKitsCopyIntoTheWindowGivesSdlsBytes) {
    // The window's size, not the render target's.
    int w = 0, h = 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer_, &w, &h), 0);
    SDL_SetRenderTarget(renderer_, sdl_kit::Kit().back_buffer);
    const SDL_Rect place = sdl_kit::PictureRect(w, h, sdl_kit::Kit().desktop.settings.scale);
    ASSERT_EQ(place.w % 640, 0) << "not a whole multiple: " << place.w;
    const Pixels noise = Noise(3);
    // A frame shown first, so that the window is as the kit leaves it between frames.
    SetBuffer(Noise(4));
    sdl_kit::ShowFrame(false);
    // SDL's own copy, as the kit made it before it had its own.
    SetBuffer(noise);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureScaleMode(sdl_kit::Kit().back_buffer, SDL_ScaleModeNearest);
    ASSERT_EQ(SDL_RenderCopy(renderer_, sdl_kit::Kit().back_buffer, nullptr, &place), 0);
    ASSERT_EQ(SDL_RenderFlush(renderer_), 0);
    const Pixels expected = ReadWindow(place);
    SDL_SetRenderTarget(renderer_, sdl_kit::Kit().back_buffer);
    // Something else in the window first, so that nothing of SDL's copy is left to be found.
    SetBuffer(Noise(4));
    sdl_kit::ShowFrame(false);
    SetBuffer(noise);
    sdl_kit::ShowFrame(false);
    const Pixels shown = ReadWindow(place);
    ASSERT_EQ(shown.size(), expected.size());
    const int at = FirstDifference(expected, shown);
    ASSERT_EQ(at, -1) << "window pixel (" << at % place.w << "," << at / place.w << ") is " << std::hex << shown[at]
                      << ", SDL's " << expected[at];
}

INSTANTIATE_TEST_SUITE_P(Multiples, ShownPixels,
                         ::testing::Values(ShownCase{"Once", 640, 480}, ShownCase{"OnceWithBars", 651, 483},
                                           ShownCase{"Twice", 1280, 960}, ShownCase{"ThreeTimes", 1923, 1440},
                                           ShownCase{"FourTimes", 2560, 1920}, ShownCase{"FiveTimes", 3200, 2400}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
