// Where a page lies in the 640 x 480 picture: its panel, its columns and its rows, for the
// drawing and for the mouse, which must agree on them.
#pragma once

#include "platform/menu/menu.h"

namespace menu {

// Sizes in the picture's pixels (at 1x).
constexpr int kTitleTextSize = 22;
constexpr int kRowTextSize = 15;
constexpr int kFooterTextSize = 13;
constexpr int kHintTextSize = 13;
constexpr int kTitleHeight = 40;
constexpr int kRowHeight = 24;
constexpr int kFooterHeight = 28;  // the line of what the keys do, or a note
constexpr int kMargin = 16;        // inside the panel, left and right
constexpr int kTextDrop = 4;       // from a row's top to its text's top
constexpr int kHintHeight = 20;    // the hint strip, at the picture's bottom edge
constexpr int kColumnGap = 8;      // at least between one column's text and the next

// A page's panel width and its columns' left edges from the panel's (0: none).
struct PageShape {
    int width;
    int value_x;
    int extra_x;
    int board_x;
};
const PageShape& ShapeOf(Page page);

struct Layout {
    int x, y, w, h;  // the panel
    int rows_top;
    int footer_y;  // the footer's text
};

// The rows a panel shows at most; a longer list shows the part around its highlighted row.
constexpr int kMaxShownRows = 16;
int ShownRows(const Menu& m, Page page);
// The first row shown: the list scrolls so that the highlighted row is always in sight.
int FirstShownRow(const Menu& m, Page page, int cursor);
Layout LayoutOf(const Menu& m, Page page);
// Whether (x, y) of the picture is on the top page's title.
bool OnTitle(const Menu& m, int x, int y);
// The row of the top page at (x, y) of the picture, or -1.
int RowAt(const Menu& m, int x, int y);
// Where a column's text may reach: the next column's edge less the gap, or the panel's margin.
int ColumnRight(Page page, int column);  // 0 label, 1 value, 2 extra, 3 board

// Cuts `text` (ending it with "...") until it is at most `width` pixels wide at `text_size`,
// as the host measures; a text that fits is left as it is.
void FitText(const Menu& m, char* text, std::size_t size, int text_size, int width);
// `text` into out[0..size-1], its start cut ("..." in its place) until what is left is at most
// `width` pixels wide: for a text being typed, whose end is where the typing is.
void FitTextEnd(const Menu& m, const char* text, char* out, std::size_t size, int text_size, int width);
// Where column `column` of the row `t` may reach: the next column that holds text, less the
// gap, or the panel's margin; an empty column lends its room to the one before it ("No replays
// kept yet" alone, "cannot be watched" with no level).
int RowTextRight(Page page, const RowText& t, int column);
// A row's columns cut to their room on `page`, and a footer line to the panel's.
void FitRow(const Menu& m, Page page, RowText& t);
void FitFooter(const Menu& m, Page page, char* text, std::size_t size);

}  // namespace menu
