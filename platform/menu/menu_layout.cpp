// The pages' panels and rows in the picture's pixels.
#include "platform/menu/menu_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"

namespace menu {
namespace {

constexpr PageShape kShapes[kPageCount] = {
    {608, 232, 432, 0},  // card: what, keys, pad
    {360, 0, 0, 0},      // the menu: as wide as its footer
    {400, 200, 0, 0},    // options
    {400, 200, 0, 0},    // keys
    {440, 200, 0, 0},    // pad
    {360, 0, 0, 0},      // quit?: as wide as its footer
    // replays: date, score, level and length (or where a practice run began), state on the board
    {640, 164, 290, 508},
    {400, 200, 0, 0},    // touch controls
    {560, 150, 0, 0},    // board: the address and name as typed
    {440, 160, 0, 0},    // the daily run: its day, the best so far
    {560, 70, 300, 440},  // the board's best runs: rank, name, score, level
};

}  // namespace

const PageShape& ShapeOf(Page page) { return kShapes[page]; }

int ShownRows(const Menu& m, Page page) { return std::min(PageRowCount(m, page), kMaxShownRows); }

int FirstShownRow(const Menu& m, Page page, int cursor) {
    return std::clamp(cursor - kMaxShownRows + 1, 0, PageRowCount(m, page) - ShownRows(m, page));
}

Layout LayoutOf(const Menu& m, Page page) {
    const int rows = ShownRows(m, page);
    Layout l{};
    l.w = kShapes[page].width;
    l.h = kTitleHeight + rows * kRowHeight + kFooterHeight;
    l.x = (kScreenWidth - l.w) / 2;
    l.y = (kScreenHeight - l.h) / 2;
    l.rows_top = l.y + kTitleHeight;
    l.footer_y = l.rows_top + rows * kRowHeight + kTextDrop + 2;
    return l;
}

bool OnTitle(const Menu& m, int x, int y) {
    if (m.depth == 0) return false;
    const Layout l = LayoutOf(m, TopPage(m));
    return x >= l.x && x < l.x + l.w && y >= l.y && y < l.rows_top;
}

int RowAt(const Menu& m, int x, int y) {
    if (m.depth == 0) return -1;
    const Page page = TopPage(m);
    const Layout l = LayoutOf(m, page);
    if (x < l.x || x >= l.x + l.w || y < l.rows_top) return -1;
    const int shown = (y - l.rows_top) / kRowHeight;
    return shown < ShownRows(m, page) ? FirstShownRow(m, page, m.cursor[m.depth - 1]) + shown : -1;
}

int ColumnRight(Page page, int column) {
    const PageShape& s = kShapes[page];
    const int edge = s.width - kMargin;
    if (column == 0) return s.value_x ? s.value_x - kColumnGap : edge;
    if (column == 1) return s.extra_x ? s.extra_x - kColumnGap : edge;
    if (column == 2) return s.board_x ? s.board_x - kColumnGap : edge;
    return edge;
}

void FitText(const Menu& m, char* text, std::size_t size, int text_size, int width) {
    if (!m.host.text_width || size < 4) return;
    std::size_t length = std::strlen(text);
    if (m.host.text_width(text_size, text) <= width) return;
    while (length > 0) {
        --length;
        if (length + 4 > size) continue;
        std::memcpy(text + length, "...", 4);
        if (m.host.text_width(text_size, text) <= width) return;
    }
}

void FitTextEnd(const Menu& m, const char* text, char* out, std::size_t size, int text_size, int width) {
    std::size_t start = 0;
    const std::size_t length = std::strlen(text);
    for (;;) {
        std::snprintf(out, size, "%s%s", start ? "..." : "", text + start);
        const bool fits = std::strlen(text + start) + (start ? 3 : 0) < size &&
                          (!m.host.text_width || m.host.text_width(text_size, out) <= width);
        if (fits || start >= length) return;
        // Whole characters only: never a piece of a UTF-8 sequence.
        do ++start;
        while (start < length && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    }
}

int RowTextRight(Page page, const RowText& t, int column) {
    const PageShape& s = kShapes[page];
    const int lefts[] = {kMargin, s.value_x, s.extra_x, s.board_x};
    const char* texts[] = {t.label, t.value, t.extra, t.board};
    for (int next = column + 1; next < 4; ++next)
        if (lefts[next] && texts[next][0]) return lefts[next] - kColumnGap;
    return s.width - kMargin;
}

void FitRow(const Menu& m, Page page, RowText& t) {
    const PageShape& s = kShapes[page];
    char* texts[] = {t.label, t.value, t.extra, t.board};
    const std::size_t sizes[] = {sizeof t.label, sizeof t.value, sizeof t.extra, sizeof t.board};
    const int lefts[] = {kMargin, s.value_x, s.extra_x, s.board_x};
    // Right to left: a column's room depends on whether the ones after it hold text.
    for (int c = 3; c >= 0; --c)
        if (c == 0 || lefts[c]) FitText(m, texts[c], sizes[c], kRowTextSize, RowTextRight(page, t, c) - lefts[c]);
}

void FitFooter(const Menu& m, Page page, char* text, std::size_t size) {
    FitText(m, text, size, kFooterTextSize, kShapes[page].width - 2 * kMargin);
}

}  // namespace menu
