// The overlay's look: the top page on a dark panel over the dimmed picture, and the title's or
// the watch's hint line, laid out in the 640 x 480 picture's pixels and drawn straight into the window at its
// scale, so the text is set at the window's size (crisp at whole multiples) and never touches
// the game's picture. The layout is the menus' own (menu_layout.h), which the mouse goes by too.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/menu/menu_layout.h"
#include "platform/sdl/kit_window_pixels.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

using menu::kFooterHeight;
using menu::kHintHeight;
using menu::kHintTextSize;
using menu::kMargin;
using menu::kRowHeight;
using menu::kRowTextSize;
using menu::kTextDrop;
using menu::kTitleHeight;
using menu::kTitleTextSize;

constexpr int kDimOpacity = 110;  // 0..255 of black over the picture under a page
constexpr int kPanelOpacity = 232;

struct Rgb {
    Uint8 r, g, b;
};
constexpr Rgb kPanel = {14, 16, 30};
constexpr Rgb kEdge = {120, 130, 190};
constexpr Rgb kHighlight = {52, 62, 120};
constexpr Color kTitleColor = 0xFFE890;
constexpr Color kLabelColor = 0xFFFFFF;
constexpr Color kValueColor = 0xA8E0FF;
constexpr Color kFooterColor = 0xB0B0C0;
constexpr Color kNoteColor = 0xFFA060;
constexpr Color kVerifiedColor = 0x90F0A0;
constexpr Color kRefusedColor = 0xFF8080;

// A run's state on the board at a glance: verified green, refused red, on its way as a value.
Color BoardColor(const char* state) {
    // The list's mark of a verified run is its rank.
    if (std::strncmp(state, "verified", 8) == 0 || std::strncmp(state, "rank", 4) == 0) return kVerifiedColor;
    if (std::strncmp(state, "refused", 7) == 0) return kRefusedColor;
    return kValueColor;
}

// From the picture's pixels to the window's.
struct Mapping {
    SDL_Rect place;
    int X(int x) const { return place.x + static_cast<int>(static_cast<long long>(x) * place.w / kScreenWidth); }
    int Y(int y) const { return place.y + static_cast<int>(static_cast<long long>(y) * place.h / kScreenHeight); }
    int Size(int size) const {
        const int scaled = static_cast<int>(static_cast<long long>(size) * place.h / kScreenHeight);
        return scaled > 0 ? scaled : 1;
    }
    SDL_Rect Rect(int x, int y, int w, int h) const { return SDL_Rect{X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y)}; }
};

void Fill(const Mapping& m, int x, int y, int w, int h, Rgb c, int opacity) {
    const SDL_Rect rect = m.Rect(x, y, w, h);
    // Straight into the window's pixels on the software renderer, the same pixels as SDL's.
    if (opacity < 255 && BlendFillWindow(rect, c.r, c.g, c.b, static_cast<Uint8>(opacity))) return;
    SDL_Renderer* r = Kit().renderer;
    SDL_SetRenderDrawBlendMode(r, opacity < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, static_cast<Uint8>(opacity));
    SDL_RenderFillRect(r, &rect);
}

void Outline(const Mapping& m, int x, int y, int w, int h, Rgb c) {
    SDL_Renderer* r = Kit().renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    const SDL_Rect rect = m.Rect(x, y, w, h);
    SDL_RenderDrawRect(r, &rect);
}

void Text(const Mapping& m, int x, int y, int size, const char* text, Color color) {
    DrawTextInWindow(m.X(x), m.Y(y), m.Size(size), text, color);
}

