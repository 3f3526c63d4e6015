// The overlay's look: the top page on a dark panel over the dimmed picture, and the title's hint
// line, laid out in the 640 x 480 picture's pixels and drawn straight into the window at its
// scale, so the text is set at the window's size (crisp at whole multiples) and never touches
// the game's picture. The same layout answers which row the mouse is over.
#include <algorithm>
#include <cstdio>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Sizes in the picture's pixels (at 1x).
constexpr int kTitleTextSize = 22;
constexpr int kRowTextSize = 15;
constexpr int kHintTextSize = 13;
constexpr int kTitleHeight = 40;
constexpr int kRowHeight = 24;
constexpr int kFooterHeight = 28;  // the line of what the keys do, or a note
constexpr int kMargin = 16;        // inside the panel, left and right
constexpr int kTextDrop = 4;       // from a row's top to its text's top
constexpr int kHintHeight = 20;    // the title's hint strip, at the picture's bottom edge
constexpr int kDimOpacity = 110;   // 0..255 of black over the picture under a page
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

// Each page's panel width and its columns' left edges from the panel's (0: none).
struct PageShape {
    int width;
    int value_x;
    int extra_x;
};
constexpr PageShape kShapes[kOverlayPageCount] = {
    {608, 232, 432},  // card: what, keys, pad
    {360, 0, 0},      // pause: as wide as its footer
    {400, 200, 0},    // options
    {400, 200, 0},    // keys
    {440, 200, 0},    // pad
    {360, 0, 0},      // quit?: as wide as its footer
    {520, 200, 340},  // replays: date, score, level and length
};

struct Layout {
    int x, y, w, h;  // the panel
    int rows_top;
};

// The rows a panel shows at most; a longer list shows the part around its highlighted row.
constexpr int kMaxShownRows = 16;

int ShownRows(OverlayPage page) { return std::min(PageRowCount(page), kMaxShownRows); }

// The first row shown: the list scrolls so that the highlighted row is always in sight.
int FirstShownRow(OverlayPage page, int cursor) {
    return std::clamp(cursor - kMaxShownRows + 1, 0, PageRowCount(page) - ShownRows(page));
}

Layout LayoutOf(OverlayPage page) {
    const int rows = ShownRows(page);
    Layout l{};
    l.w = kShapes[page].width;
    l.h = kTitleHeight + rows * kRowHeight + kFooterHeight;
    l.x = (kScreenWidth - l.w) / 2;
    l.y = (kScreenHeight - l.h) / 2;
    l.rows_top = l.y + kTitleHeight;
    return l;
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
    SDL_Renderer* r = Kit().renderer;
    SDL_SetRenderDrawBlendMode(r, opacity < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, static_cast<Uint8>(opacity));
    const SDL_Rect rect = m.Rect(x, y, w, h);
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

// What the keys do on the page, or the note the page holds.
const char* FooterOf(OverlayPage page) {
    const OverlayState& o = Kit().overlay;
    if (o.note) return o.note;
    if (o.binding) return page == PageKeys ? "Backspace: keep the key" : "Backspace: keep the buttons";
    switch (page) {
        case PageCard: return "Any key closes this card";
        case PageOptions: return "Up/Down choose   Left/Right change   Backspace back";
        default: return "Up/Down choose   Enter select   Backspace back";
    }
}

void DrawPage(const Mapping& m, OverlayPage page, int cursor) {
    const Layout l = LayoutOf(page);
    const PageShape& shape = kShapes[page];
    Fill(m, 0, 0, kScreenWidth, kScreenHeight, Rgb{0, 0, 0}, kDimOpacity);
    Fill(m, l.x, l.y, l.w, l.h, kPanel, kPanelOpacity);
    Outline(m, l.x, l.y, l.w, l.h, kEdge);
    const char* title = PageTitle(page);
    const int title_w = TextWidth(m.Size(kTitleTextSize), title) * kScreenWidth / (m.place.w > 0 ? m.place.w : 1);
    Text(m, l.x + (l.w - title_w) / 2, l.y + (kTitleHeight - kTitleTextSize) / 2 - 2, kTitleTextSize, title,
         kTitleColor);
    const int rows = ShownRows(page), first = FirstShownRow(page, cursor);
    for (int row = first; row < first + rows; ++row) {
        const int y = l.rows_top + (row - first) * kRowHeight;
        if (PageHasCursor(page) && row == cursor) Fill(m, l.x + 4, y, l.w - 8, kRowHeight, kHighlight, 255);
        RowText t;
        PageRow(page, row, t);
        Text(m, l.x + kMargin, y + kTextDrop, kRowTextSize, t.label, kLabelColor);
        if (shape.value_x && t.value[0]) Text(m, l.x + shape.value_x, y + kTextDrop, kRowTextSize, t.value, kValueColor);
        if (shape.extra_x && t.extra[0]) Text(m, l.x + shape.extra_x, y + kTextDrop, kRowTextSize, t.extra, kValueColor);
    }
    const OverlayState& o = Kit().overlay;
    Text(m, l.x + kMargin, l.rows_top + rows * kRowHeight + kTextDrop + 2, kRowTextSize - 2, FooterOf(page),
         o.note ? kNoteColor : kFooterColor);
}

// The title's hint at the picture's bottom edge, below the prompt: the start key as bound, the
// card and the pause menu.
void DrawTitleHint(const Mapping& m) {
    char hint[96];
    std::snprintf(hint, sizeof hint, "%s  start      F1  controls      P  pause      R  replays",
                  KeyName(Kit().desktop.settings.keys[GameKeyStart]));
    const int w = TextWidth(m.Size(kHintTextSize), hint) * kScreenWidth / (m.place.w > 0 ? m.place.w : 1);
    const int x = (kScreenWidth - w) / 2;
    Fill(m, x - kMargin, kScreenHeight - kHintHeight, w + 2 * kMargin, kHintHeight, kPanel, kPanelOpacity);
    Text(m, x, kScreenHeight - kHintHeight + 2, kHintTextSize, hint, kFooterColor);
}

}  // namespace

void DrawOverlays(int, int, const SDL_Rect& place) {
    const OverlayState& o = Kit().overlay;
    if (place.w <= 0 || place.h <= 0) return;
    const Mapping m{place};
    if (o.depth > 0) DrawPage(m, o.pages[o.depth - 1], o.cursor[o.depth - 1]);
    else if (o.shown_scene == ShownTitle) DrawTitleHint(m);
}

int RowAt(int x, int y) {
    const OverlayState& o = Kit().overlay;
    if (o.depth == 0) return -1;
    const OverlayPage page = o.pages[o.depth - 1];
    const Layout l = LayoutOf(page);
    if (x < l.x || x >= l.x + l.w || y < l.rows_top) return -1;
    const int shown = (y - l.rows_top) / kRowHeight;
    return shown < ShownRows(page) ? FirstShownRow(page, o.cursor[o.depth - 1]) + shown : -1;
}

void WindowToPicture(int wx, int wy, int& x, int& y) {
    KitState& k = Kit();
    int window_w = 0, window_h = 0, w = 0, h = 0;
    SDL_GetWindowSize(k.window, &window_w, &window_h);
    if (SDL_GetRendererOutputSize(k.renderer, &w, &h) != 0 || window_w <= 0 || window_h <= 0) {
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
