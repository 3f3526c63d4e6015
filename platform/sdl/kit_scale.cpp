// The window's picture: where the 640 x 480 back buffer lies in a window of any size, the size
// a window opens at, and full screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kStartHeightPercent = 90;  // of the desktop's height, at most, for a new window

// One back buffer row written into the n window rows from `row` (`pitch` bytes apart), each
// pixel n times across. `mask` keeps what the window's format keeps of a pixel.
void WidenRow(const std::uint32_t* from, std::uint8_t* row, int pitch, int n, std::uint32_t mask) {
#if defined(__SSE2__)
    if (n == 2 && reinterpret_cast<std::uintptr_t>(row) % 16 == 0 && pitch % 16 == 0) {
        // Streamed past the cache: 4.9 MB a frame that is not read again would only push out
        // what is, and each cache line would first be read only to be overwritten whole.
        const __m128i keep = _mm_set1_epi32(static_cast<int>(mask));
        auto* top = reinterpret_cast<__m128i*>(row);
        auto* bottom = reinterpret_cast<__m128i*>(row + pitch);
        for (int x = 0; x < kScreenWidth; x += 4) {
            const __m128i four = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), keep);
            const __m128i left = _mm_unpacklo_epi32(four, four);
            const __m128i right = _mm_unpackhi_epi32(four, four);
            _mm_stream_si128(top + x / 2, left);
            _mm_stream_si128(top + x / 2 + 1, right);
            _mm_stream_si128(bottom + x / 2, left);
            _mm_stream_si128(bottom + x / 2 + 1, right);
        }
        return;
    }
#endif
    auto* first = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t pixel = from[x] & mask;
        for (int i = 0; i < n; ++i) first[x * n + i] = pixel;
    }
    for (int copy = 1; copy < n; ++copy)
        std::memcpy(row + static_cast<std::ptrdiff_t>(copy) * pitch, row, static_cast<std::size_t>(kScreenWidth) * n * 4);
}

// Shows the back buffer at a whole multiple n >= 2 of its size straight in the window's pixels,
// for SDL's software renderer, whose own enlargement works out every window pixel's source
// one by one (two thirds of the title's whole cost at 2x). The back buffer is read back a band
// of rows at a time and each row written n times across into its n window rows: the same
// pixels as SDL's nearest enlargement, which at a whole multiple takes window pixel x from
// back buffer pixel x / n. The back buffer must be the render target. False, with nothing
// shown, when the window's pixels are not 32-bit or the multiple is not whole.
bool ShowWholeMultipleInPlace(const SDL_Rect& place) {
    KitState& k = Kit();
    const int n = place.w / kScreenWidth;
    if (!k.software_renderer || n < 2 || place.w != kScreenWidth * n || place.h != kScreenHeight * n)
        return false;
    SDL_Surface* window = SDL_GetWindowSurface(k.window);
    if (!window) return false;
    // The alpha byte is SDL's "unused" byte in the window's usual format; it keeps it as 0.
    std::uint32_t mask = 0;
    if (window->format->format == SDL_PIXELFORMAT_RGB888) mask = 0x00FFFFFFu;
    else if (window->format->format == SDL_PIXELFORMAT_ARGB8888) mask = 0xFFFFFFFFu;
    else return false;
    if (place.x < 0 || place.y < 0 || place.x + place.w > window->w || place.y + place.h > window->h) return false;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) return false;
    auto* first_row = static_cast<std::uint8_t*>(window->pixels) + static_cast<std::ptrdiff_t>(place.y) * window->pitch +
                      static_cast<std::ptrdiff_t>(place.x) * 4;
    bool read = true;
    for (int band = 0; read && band < kScreenHeight; band += kShownRowsAtOnce) {
        // In the back buffer's own format, which SDL copies without converting, into rows
        // small enough to stay in the cache until they are widened.
        const SDL_Rect rows{0, band, kScreenWidth, std::min(kShownRowsAtOnce, kScreenHeight - band)};
        read = SDL_RenderReadPixels(k.renderer, &rows, SDL_PIXELFORMAT_ARGB8888, k.shown_rows, kScreenWidth * 4) == 0;
        for (int y = 0; read && y < rows.h; ++y)
            WidenRow(k.shown_rows + static_cast<std::ptrdiff_t>(y) * kScreenWidth,
                     first_row + static_cast<std::ptrdiff_t>(band + y) * n * window->pitch, window->pitch, n, mask);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed pixels are all in memory before SDL hands them on
#endif
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    return read;
}

}  // namespace

