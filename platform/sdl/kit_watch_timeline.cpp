// The watched run's timeline: what SetWatchTimeline last said, kept in the watch overlay's
// record, and drawn into the window over the picture's bottom edge, just above the watching
// keys' line, at the window's scale.
#include <SDL.h>

#include <cstdio>

#include "platform/menu/menu_layout.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// In the 640 x 480 picture's pixels.
constexpr int kBarLeft = 16, kBarRight = kScreenWidth - 16;
constexpr int kBarHeight = 4;
constexpr int kBarBottom = kScreenHeight - menu::kHintHeight - 4;
constexpr int kMarkReach = 3;  // a mark stands this far above and below the bar
constexpr int kTextSize = menu::kHintTextSize;
constexpr int kTextTop = kBarBottom - kBarHeight - kMarkReach - kTextSize - 5;
constexpr int kBandTop = kTextTop - 3;
constexpr int kBandOpacity = 120;  // 0..255 of black under the timeline

struct Rgba {
    Uint8 r, g, b, a;
};
constexpr Rgba kBand = {0, 0, 0, kBandOpacity};
constexpr Rgba kTrack = {60, 64, 90, 255};
constexpr Rgba kKnown = {78, 92, 140, 255};    // scanned ahead: its marks are found
constexpr Rgba kPlayed = {120, 165, 245, 255};  // up to where the watch is
constexpr Rgba kLevelMark = {255, 232, 144, 255};
constexpr Rgba kBossMark = {255, 96, 80, 255};
constexpr Rgba kHere = {255, 255, 255, 255};
constexpr Color kTextColor = 0xFFFFFF;

struct Mapping {
    DrawnPlace place;
    int X(long long x) const { return place.x + static_cast<int>(x * place.w / kScreenWidth); }
    int Y(long long y) const { return place.y + static_cast<int>(y * place.h / kScreenHeight); }
};

void Fill(const Mapping& m, int x1, int y1, int x2, int y2, Rgba c) {
    SDL_Renderer* r = Kit().renderer;
    SDL_SetRenderDrawBlendMode(r, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    // At least one window pixel each way, so a mark never vanishes in a small window.
    const int left = m.X(x1), top = m.Y(y1);
    int w = m.X(x2) - left, h = m.Y(y2) - top;
    w = w > 0 ? w : 1;
    h = h > 0 ? h : 1;
    const SDL_Rect rect{left, top, w, h};
    SDL_RenderFillRect(r, &rect);
}

// Where frame `frame` of `length` falls along the bar.
int BarX(std::uint32_t frame, std::uint32_t length) {
    const std::uint32_t clamped = frame < length ? frame : length;
    return kBarLeft + static_cast<int>(static_cast<long long>(clamped) * (kBarRight - kBarLeft) / length);
}

void Marks(const Mapping& m, const std::uint32_t* frames, int count, std::uint32_t length, Rgba c) {
    for (int i = 0; i < count; ++i) {
        const int x = BarX(frames[i], length);
        Fill(m, x, kBarBottom - kBarHeight - kMarkReach, x + 1, kBarBottom + kMarkReach, c);
    }
}

}  // namespace

void DrawWatchTimeline(const DrawnPlace& place) {
    const WatchTimeline& t = Kit().watch_overlay.timeline;
    if (!t.shown || place.w <= 0 || place.h <= 0) return;
    const Mapping m{place};
    Fill(m, 0, kBandTop, kScreenWidth, kBarBottom + kMarkReach + 2, kBand);
    if (t.length > 0) {
        Fill(m, kBarLeft, kBarBottom - kBarHeight, kBarRight, kBarBottom, kTrack);
        Fill(m, kBarLeft, kBarBottom - kBarHeight, BarX(t.known, t.length), kBarBottom, kKnown);
        Fill(m, kBarLeft, kBarBottom - kBarHeight, BarX(t.frame, t.length), kBarBottom, kPlayed);
        Marks(m, t.level_starts, t.level_count, t.length, kLevelMark);
        Marks(m, t.boss_starts, t.boss_count, t.length, kBossMark);
        const int here = BarX(t.frame, t.length);
        Fill(m, here - 1, kBarBottom - kBarHeight - kMarkReach - 1, here + 2, kBarBottom + kMarkReach + 1, kHere);
    }
    const int size = static_cast<int>(static_cast<long long>(kTextSize) * place.h / kScreenHeight);
    if (t.text[0] != '\0') DrawTextInWindow(m.X(kBarLeft), m.Y(kTextTop), size > 0 ? size : 1, t.text, kTextColor);
}

}  // namespace sdl_kit

namespace {

int CopyMarks(const std::uint32_t* from, int count, std::uint32_t* to) {
    if (!from || count <= 0) return 0;
    const int kept = count < kMaxWatchTimelineMarks ? count : kMaxWatchTimelineMarks;
    for (int i = 0; i < kept; ++i) to[i] = from[i];
    return kept;
}

}  // namespace

int SetWatchTimeline(const WatchTimelineView* view) {
    sdl_kit::WatchTimeline& t = sdl_kit::Kit().watch_overlay.timeline;
    if (!view) {
        t.shown = false;
        return 0;
    }
    t.shown = true;
    t.length = view->length;
    t.frame = view->frame;
    t.known = view->known;
    t.level_count = CopyMarks(view->level_starts, view->level_count, t.level_starts);
    t.boss_count = CopyMarks(view->boss_starts, view->boss_count, t.boss_starts);
    std::snprintf(t.text, sizeof t.text, "%s", view->text ? view->text : "");
    return 0;
}
