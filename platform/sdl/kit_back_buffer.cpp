// The back buffer: the 640 x 480 picture every draw goes to, its clear held back until a draw
// needs it, and each frame's way to the window (captured for the simulator, shown scaled,
// presented).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/board/board_link.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Carries out a held-back clear: rows the opaque draws since have covered are left out.
void SettleClear() {
    KitState& k = Kit();
    if (!k.clear_pending) return;
    k.clear_pending = false;
    SDL_SetRenderDrawColor(k.renderer, 0, 0, 0, 255);
    if (k.clear_kept_top >= k.clear_kept_bottom) {
        SDL_RenderClear(k.renderer);
        return;
    }
    SDL_SetRenderDrawBlendMode(k.renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect above{0, 0, kScreenWidth, k.clear_kept_top};
    const SDL_Rect below{0, k.clear_kept_bottom, kScreenWidth, kScreenHeight - k.clear_kept_bottom};
    if (above.h > 0) SDL_RenderFillRect(k.renderer, &above);
    if (below.h > 0) SDL_RenderFillRect(k.renderer, &below);
}

// The current render target's w x h pixels into the simulator's capture.
void CaptureTarget(int w, int h) {
    KitState& k = Kit();
    k.capture.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(k.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, k.capture.data(), w * 4) != 0)
        return;
    // The back buffer may keep a picture's own alpha where it was drawn without blending.
    for (std::size_t i = 3; i < k.capture.size(); i += 4) k.capture[i] = 255;
    k.capture_width = w;
    k.capture_height = h;
    k.captured = true;
}

// One back buffer row into one window row, each pixel N times across: with N known, and the
// rows known apart, the compiler makes vector code of it.
template <int N>
void WidenPixels(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, std::uint32_t mask) {
    for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t pixel = from[x] & mask;
        for (int i = 0; i < N; ++i) to[x * N + i] = pixel;
    }
}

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
    switch (n) {
        case 1: WidenPixels<1>(from, first, mask); break;
        case 3: WidenPixels<3>(from, first, mask); break;
        case 4: WidenPixels<4>(from, first, mask); break;
        default:
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint32_t pixel = from[x] & mask;
                for (int i = 0; i < n; ++i) first[x * n + i] = pixel;
            }
    }
    for (int copy = 1; copy < n; ++copy)
        std::memcpy(row + static_cast<std::ptrdiff_t>(copy) * pitch, row, static_cast<std::size_t>(kScreenWidth) * n * 4);
}

// Shows the back buffer at a whole multiple n >= 1 of its size straight in the window's pixels,
// for SDL's software renderer, whose own enlargement works out every window pixel's source
// one by one (two thirds of the title's whole cost at 2x), and whose copy at 1x converts every
// pixel's format through its general blitter. The back buffer is read back a band
// of rows at a time and each row written n times across into its n window rows: the same
// pixels as SDL's nearest enlargement, which at a whole multiple takes window pixel x from
// back buffer pixel x / n. The back buffer must be the render target. False, with nothing
// shown, when the window's pixels are not 32-bit or the multiple is not whole.
bool ShowWholeMultipleInPlace(const SDL_Rect& place) {
    KitState& k = Kit();
    const int n = place.w / kScreenWidth;
    if (!k.software_renderer || n < 1 || place.w != kScreenWidth * n || place.h != kScreenHeight * n)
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

// The back buffer into the window, scaled; smooth unless the scale is whole.
void ShowBackBuffer() {
    KitState& k = Kit();
    SDL_SetRenderTarget(k.renderer, nullptr);
    // The drawable's own pixels: a high-density display gets the same picture, sharper.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0) w = h = 0;
    const SDL_Rect place = PictureRect(w, h, k.desktop.settings.scale);
    // The back buffer is read back as the render target.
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

// The overlay's pages (or the title's hint) over the picture as the window shows it.
void DrawOverlaysInWindow() {
    KitState& k = Kit();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0) return;
    DrawOverlays(w, h, PictureRect(w, h, k.desktop.settings.scale));
}

}  // namespace

void BeforeDraw() { SettleClear(); }

// An opaque picture that spans the back buffer's width covers its rows entirely: a clear still
// held back need not touch them. Any other draw needs the clear done first.
void BeforeOpaqueDraw(int x, int y, int width, int height) {
    KitState& k = Kit();
    if (!k.clear_pending) return;
    const long long end_y = static_cast<long long>(y) + height;  // no overflow for any y
    const int top = y < 0 ? 0 : y;
    const int bottom = end_y > kScreenHeight ? kScreenHeight : static_cast<int>(end_y);
    const bool spans = x <= 0 && static_cast<long long>(x) + width >= kScreenWidth && top < bottom;
    const bool empty = k.clear_kept_top >= k.clear_kept_bottom;
    // One band of covered rows is kept; a band apart from it ends the waiting.
    if (spans && (empty || (top <= k.clear_kept_bottom && bottom >= k.clear_kept_top))) {
        k.clear_kept_top = empty || top < k.clear_kept_top ? top : k.clear_kept_top;
        k.clear_kept_bottom = empty || bottom > k.clear_kept_bottom ? bottom : k.clear_kept_bottom;
        if (k.clear_kept_top == 0 && k.clear_kept_bottom == kScreenHeight) k.clear_pending = false;
        return;
    }
    SettleClear();
}

void ShowFrame(bool capture) {
    KitState& k = Kit();
    k.captured = false;
    if (k.sim.no_render) return;
    SettleClear();
    // A sized window is captured as shown, scaled on its black bars; else the back buffer itself.
    const bool whole_window = k.sim.SizedWindow();
    if (capture && !whole_window) CaptureTarget(kScreenWidth, kScreenHeight);
    ShowBackBuffer();
    // Overlays over the scene's picture are drawn here, into the window, before it is captured
    // and presented.
    DrawWatchOverlay();
    DrawOverlaysInWindow();
    if (capture && whole_window) CaptureTarget(k.sim.window_width, k.sim.window_height);
    SDL_RenderPresent(k.renderer);
    SDL_SetRenderTarget(k.renderer, k.back_buffer);
}

}  // namespace sdl_kit

using namespace sdl_kit;

int SetDrawTarget(int target) {
    KitState& k = Kit();
    if (!k.initialised || target != kBackBuffer) return -1;
    return SDL_SetRenderTarget(k.renderer, k.back_buffer) == 0 ? 0 : -1;
}

int ClearDrawTarget() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    if (k.sim.no_render || k.unseen) return 0;
    // Held back: a scene's first draw is mostly a background over the whole buffer, which makes
    // the clear needless where it lands.
    k.clear_pending = true;
    k.clear_kept_top = k.clear_kept_bottom = 0;
    return 0;
}

int SetUnseenFrames(int unseen) {
    Kit().unseen = unseen != 0;
    return 0;
}

int PresentFrame() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    const int frame = k.presented_frames + 1;
    if (!k.sim.no_render) {
        ShowFrame(k.sim.capture && k.sim.capture(frame));
        MakePictureTexturesAhead();
    }
    // The first frame has loaded the title's pictures, or found none.
    if (frame == 1) ShowWhenNoPictures();
    if (!k.sim.no_wait) WaitForDeadline();
    k.presented_frames = frame;
    PollBoardLink();  // never waits: the answers that have come, and the next request
    if (k.sim.frame_hook) k.sim.frame_hook(frame);
    k.played.clear();
    k.captured = false;
    return 0;
}