SDL_Rect PictureRect(int drawable_w, int drawable_h, ScaleMode mode) {
    if (drawable_w <= 0 || drawable_h <= 0) return SDL_Rect{0, 0, 0, 0};
    const int multiple = std::min(drawable_w / kScreenWidth, drawable_h / kScreenHeight);
    int w = 0, h = 0;
    if (mode == ScaleMode::Whole && multiple >= 1) {
        w = kScreenWidth * multiple;
        h = kScreenHeight * multiple;
    } else if (static_cast<long long>(drawable_w) * kScreenHeight >=
               static_cast<long long>(drawable_h) * kScreenWidth) {
        // Wider than 4:3: bars left and right.
        h = drawable_h;
        w = static_cast<int>(static_cast<long long>(drawable_h) * kScreenWidth / kScreenHeight);
    } else {
        w = drawable_w;
        h = static_cast<int>(static_cast<long long>(drawable_w) * kScreenHeight / kScreenWidth);
    }
    return SDL_Rect{(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
}

int StartMultiple(int desktop_w, int desktop_h) {
    const long long room_h = static_cast<long long>(desktop_h) * kStartHeightPercent / 100;
    const long long by_height = room_h / kScreenHeight;
    const long long by_width = desktop_w / kScreenWidth;
    const long long multiple = std::min(by_height, by_width);
    return multiple >= 1 ? static_cast<int>(multiple) : 1;
}

void ShowBackBuffer() {
    KitState& k = Kit();
    FlushPendingClear();
    // The drawable's own pixels: a high-density display gets the same picture, sharper. (With
    // a target set, SDL gives the target's size instead.)
    int w = 0, h = 0;
    SDL_SetRenderTarget(k.renderer, nullptr);
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0) w = h = 0;
    const SDL_Rect place = PictureRect(w, h, k.desktop.settings.scale);
    SDL_SetRenderTarget(k.renderer, k.back_buffer);
    const bool shown = place.w > 0 && ShowWholeMultipleInPlace(place);
    SDL_SetRenderTarget(k.renderer, nullptr);
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    if (place.w <= 0) {
        SDL_RenderClear(k.renderer);
        return;
    }
    // Black bars beside or around the picture; the picture itself covers the rest.
    SDL_SetRenderDrawBlendMode(k.renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect bars[4] = {
        {0, 0, w, place.y},                                                // above
        {0, place.y + place.h, w, h - (place.y + place.h)},                // below
        {0, place.y, place.x, place.h},                                    // left
        {place.x + place.w, place.y, w - (place.x + place.w), place.h},    // right
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(k.renderer, &bar);
    if (shown) return;
    const bool whole = place.w % kScreenWidth == 0 && place.h % kScreenHeight == 0;
    SDL_SetTextureScaleMode(k.back_buffer, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(k.renderer, k.back_buffer, nullptr, &place);
}

void ToggleFullscreen() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    const bool want = !d.fullscreen;
    if (SDL_SetWindowFullscreen(k.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "blazewick: cannot %s full screen (%s)\n", want ? "enter" : "leave",
                     SDL_GetError());
        return;
    }
    d.fullscreen = want;
    SDL_ShowCursor(want ? SDL_DISABLE : SDL_ENABLE);
    d.settings.fullscreen = want;
    if (!d.settings_path.empty()) SaveSettings(d.settings_path, d.settings);
}

}  // namespace sdl_kit