void DrawPage(const Mapping& m, const menu::Menu& menu_state, menu::Page page, int cursor) {
    const menu::Layout l = menu::LayoutOf(menu_state, page);
    const menu::PageShape& shape = menu::ShapeOf(page);
    Fill(m, 0, 0, kScreenWidth, kScreenHeight, Rgb{0, 0, 0}, kDimOpacity);
    Fill(m, l.x, l.y, l.w, l.h, kPanel, kPanelOpacity);
    Outline(m, l.x, l.y, l.w, l.h, kEdge);
    const char* title = menu::PageTitle(menu_state, page);
    const int title_w = TextWidth(m.Size(kTitleTextSize), title) * kScreenWidth / (m.place.w > 0 ? m.place.w : 1);
    Text(m, l.x + (l.w - title_w) / 2, l.y + (kTitleHeight - kTitleTextSize) / 2 - 2, kTitleTextSize, title,
         kTitleColor);
    const int rows = menu::ShownRows(menu_state, page), first = menu::FirstShownRow(menu_state, page, cursor);
    for (int row = first; row < first + rows; ++row) {
        const int y = l.rows_top + (row - first) * kRowHeight;
        if (menu::PageHasCursor(menu_state, page) && row == cursor)
            Fill(m, l.x + 4, y, l.w - 8, kRowHeight, kHighlight, 255);
        menu::RowText t;
        menu::PageRow(menu_state, page, row, t);
        Text(m, l.x + kMargin, y + kTextDrop, kRowTextSize, t.label, kLabelColor);
        if (shape.value_x && t.value[0]) Text(m, l.x + shape.value_x, y + kTextDrop, kRowTextSize, t.value, kValueColor);
        if (shape.extra_x && t.extra[0]) Text(m, l.x + shape.extra_x, y + kTextDrop, kRowTextSize, t.extra, kValueColor);
        if (shape.board_x && t.board[0]) Text(m, l.x + shape.board_x, y + kTextDrop, kRowTextSize, t.board, BoardColor(t.board));
    }
    Text(m, l.x + kMargin, l.footer_y, menu::kFooterTextSize, menu::Footer(menu_state),
         menu::FooterIsNote(menu_state) ? kNoteColor : kFooterColor);
}

// A line of keys at the picture's bottom edge: the title's (start, menu, card, replays) or the
// watch's.
void DrawHint(const Mapping& m, const char* hint, Color color = kFooterColor) {
    const int w = TextWidth(m.Size(kHintTextSize), hint) * kScreenWidth / (m.place.w > 0 ? m.place.w : 1);
    const int x = (kScreenWidth - w) / 2;
    Fill(m, x - kMargin, kScreenHeight - kHintHeight, w + 2 * kMargin, kHintHeight, kPanel, kPanelOpacity);
    Text(m, x, kScreenHeight - kHintHeight + 2, kHintTextSize, hint, color);
}

}  // namespace

void DrawOverlays(int, int, const SDL_Rect& place) {
    const menu::Menu& menu_state = Kit().overlay.menu;
    if (place.w <= 0 || place.h <= 0) return;
    const Mapping m{place};
    if (menu_state.depth > 0) {
        DrawPage(m, menu_state, menu::TopPage(menu_state), menu_state.cursor[menu_state.depth - 1]);
    } else if (menu_state.watching) {
        // The keys' line comes and goes with the timeline: gone after two seconds without a key.
        if (Kit().watch_overlay.timeline.shown) DrawHint(m, menu::WatchHint());
    } else if (menu_state.scene == menu::SceneTitle) {
        char hint[128];
        menu::TitleHint(menu_state, hint, sizeof hint);
        DrawHint(m, hint);
    } else if (menu_state.scene == menu::SceneResult && menu_state.board.last_run_state[0]) {
        // The run's state on the board, updated as the answers come; an unreachable board is
        // this one quiet line too ("waiting for the board").
        char line[sizeof menu_state.board.last_run_state + 8];
        std::snprintf(line, sizeof line, "Board: %s", menu_state.board.last_run_state);
        menu::FitText(menu_state, line, sizeof line, kHintTextSize, kScreenWidth - 4 * kMargin);
        DrawHint(m, line, BoardColor(menu_state.board.last_run_state));
    }
}

void WindowToPicture(int wx, int wy, int& x, int& y) {
    KitState& k = Kit();
    int window_w = 0, window_h = 0, w = 0, h = 0;
    SDL_GetWindowSize(k.window, &window_w, &window_h);
    // The software renderer answers the size of its target: between frames, the back buffer's.
    SDL_Texture* target = SDL_GetRenderTarget(k.renderer);
    if (target) SDL_SetRenderTarget(k.renderer, nullptr);
    const int asked = SDL_GetRendererOutputSize(k.renderer, &w, &h);
    if (target) SDL_SetRenderTarget(k.renderer, target);
    if (asked != 0 || window_w <= 0 || window_h <= 0) {
        x = y = -1;
        return;
    }
    // Window coordinates are points; the drawable may hold more pixels on a high-density display.
    const long long px = static_cast<long long>(wx) * w / window_w, py = static_cast<long long>(wy) * h / window_h;
    const SDL_Rect place = PictureRect(w, h, k.desktop.settings.scale);
    if (place.w <= 0 || place.h <= 0 || px < place.x || py < place.y) {
        x = y = -1;
        return;
    }
    x = static_cast<int>((px - place.x) * kScreenWidth / place.w);
    y = static_cast<int>((py - place.y) * kScreenHeight / place.h);
}

}  // namespace sdl_kit
