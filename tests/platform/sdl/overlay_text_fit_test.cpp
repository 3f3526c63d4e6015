// Every text of every page fits its panel at 640 x 480, measured with the game's font as the
// kit sets it: titles, each row's columns, footers and notes, and the hint lines; with the
// longest key names, every refusal and swap note, and the replays list's extremes.
#include <string>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/menu/menu_layout.h"
#include "tests/platform/sdl/headless_kit.h"

namespace {

class OverlayTextFit : public HeadlessKit {
protected:
    menu::Menu& M() { return sdl_kit::Kit().overlay.menu; }

    void Show(std::initializer_list<menu::Page> pages, int cursor = 0) {
        menu::Menu& m = M();
        m.depth = 0;
        for (menu::Page p : pages) {
            m.pages[m.depth] = p;
            m.cursor[m.depth] = 0;
            ++m.depth;
        }
        m.cursor[m.depth - 1] = cursor;
    }

    // Text at `size` from x `left` of the panel must end by `right`.
    void Fits(const char* what, const char* text, int size, int left, int right) {
        if (!text[0]) return;
        const int w = sdl_kit::TextWidth(size, text);
        ASSERT_GT(w, 0) << "no font to measure with";
        EXPECT_LE(left + w, right) << what << " \"" << text << "\" is " << w << " px from " << left;
        ++measured_;
    }

    // The top page as it shows now.
    void PageFits(const std::string& state) {
        SCOPED_TRACE(state);
        const menu::Menu& m = M();
        const menu::Page page = menu::TopPage(m);
        const menu::PageShape& shape = menu::ShapeOf(page);
        Fits("title", menu::PageTitle(m, page), menu::kTitleTextSize, menu::kMargin, shape.width - menu::kMargin);
        for (int row = 0; row < menu::PageRowCount(m, page); ++row) {
            menu::RowText t;
            menu::PageRow(m, page, row, t);
            Fits("label", t.label, menu::kRowTextSize, menu::kMargin, menu::RowTextRight(page, t, 0));
            if (shape.value_x) Fits("value", t.value, menu::kRowTextSize, shape.value_x, menu::RowTextRight(page, t, 1));
            else EXPECT_EQ(t.value[0], '\0') << "a value with no column: " << t.value;
            if (shape.extra_x) Fits("extra", t.extra, menu::kRowTextSize, shape.extra_x, menu::RowTextRight(page, t, 2));
            else EXPECT_EQ(t.extra[0], '\0') << "an extra with no column: " << t.extra;
            if (shape.board_x) Fits("board", t.board, menu::kRowTextSize, shape.board_x, menu::RowTextRight(page, t, 3));
            else EXPECT_EQ(t.board[0], '\0') << "a board state with no column: " << t.board;
        }
        Fits("footer", menu::Footer(m), menu::kFooterTextSize, menu::kMargin, shape.width - menu::kMargin);
    }

