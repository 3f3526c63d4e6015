// The window's picture: where the 640 x 480 back buffer lies in a window of any size, the size
// a window opens at, and full screen.
#include <algorithm>
#include <cstdio>

#include "platform/sdl/sdl_kit_internal.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_fullscreen.h"
#endif

namespace sdl_kit {
namespace {

constexpr int kStartHeightPercent = 90;  // of the desktop's height, at most, for a new window
// Auto scale keeps whole multiples (crisp pixels) while one fills at least this much of the
// height; below it the bars would waste too much of the screen and fit is used.
constexpr int kAutoWholeMinHeightPercent = 85;

}  // namespace

SDL_Rect PictureRect(int drawable_w, int drawable_h, ScaleMode mode) {
    if (drawable_w <= 0 || drawable_h <= 0) return SDL_Rect{0, 0, 0, 0};
    const int multiple = std::min(drawable_w / kScreenWidth, drawable_h / kScreenHeight);
    int w = 0, h = 0;
    const bool whole = mode == ScaleMode::Whole ||
                       (mode == ScaleMode::Auto &&
                        static_cast<long long>(kScreenHeight) * multiple * 100 >=
                            static_cast<long long>(drawable_h) * kAutoWholeMinHeightPercent);
    if (whole && multiple >= 1) {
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

SDL_Point StartSize(int desktop_w, int desktop_h, ScaleMode mode) {
    const long long room_w = desktop_w;
    const long long room_h = static_cast<long long>(desktop_h) * kStartHeightPercent / 100;
    const long long multiple = std::min(room_h / kScreenHeight, room_w / kScreenWidth);
    if (multiple < 1) return SDL_Point{kScreenWidth, kScreenHeight};
    const bool whole = mode == ScaleMode::Whole ||
                       (mode == ScaleMode::Auto &&
                        kScreenHeight * multiple * 100 >= static_cast<long long>(desktop_h) * kAutoWholeMinHeightPercent);
    if (whole) return SDL_Point{static_cast<int>(kScreenWidth * multiple), static_cast<int>(kScreenHeight * multiple)};
    // 4:3 exactly, so the fitted picture fills the window with no bar.
    const long long step = std::min(room_w / 4, room_h / 3);
    return SDL_Point{static_cast<int>(step * 4), static_cast<int>(step * 3)};
}

void ToggleFullscreen() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    const bool want = !d.fullscreen;
#ifdef __EMSCRIPTEN__
    // The page asks the browser; the setting changes once the page has really changed.
    AskPageFullscreen(want);
    return;
#endif
    if (SDL_SetWindowFullscreen(k.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "blazewick: cannot %s full screen (%s)\n", want ? "enter" : "leave",
                     SDL_GetError());
        return;
    }
    d.fullscreen = want;
    SDL_ShowCursor(want ? SDL_DISABLE : SDL_ENABLE);
    d.settings.fullscreen = want;
    SaveSettings(d.settings_file, d.settings);
}

}  // namespace sdl_kit
