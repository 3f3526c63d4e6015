// Kept lines of text and the kit's blended fill in the window, against SDL's own drawing of the
// same over a busy picture, pixel for pixel; and when a line is made again.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sdl/kit_kept_text.h"
#include "platform/sdl/kit_window_pixels.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;

class KeptText : public HeadlessKit {
protected:
    void Configure(sim_hooks::SimOptions& options) override {
        options.window_width = kWidth;
        options.window_height = kHeight;
    }
    void TearDown() override {
        sdl_kit::KeptLinesOn() = true;
        if (noise_) SDL_DestroyTexture(noise_);
        HeadlessKit::TearDown();
    }

    // The window as a busy picture: every level of every channel under every edge of a glyph.
    void PaintNoise() {
        SDL_Renderer* r = sdl_kit::Kit().renderer;
        if (!noise_) {
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
            std::uint32_t h = 2166136261u;
            for (std::uint32_t& p : pixels) {
                h = (h ^ 0x9E3779B9u) * 16777619u;
                p = 0xFF000000u | (h >> 8);
            }
            noise_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
            ASSERT_NE(noise_, nullptr);
            SDL_UpdateTexture(noise_, nullptr, pixels.data(), kWidth * 4);
            SDL_SetTextureBlendMode(noise_, SDL_BLENDMODE_NONE);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, noise_, nullptr, nullptr);
    }

    std::vector<std::uint32_t> Window() {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(sdl_kit::Kit().renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4), 0);
        for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;  // the window shows no alpha
        return pixels;
    }

    // The window after `draw` over the busy picture, with kept lines on or off.
    std::vector<std::uint32_t> Drawn(bool kept, const std::function<void()>& draw) {
        sdl_kit::KeptLinesOn() = kept;
        PaintNoise();
        draw();
        return Window();
    }

    static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }

    SDL_Texture* noise_ = nullptr;
};

struct Line {
    int x, y, size;
    const char* text;
    Color color;
    int alpha;  // 255: drawn as the overlay draws; else through DrawText at that opacity
};

// Sizes of the window's pages at 1x to 4x, the hint's own line, glyphs that reach below the
// line and left of the pen, black (the edge of outlined text), lines cut by the window's edges,
// a faint and a nearly clear one.
const Line kLines[] = {
    {40, 40, 26, "Space start   Enter menu   F1 controls   R replays", MakeColor(176, 176, 192), 255},
    {40, 100, 13, "Up/Down choose   Enter select   Backspace back", MakeColor(176, 176, 192), 255},
    {40, 140, 52, "Menu", MakeColor(255, 232, 144), 255},
    {40, 220, 19, "jJ(q)_|{gy}@W  Tf fi 7/9", MakeColor(168, 224, 255), 255},
    {-7, 300, 40, "REPLAY 1x  PAUSED", MakeColor(0, 0, 0), 255},
    {1100, 940, 32, "cut at the corner", MakeColor(255, 160, 96), 255},
    {500, -12, 30, "cut at the top", MakeColor(10, 250, 3), 255},
    {40, 400, 22, "at an opacity", MakeColor(200, 40, 90), 120},
    {40, 450, 22, "nearly clear", MakeColor(90, 200, 40), 3},
};

void DrawLines() {
    for (const Line& line : kLines) {
        if (line.alpha == 255) {
            sdl_kit::DrawTextInWindow(line.x, line.y, line.size, line.text, line.color);
            continue;
        }
        SetTextSize(line.size);
        SetBlendMode(BlendAlpha, line.alpha);
        DrawText(line.x, line.y, line.text, line.color, 0);
        SetBlendMode(BlendNone, 0);
    }
}

TEST_F(KeptText, KeptLinesComeOutAsSDLsGlyphByGlyph) {
    const int made_before = sdl_kit::KeptLinesMade();
    const std::vector<std::uint32_t> sdl = Drawn(false, DrawLines);
    ASSERT_EQ(sdl_kit::KeptLinesMade(), made_before) << "switched off, nothing is kept";
    const std::vector<std::uint32_t> kept = Drawn(true, DrawLines);
    // Every line but any whose glyphs overlap is kept; the test means nothing unless most are.
    EXPECT_GE(sdl_kit::KeptLinesMade() - made_before, 7);
    EXPECT_EQ(Differing(kept, sdl), 0);
    PaintNoise();
    EXPECT_GT(Differing(Window(), sdl), 2000) << "the lines were drawn at all";
    // Drawn again from what was kept, over a picture already written by the kit.
    const std::vector<std::uint32_t> again = Drawn(true, DrawLines);
    EXPECT_EQ(Differing(again, sdl), 0);
}

TEST_F(KeptText, ALineIsMadeAgainOnlyWhenItsTextSizeOrColourChanges) {
    const Color grey = MakeColor(176, 176, 192);
    auto draw = [&](const char* text, int size, Color color) {
        PaintNoise();
        sdl_kit::DrawTextInWindow(20, 20, size, text, color);
    };
    draw("Space start", 26, grey);
    const int made = sdl_kit::KeptLinesMade();
    for (int frame = 0; frame < 5; ++frame) draw("Space start", 26, grey);
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made);
    draw("Space start", 26, MakeColor(176, 176, 193));
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made + 1);
    draw("Space start", 52, grey);  // the window's size doubled
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made + 2);
    draw("Space  start", 26, grey);
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made + 3);
    draw("Space start", 26, grey);
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made + 3) << "still kept";
    // White goes through another of SDL's blitters, whose sums are its own: never kept.
    draw("Space start", 26, MakeColor(255, 255, 255));
    EXPECT_EQ(sdl_kit::KeptLinesMade(), made + 3);
    // More lines than the pool holds: the least recently drawn gives way, and comes back.
    char text[32];
    for (int i = 0; i < sdl_kit::kKeptLines; ++i) {
        std::snprintf(text, sizeof text, "line %d", i);
        draw(text, 20, grey);
    }
    const int after_many = sdl_kit::KeptLinesMade();
    draw("line 0", 20, grey);
    EXPECT_EQ(sdl_kit::KeptLinesMade(), after_many) << "drawn last but 47: still kept";
    draw("Space start", 26, grey);
    EXPECT_EQ(sdl_kit::KeptLinesMade(), after_many + 1) << "drawn longest ago: gave way";
}

TEST_F(KeptText, TheKitsBlendedFillIsSDLs) {
    struct Fill {
        SDL_Rect rect;
        Uint8 r, g, b, a;
    };
    const Fill fills[] = {
        {{100, 100, 400, 50}, 14, 16, 30, 232},   // the pages' panel
        {{0, 0, kWidth, kHeight}, 0, 0, 0, 110},  // the dimming under a page
        {{-30, 900, 101, 200}, 255, 255, 255, 1},
        {{1203, -5, 200, 33}, 255, 128, 7, 254},
        {{600, 400, 3, 3}, 120, 130, 190, 128},
    };
    for (const Fill& f : fills) {
        PaintNoise();
        SDL_Renderer* r = sdl_kit::Kit().renderer;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, f.r, f.g, f.b, f.a);
        SDL_RenderFillRect(r, &f.rect);
        const std::vector<std::uint32_t> sdl = Window();
        PaintNoise();
        ASSERT_TRUE(sdl_kit::BlendFillWindow(f.rect, f.r, f.g, f.b, f.a));
        EXPECT_EQ(Differing(Window(), sdl), 0) << "fill at " << f.rect.x << "," << f.rect.y << " opacity " << int(f.a);
    }
}

}  // namespace