    int measured_ = 0;
};

TEST_F(OverlayTextFit, EveryTextOfEveryPageFitsItsPanel) {
    menu::Menu& m = M();
    sdl_kit::Settings& s = *m.settings;
    for (int scene : {menu::SceneTitle, menu::ScenePlay, menu::SceneResult}) {
        m.scene = static_cast<menu::Scene>(scene);
        for (int p = 0; p < menu::kPageCount; ++p) {
            Show({static_cast<menu::Page>(p)});
            PageFits("page " + std::to_string(p) + " in scene " + std::to_string(scene));
        }
    }
    // Waiting for a key or button, and the pad page with no pad.
    for (menu::Page p : {menu::PageKeys, menu::PagePad}) {
        Show({menu::PageOptions, p});
        m.binding = true;
        PageFits("binding");
        m.binding = false;
    }
    // Every note the Keys page can hold: each refusal, the menus' own keys, each swap with
    // the longest key names.
    Show({menu::PageOptions, menu::PageKeys});
    std::vector<std::string> notes = {"No pad connected"};
    for (int action = 0; action < sdl_kit::kGameKeyCount; ++action)
        for (int key : {keys::ScanSpace, keys::ScanEscape}) {
            sdl_kit::Settings probe = sdl_kit::DefaultSettings();
            probe.keys[sdl_kit::GameKeyQuit] = keys::ScanQ;
            if (const char* why = sdl_kit::KeyBindingRefusal(probe, static_cast<sdl_kit::GameKey>(action), key))
                notes.push_back(why);
        }
    ASSERT_GT(notes.size(), 2u);
    // The longest names of the keys a player may bind, and each action's.
    std::vector<int> long_keys = {keys::ScanKpEnter, keys::ScanRightShift, keys::ScanPrintScreen,
                                  keys::ScanNonUsBackslash, keys::ScanRightCtrl, keys::ScanPageDown, keys::ScanCapsLock};
    for (const std::string& note : notes) {
        std::snprintf(m.note, sizeof m.note, "%s", note.c_str());
        PageFits("note " + note);
    }
    m.note[0] = '\0';
    // Each swap with the longest key names: Switch weapon held one, Fire another, and Fire
    // takes Switch weapon's.
    for (int from : long_keys)
        for (int to : long_keys) {
            if (from == to) continue;
            s = sdl_kit::DefaultSettings();
            s.keys[sdl_kit::GameKeyFire] = from;
            s.keys[sdl_kit::GameKeyWeapon] = to;
            Show({menu::PageOptions, menu::PageKeys});
            m.binding = true;
            menu::BindKeyRowPressed(m, to);
            ASSERT_EQ(s.keys[sdl_kit::GameKeyWeapon], from);
            ASSERT_EQ(std::string(m.note).rfind("Weapon moved to ", 0), 0u) << m.note;
            PageFits(std::string("swap note ") + m.note);
        }
    s = sdl_kit::DefaultSettings();
    m.note[0] = '\0';
    // Long key names bound to every action, on the Keys page and the card, and beside Space
    // and Escape.
    for (std::size_t k = 0; k < long_keys.size(); ++k) {
        const int key = long_keys[k];
        // Each action has a key of its own: the long names in turn, from this one.
        for (int i = 0; i < sdl_kit::kGameKeyCount; ++i)
            s.keys[i] = long_keys[(static_cast<std::size_t>(i) + k) % long_keys.size()];
        for (menu::Page p : {menu::PageKeys, menu::PageCard}) {
            Show({p});
            PageFits(std::string("every key ") + keys::ScancodeName(key));
        }
        char hint[128];
        menu::TitleHint(m, hint, sizeof hint);
        Fits("title hint", hint, menu::kHintTextSize, menu::kMargin, kScreenWidth - menu::kMargin);
    }
    s = sdl_kit::DefaultSettings();
    Fits("watch hint", menu::WatchHint(), menu::kHintTextSize, menu::kMargin, kScreenWidth - menu::kMargin);
    // Every pad button standing for one action.
    for (int& action : s.pad) action = sdl_kit::GameKeyFire;
    Show({menu::PagePad});
    PageFits("every button for fire");
    Show({menu::PageCard});
    PageFits("every button for fire, the card");
    s = sdl_kit::DefaultSettings();
    // The replays list at its extremes: the highest score, the longest run, a damaged file
    // highlighted with the longest reason.
    menu::ReplayList& l = m.replays;
    l.count = 2;
    std::snprintf(l.rows[0].text.label, sizeof l.rows[0].text.label, "2026-12-31 23:59");
    std::snprintf(l.rows[0].text.value, sizeof l.rows[0].text.value, "score %d", 2147483647);
    std::snprintf(l.rows[0].text.extra, sizeof l.rows[0].text.extra, "level %d    %u:%02u", 2147483647,
                  4294967295u / 60 / 60, 59u);
    l.rows[0].readable = true;
    std::snprintf(l.rows[1].text.label, sizeof l.rows[1].text.label, "2026-12-31 23:59");
    std::snprintf(l.rows[1].text.value, sizeof l.rows[1].text.value, "cannot be watched");
    std::snprintf(l.rows[1].reason, sizeof l.rows[1].reason, "%s", std::string(menu::kReasonBytes - 1, 'W').c_str());
    menu::FitFooter(m, menu::PageReplays, l.rows[1].reason, sizeof l.rows[1].reason);
    l.rows[1].readable = false;
    Show({menu::PageReplays}, 1);
    PageFits("replays");
    // With a board: each run's state, the longest refusal cut to its column, and the tab's footer.
    m.board.on = true;
    const std::string long_reason(menu::kReasonBytes - 1, 'W');
    for (int i = 0; i < 2; ++i)
        std::snprintf(l.rows[i].text.board, sizeof l.rows[i].text.board, "refused: %s", long_reason.c_str());
    Show({menu::PageReplays}, 0);
    PageFits("replays with a board");
    // The Board page on each row, typing a long text, and a refusal's note.
    for (int row = 0; row < menu::BoardPageRows(); ++row) {
        Show({menu::PageOptions, menu::PageBoard}, row);
        PageFits("board page row " + std::to_string(row));
    }
    s.board_address = "https://" + std::string(200, 'W') + ".example";
    s.board_name = std::string(16, 'W');
    Show({menu::PageOptions, menu::PageBoard}, 0);
    PageFits("board page, long address and name");
    m.editing = true;
    m.edit_row = 0;
    std::snprintf(m.edit_text, sizeof m.edit_text, "%s", s.board_address.c_str());
    PageFits("typing a long address");
    menu::Feed(m, menu::KeyInput(keys::ScanReturn));
    m.editing = true;
    menu::Feed(m, menu::TextInput("\x01"));
    PageFits("a left-out character's note");
    m.edit_row = 1;
    std::snprintf(m.edit_text, sizeof m.edit_text, "W*");
    menu::Feed(m, menu::KeyInput(keys::ScanReturn));
    ASSERT_NE(m.note[0], '\0');
    PageFits(std::string("the name's refusal: ") + m.note);
    m.editing = false;
    m.note[0] = '\0';
    s = sdl_kit::DefaultSettings();
    // The daily run: the longest best and name, and the longest failure.
    m.board.daily = menu::Fetch::Ready;
    std::snprintf(m.board.daily_date, sizeof m.board.daily_date, "2027-12-31");
    m.board.daily_has_best = true;
    m.board.daily_best_score = 9223372036854775807;
    std::snprintf(m.board.daily_best_name, sizeof m.board.daily_best_name, "%s", std::string(16, 'W').c_str());
    Show({menu::PageMenu, menu::PageDaily}, 2);
    PageFits("the daily run");
    m.board.daily = menu::Fetch::Failed;
    std::snprintf(m.board.daily_reason, sizeof m.board.daily_reason, "%s", long_reason.c_str());
    menu::BoardNews(m);
    PageFits("the daily run, failed");
    // The board's best runs: the longest names and figures, and a failure.
    m.board.list = menu::Fetch::Ready;
    m.board.run_count = menu::kMaxBoardRuns;
    for (menu::BoardRun& r : m.board.runs) {
        r = menu::BoardRun{9223372036854775807, 9223372036854775807, 9223372036854775807, 9223372036854775807, {}};
        std::snprintf(r.name, sizeof r.name, "%s", std::string(16, 'W').c_str());
    }
    Show({menu::PageBoardRuns}, 3);
    PageFits("the board's best runs");
    m.board.list = menu::Fetch::Failed;
    std::snprintf(m.board.list_reason, sizeof m.board.list_reason, "%s", long_reason.c_str());
    menu::BoardNews(m);
    PageFits("the board's best runs, failed");
    m.board = menu::BoardView{};
    EXPECT_GT(measured_, 300);
}

}  // namespace
