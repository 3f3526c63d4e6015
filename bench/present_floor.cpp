// The floor the benchmarks divide by: a window of the given size showing a 640 x 480 picture
// the way the game does, and nothing else. The same renderer choice as with no GPU (SDL's
// software renderer writing the X window's shared-memory pixels), the same 640 x 480 target
// texture cleared each frame, the same way into the window (read back in bands of 16 rows and
// each row written n times across and down at a whole multiple n, SDL's copy at 1x, SDL's
// smoothed stretch otherwise), SDL's present, the event pump, and the same 60 Hz beat asleep to
// absolute deadlines with the timer slack cut.
//   blazewick_present_floor WIDTH HEIGHT [SECONDS]   (0 seconds: until closed or killed)
#include <SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kWidth = 640, kHeight = 480, kBand = 16;
constexpr long long kSecond = 1'000'000'000;

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * kSecond + t.tv_nsec;
}

void SleepUntil(long long deadline) {
    timespec t{static_cast<time_t>(deadline / kSecond), static_cast<long>(deadline % kSecond)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

// One back buffer row into n window rows, n pixels across each.
void Widen(const std::uint32_t* from, std::uint8_t* row, int pitch, int n) {
#if defined(__SSE2__)
    if (n == 2 && (reinterpret_cast<std::uintptr_t>(row) & 15) == 0 && (pitch & 15) == 0) {
        auto* top = reinterpret_cast<__m128i*>(row);
        auto* bottom = reinterpret_cast<__m128i*>(row + pitch);
        for (int x = 0; x < kWidth; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i left = _mm_unpacklo_epi32(four, four), right = _mm_unpackhi_epi32(four, four);
            _mm_stream_si128(top + x / 2, left);
            _mm_stream_si128(top + x / 2 + 1, right);
            _mm_stream_si128(bottom + x / 2, left);
            _mm_stream_si128(bottom + x / 2 + 1, right);
        }
        return;
    }
#endif
    auto* first = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < kWidth; ++x)
        for (int i = 0; i < n; ++i) first[x * n + i] = from[x] & 0x00FFFFFFu;
    for (int copy = 1; copy < n; ++copy)
        std::memcpy(row + static_cast<std::ptrdiff_t>(copy) * pitch, row, static_cast<std::size_t>(kWidth) * n * 4);
}

bool ShowInPlace(SDL_Window* window, SDL_Renderer* renderer, const SDL_Rect& place, int n, std::uint32_t* rows) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || place.x + place.w > surface->w ||
        place.y + place.h > surface->h)
        return false;
    auto* first = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(place.y) * surface->pitch +
                  static_cast<std::ptrdiff_t>(place.x) * 4;
    for (int band = 0; band < kHeight; band += kBand) {
        const SDL_Rect r{0, band, kWidth, std::min(kBand, kHeight - band)};
        if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, rows, kWidth * 4) != 0) return false;
        for (int y = 0; y < r.h; ++y)
            Widen(rows + static_cast<std::ptrdiff_t>(y) * kWidth,
                  first + static_cast<std::ptrdiff_t>(band + y) * n * surface->pitch, surface->pitch, n);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: blazewick_present_floor WIDTH HEIGHT [SECONDS]\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0;
    if (w < kWidth || h < kHeight) {
        std::fprintf(stderr, "blazewick_present_floor: %s x %s is smaller than the picture\n", argv[1], argv[2]);
        return 2;
    }
    // The software renderer whatever SDL_RENDER_DRIVER says, which then only the game follows.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "blazewick_present_floor: SDL did not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Blazewick! floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    SDL_Texture* back = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                     kWidth, kHeight)
                                 : nullptr;
    if (!back) {
        std::fprintf(stderr, "blazewick_present_floor: no window to draw in: %s\n", SDL_GetError());
        return 1;
    }
    static std::uint32_t rows[kBand * kWidth];
    prctl(PR_SET_TIMERSLACK, 1UL);
    const long long start = Now();
    bool quit = false;
    for (long long frame = 1; !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        SDL_SetRenderTarget(renderer, back);
        SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
        SDL_RenderClear(renderer);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const int n = std::min(ow / kWidth, oh / kHeight);
        const SDL_Rect place{(ow - kWidth * n) / 2, (oh - kHeight * n) / 2, kWidth * n, kHeight * n};
        const bool shown = n >= 2 && ShowInPlace(window, renderer, place, n, rows);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (!shown) SDL_RenderCopy(renderer, back, nullptr, &place);
        SDL_RenderPresent(renderer);
        const long long deadline = start + frame * kSecond / 60;
        if (seconds > 0 && deadline - start >= static_cast<long long>(seconds * kSecond)) break;
        const long long now = Now();
        if (now < deadline) SleepUntil(deadline);
    }
    SDL_DestroyTexture(back);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
