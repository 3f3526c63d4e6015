// The kit's side of watching a kept run: the REPLAY label and a message laid over the shown
// picture, in the window's own pixels, leaving the game's drawing state as it was; the menus
// told that a run is watched; the run chosen in the list handed over, and the list shown again
// when watching it is over.
#include <SDL.h>

#include <cstdio>

#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kLabelTextSize = 20;    // pixels
constexpr int kLabelMargin = 8;       // pixels from the window's top left corner
constexpr int kMessageTextSize = 22;  // pixels
constexpr int kMessageBandHeight = 48;
constexpr int kBandOpacity = 180;     // 0..255 of black under the message
// The font's advance is about this share of its size: enough to centre a line by eye.
constexpr double kAdvanceShare = 0.55;

void CopyText(char* to, int capacity, const char* text) {
    std::snprintf(to, static_cast<std::size_t>(capacity), "%s", text ? text : "");
}

}  // namespace

void DrawWatchOverlay() {
    KitState& k = Kit();
    const WatchOverlay& overlay = k.watch_overlay;
    if (k.sim.no_render) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const SDL_Rect place = PictureRect(w, h, k.desktop.settings.scale);
    DrawWatchTimeline(DrawnPlace{place.x, place.y, place.w, place.h});
    if (overlay.label[0] == '\0' && overlay.message[0] == '\0') return;
    const int blend_mode = k.blend_mode, blend_alpha = k.blend_alpha, text_size = k.text_size;
    const Color white = MakeColor(255, 255, 255), black = MakeColor(0, 0, 0);
    if (overlay.label[0] != '\0') {
        SetTextSize(kLabelTextSize);
        DrawText(kLabelMargin, kLabelMargin, overlay.label, white, black);
    }
    if (overlay.message[0] != '\0') {
        const int top = (h - kMessageBandHeight) / 2;
        SetBlendMode(BlendAlpha, kBandOpacity);
        DrawRectangle(0, top, w, top + kMessageBandHeight, black, 1);
        SetBlendMode(BlendNone, 0);
        SetTextSize(kMessageTextSize);
        int length = 0;
        while (overlay.message[length] != '\0') ++length;
        const int width = static_cast<int>(length * kMessageTextSize * kAdvanceShare);
        const int x = width < w ? (w - width) / 2 : 0;
        DrawText(x, top + (kMessageBandHeight - kMessageTextSize) / 2, overlay.message, white, black);
    }
    k.blend_mode = blend_mode;
    k.blend_alpha = blend_alpha;
    k.text_size = text_size;
}

}  // namespace sdl_kit

int SetWatchOverlay(const char* label, const char* message) {
    sdl_kit::WatchOverlay& overlay = sdl_kit::Kit().watch_overlay;
    sdl_kit::CopyText(overlay.label, sdl_kit::kWatchLabelBytes, label);
    sdl_kit::CopyText(overlay.message, sdl_kit::kWatchMessageBytes, message);
    return 0;
}

// The menus leave the watch its keys, and draw its keys' hint, for as long as the watch says.
int SetWatching(int watching) {
    sdl_kit::Kit().overlay.menu.watching = watching != 0;
    return 0;
}

int TakeChosenReplay(char* path, int size) { return menu::TakeChosenReplay(sdl_kit::Kit().overlay.menu, path, size); }

int ReturnToReplayList() { return menu::ReturnToReplayList(sdl_kit::Kit().overlay.menu); }
