// The pages' panels and rows in the picture's pixels.
#include "platform/menu/menu_layout.h"

#include <algorithm>

#include "platform/kit.h"

namespace menu {
namespace {

constexpr PageShape kShapes[kPageCount] = {
    {608, 232, 432},  // card: what, keys, pad
    {360, 0, 0},      // the menu: as wide as its footer
    {400, 200, 0},    // options
    {400, 200, 0},    // keys
    {440, 200, 0},    // pad
    {360, 0, 0},      // quit?: as wide as its footer
    {560, 180, 380},  // replays: date, score, level and length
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
    return edge;
}

}  // namespace menu
