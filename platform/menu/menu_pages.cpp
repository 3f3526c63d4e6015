// The pages as tables: the menu's items, the options and what each changes, the key and pad
// binding lists, the quit question and the controls card; and the commands that move through
// them. Every change of a setting applies at once and is saved.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"

namespace menu {
namespace {

using sdl_kit::EscapeMode;
using sdl_kit::GameKey;
using sdl_kit::ScaleMode;

// Each Left, Right or Enter on a volume row moves it by this much. Step clamps the result, so a
// value off the grid, say 95, goes up to 100 and not to 105.
constexpr int kVolumeStep = 10;  // percent
constexpr int kMaxPercent = 100;

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// The highlighted row of the top page, as a reference so that callers can move it. At least one
// page must be open: with m.depth at 0 the index would be -1. RunCommand returns early in that
// case.
int& Cursor(Menu& m) { return m.cursor[m.depth - 1]; }

void ClearNote(Menu& m) { m.note[0] = '\0'; }

// Takes the top page off. Both waiting modes end here, so that the page underneath does not
// inherit a key binding or a text edit begun above it. With nothing open the depth stays at 0. The
// first_card mark lasts only while some page is still open.
void ClosePage(Menu& m) {
    m.binding = false;
    m.editing = false;
    ClearNote(m);
    if (m.depth > 0) --m.depth;
    m.first_card = m.first_card && m.depth > 0;
}

// Goes through ClosePage for each page rather than setting the depth to 0, so the modes, the note
// and first_card are cleared on the way.
void CloseAll(Menu& m) {
    while (m.depth > 0) ClosePage(m);
}

// Raises the quit flag and takes the pages away; the flag stays set in the Menu after the last
// page has closed.
void QuitNow(Menu& m) {
    m.quit = true;
    CloseAll(m);
}

// Call this after the setting has been written: the callback gets no arguments, so whatever it
// saves or applies has to be read from the settings as they then stand. A host may leave the
// callback unset.
void Changed(Menu& m) {
    if (m.host.settings_changed) m.host.settings_changed();
}

// As the settings file writes it, so the pages and the file agree.
const char* NameOfKey(const Menu&, int scancode) {
    // A scancode may have no name, given as a null pointer or an empty string; both become "none",
    // so callers can hand the result straight to "%s".
    const char* name = keys::ScancodeName(scancode);
    return name && name[0] ? name : "none";
}

// --- the menu: a row per item; a new item is one more row ---

struct MenuItem {
    // One row of a choice page. The three flags are read by Offered, one for each kind of scene.
    // needs_board defaults to false, so a row that works without a board can leave it out.
    const char* label;
    void (*choose)(Menu& m);
    bool on_title, in_play, on_result;  // where it is offered
    bool needs_board = false;           // only while a board is set
};
// The page opens first, then the board is asked. The state is looked at only after the request,
// and a Ready answer is left standing, so a day already fetched stays in place while it is asked
// for again; any other state becomes Fetching.
void OpenDaily(Menu& m) {
    OpenPage(m, PageDaily);
    if (m.host.board_ask) m.host.board_ask(BoardAsk::Daily, 0, "");
    if (m.board.daily != Fetch::Ready) m.board.daily = Fetch::Fetching;
}
// Watching a run takes the game's records and scene: a run in play could not go on after it.
constexpr MenuItem kMenuItems[] = {
    {"Start",    [](Menu& m) { m.start_run = true; CloseAll(m); },  true,  false, false},
    {"Daily run", OpenDaily,                                        true,  false, false, true},
    {"Resume",   CloseAll,                                          false, true,  false},
    {"Back",     CloseAll,                                          false, false, true},
    {"Replays",  [](Menu& m) { OpenPage(m, PageReplays); },         true,  false, true},
    {"Options",  [](Menu& m) { OpenPage(m, PageOptions); },         true,  true,  true},
    {"Controls", [](Menu& m) { OpenPage(m, PageCard); },            true,  true,  true},
    {"Quit",     QuitNow,                                           true,  true,  true},
};
// The rows are indexed directly, without Offered, so their flags have no effect. Keep "No, play
// on" at index 1: OpenPage starts the cursor there. It is plain ClosePage, which uncovers whatever
// page lay under the question.
constexpr MenuItem kQuitAskItems[] = {
    {"Yes, quit",   QuitNow,   true, true, true},
    {"No, play on", ClosePage, true, true, true},
};

// The board test comes before the scene, so a row that needs a board is hidden in every scene
// while none is set. A scene that is neither play nor result counts as the title.
bool Offered(const Menu& m, const MenuItem& item) {
    if (item.needs_board && !m.board.on) return false;
    switch (m.scene) {
        case ScenePlay: return item.in_play;
        case SceneResult: return item.on_result;
        default: return item.on_title;
    }
}

// Turns a row on the screen into a table entry by counting only the offered ones: row-- runs only
// when Offered is true. In play, row 1 skips Start and Daily run, counts Resume (1 becomes 0),
// skips Back and Replays, and stops at Options.
const MenuItem& MenuRow(const Menu& m, int row) {
    for (const MenuItem& item : kMenuItems)
        if (Offered(m, item) && row-- == 0) return item;
    // Reached only by a row past the last offered one; the first entry stands in, so that the
    // reference returned is valid.
    return kMenuItems[0];
}

// Must use the same test as MenuRow, or the cursor could stand on a row that MenuRow cannot find.
// On the title this gives 5 rows without a board and 6 with one; in play it gives 4.
int MenuRows(const Menu& m) {
    int rows = 0;
    for (const MenuItem& item : kMenuItems) rows += Offered(m, item) ? 1 : 0;
    return rows;
}

// --- the options ---

// Left and Right (step -1, +1) stop at the ends; Enter or a tap (step 0) goes up a unit and
// past the top starts again from the bottom, so that a tap alone reaches every value.
void Step(int& value, int step, int unit, int low, int high) {
    // With unit 10 and a range of 0 to 100, Enter takes 90 to 100 and then 100 to 0. std::min lets
    // an odd value such as 95 stop at 100 first, so the top is not skipped before the wrap.
    if (step == 0) {
        value = value >= high ? low : std::min(value + unit, high);
        return;
    }
    // Left at 0 computes -10 and is held at 0; Right at 100 computes 110 and is held at 100. low
    // must not be above high, as std::clamp requires.
    value = std::clamp(value + step * unit, low, high);
}
void ChangePercent(int& percent, int step) { Step(percent, step, kVolumeStep, 0, kMaxPercent); }

constexpr const char* kScaleWords[] = {"auto", "whole multiples", "fit"};  // ScaleMode's order
// The modulus that turns the scale row round; it has to equal the number of words above, which are
// indexed by the mode's number.
constexpr int kScaleModes = 3;

void OnOff(bool on, char* t, std::size_t n) { CopyText(t, n, on ? "on" : "off"); }

// ChooseOrChange reads these pointers in a fixed order: on Enter choose wins if there is one,
// otherwise change gets step 0. A row with neither value nor change, such as Keys, shows a label
// alone and ignores Left and Right.
struct OptionItem {
    const char* label;
    void (*value)(const Settings& s, char* text, std::size_t size);  // nullptr: no value shown
    void (*change)(Menu& m, int step);  // Left -1, Right +1, Enter 0; nullptr: none
    void (*choose)(Menu& m);            // Enter; nullptr: as a change
    bool by_touch_only;                 // offered while the player plays by touch
};
// A change function only writes the setting, since ChooseOrChange calls Changed after it. A choose
// function gets no such call, so one that alters settings, as Defaults does, must call Changed
// itself.
constexpr OptionItem kOptionItems[] = {
    {"Music volume",
     [](const Settings& s, char* t, std::size_t n) { std::snprintf(t, n, "%d", s.music_percent); },
     [](Menu& m, int step) { ChangePercent(m.settings->music_percent, step); }, nullptr, false},
    {"Effects volume",
     [](const Settings& s, char* t, std::size_t n) { std::snprintf(t, n, "%d", s.effects_percent); },
     [](Menu& m, int step) { ChangePercent(m.settings->effects_percent, step); }, nullptr, false},
    {"Full screen", [](const Settings& s, char* t, std::size_t n) { OnOff(s.fullscreen, t, n); },
     [](Menu& m, int) { m.settings->fullscreen = !m.settings->fullscreen; }, nullptr, false},
    {"Scale",
     [](const Settings& s, char* t, std::size_t n) { CopyText(t, n, kScaleWords[static_cast<int>(s.scale)]); },
     [](Menu& m, int step) {
         ScaleMode& scale = m.settings->scale;
         // Unlike Step this wraps both ways. Adding kScaleModes keeps the left side of % from
         // going negative: Left from 0 gives (0 - 1 + 3) % 3 = 2, and Enter from 2 gives (2 + 1 +
         // 3) % 3 = 0.
         scale = static_cast<ScaleMode>((static_cast<int>(scale) + (step == 0 ? 1 : step) + kScaleModes) % kScaleModes);
     },
     nullptr, false},
    {"Escape",
     [](const Settings& s, char* t, std::size_t n) {
         CopyText(t, n, s.escape == EscapeMode::AsksFirst ? "asks first" : "quits at once");
     },
     [](Menu& m, int) {
         // With two values the step's direction does not matter, so Left, Right and Enter all flip
         // it.
         EscapeMode& e = m.settings->escape;
         e = e == EscapeMode::AsksFirst ? EscapeMode::QuitsAtOnce : EscapeMode::AsksFirst;
     },
     nullptr, false},
    {"Touch controls", nullptr, nullptr, [](Menu& m) { OpenPage(m, PageTouch); }, true},
    {"Keys", nullptr, nullptr, [](Menu& m) { OpenPage(m, PageKeys); }, false},
    {"Pad", nullptr, nullptr, [](Menu& m) { OpenPage(m, PagePad); }, false},
    // After the pages, so that the rows above keep the places players and scripts know them by.
    {"Sound", [](const Settings& s, char* t, std::size_t n) { CopyText(t, n, s.stereo ? "stereo" : "mono"); },
     [](Menu& m, int) { m.settings->stereo = !m.settings->stereo; }, nullptr, false},
    {"Board", nullptr, nullptr, [](Menu& m) { OpenPage(m, PageBoard); }, false},
    // The board's address and the player's name are the player's, not a preference: they stay.
    {"Defaults", nullptr, nullptr, [](Menu& m) {
         // The swap puts the defaults into the live settings and leaves the player's old values in
         // `kept`; the three board fields are then handed back from there. The rest of the old
         // values go when `kept` does. A further setting that should survive Defaults needs its
         // own line here.
         Settings kept = sdl_kit::DefaultSettings();
         std::swap(kept, *m.settings);
         m.settings->board_address = std::move(kept.board_address);
         m.settings->board_name = std::move(kept.board_name);
         m.settings->board_send = kept.board_send;
         Changed(m);
     }, false},
};
constexpr int kTouchSizeStep = 25;     // percent
constexpr int kTouchOpacityStep = 10;  // percent
// The rows of the touch page. OptionRows and OptionRow use this table whole, without
// OptionOffered, so by_touch_only does not hide anything here.
constexpr OptionItem kTouchItems[] = {
    {"Size",
     [](const Settings& s, char* t, std::size_t n) { std::snprintf(t, n, "%d%%", s.touch_size_percent); },
     [](Menu& m, int step) {
         Step(m.settings->touch_size_percent, step, kTouchSizeStep, sdl_kit::kMinTouchSize, sdl_kit::kMaxTouchSize);
     },
     nullptr, true},
    {"Opacity",
     [](const Settings& s, char* t, std::size_t n) { std::snprintf(t, n, "%d%%", s.touch_opacity_percent); },
     [](Menu& m, int step) {
         Step(m.settings->touch_opacity_percent, step, kTouchOpacityStep, sdl_kit::kMinTouchOpacity, kMaxPercent);
     },
     nullptr, true},
    {"Stick",
     [](const Settings& s, char* t, std::size_t n) { CopyText(t, n, s.touch_left_handed ? "right (left-handed)" : "left"); },
     [](Menu& m, int) { m.settings->touch_left_handed = !m.settings->touch_left_handed; }, nullptr, true},
    {"Auto-fire",
     [](const Settings& s, char* t, std::size_t n) { OnOff(s.touch_auto_fire, t, n); },
     [](Menu& m, int) { m.settings->touch_auto_fire = !m.settings->touch_auto_fire; }, nullptr, true},
};

// m.touch shifts the rows below "Touch controls": with touch that row is number 5 and Keys is 6,
// without it Keys is 5. Rows must therefore be looked up through OptionRow and not by table index.
bool OptionOffered(const Menu& m, const OptionItem& item) { return !item.by_touch_only || m.touch; }

// The option items of `page` (Options or Touch) as offered now: their count, and row `row`'s.
int OptionRows(const Menu& m, Page page) {
    // Four rows whether or not m.touch is set, as the touch table is not filtered.
    if (page == PageTouch) return static_cast<int>(std::size(kTouchItems));
    int rows = 0;
    for (const OptionItem& item : kOptionItems) rows += OptionOffered(m, item) ? 1 : 0;
    return rows;
}
// Counts offered items as MenuRow does. On the touch page `row` indexes the table unchecked, so it
// must be below OptionRows; on the options page a row past the end gives the first item.
const OptionItem& OptionRow(const Menu& m, Page page, int row) {
    if (page == PageTouch) return kTouchItems[row];
    for (const OptionItem& item : kOptionItems)
        if (OptionOffered(m, item) && row-- == 0) return item;
    return kOptionItems[0];
}

// Taken by position and compared by address in ChooseOrChange, so "Effects volume" must stay
// second in kOptionItems; moved, the test tone would sound for another row.
const OptionItem& kEffectsItem = kOptionItems[1];

// --- the actions the player binds, and the card's lines ---

struct ActionRow {
    // `key` does two jobs: it is the index into Settings::keys and the value that Settings::pad
    // holds for each button.
    GameKey key;
    const char* label;  // on the Keys and Pad pages
    const char* name;   // in "Weapon moved to Z"
};
// The Keys and Pad pages share this order, and the binding functions turn the cursor into an
// action through it, so the rows shown and the action bound cannot drift apart.
constexpr ActionRow kBindable[] = {
    {sdl_kit::GameKeyFire, "Fire", "Fire"},       {sdl_kit::GameKeyWeapon, "Switch weapon", "Weapon"},
    {sdl_kit::GameKeyBomb, "Bomb", "Bomb"},       {sdl_kit::GameKeyStart, "Start", "Start"},
    {sdl_kit::GameKeyUp, "Up", "Up"},             {sdl_kit::GameKeyDown, "Down", "Down"},
    {sdl_kit::GameKeyLeft, "Left", "Left"},       {sdl_kit::GameKeyRight, "Right", "Right"},
};
constexpr int kBindableCount = sizeof kBindable / sizeof kBindable[0];

const char* ActionName(int action) {
    // Quit has no row in kBindable, so the loop below would not find it, but the search for a
    // key's former owner covers every game key and may come upon it.
    if (action == sdl_kit::GameKeyQuit) return "Quit";
    for (const ActionRow& row : kBindable)
        if (row.key == action) return row.name;
    return "?";
}

// Indexed by the pad button's number. The fixed size makes the compiler refuse a name too many,
// but a name too few would leave a null pointer at the end.
constexpr const char* kPadNames[sdl_kit::kPadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Start", "d-pad up", "d-pad down", "d-pad left", "d-pad right", "LB", "RB"};

// The pad buttons that stand for `action`, as "A, Y", or "none".
void ButtonsFor(const Settings& s, int action, char* text, std::size_t size) {
    // The text must start out empty: each pass below measures what is there to find where to
    // append, and the last line tests it to decide on "none".
    text[0] = '\0';
    for (int b = 0; b < sdl_kit::kPadButtonCount; ++b) {
        if (s.pad[b] != action) continue;
        // An action may have several buttons. With A already written `used` is 1, so Y is added as
        // ", Y"; the first name gets no comma. snprintf always leaves room for its end mark, so
        // size - used stays at least 1 even when the list is cut.
        const std::size_t used = std::strlen(text);
        std::snprintf(text + used, size - used, "%s%s", used ? ", " : "", kPadNames[b]);
    }
    if (!text[0]) CopyText(text, size, "none");
}

// The card: what each control does, the keys bound to it and its pad buttons.
// The watching keys' rows. While a kept run is watched a pad reaches the watch through the
// game's keys its buttons stand for ("weapon": the switch-weapon buttons, standing in for
// Shift), so the pad column names those, or the buttons as bound.
struct WatchCardRow {
    // One line of the card about watching a run. When pad_action names an action, the buttons
    // bound to it are appended to `pad`, so the column follows the player's own bindings; when it
    // is negative `pad` is the whole text.
    const char* label;
    const char* keys;  // nullptr: the bound left and right keys
    const char* pad;  // before the buttons of pad_action, or the whole column when pad_action < 0
    int pad_action;
};
constexpr WatchCardRow kWatchCardRows[] = {
    {"Watch: 5 s, Shift: 30 s", nullptr, "d-pad; weapon: 30 s", -1},
    {"Watch: level back, on", "Page Up, Page Down", "d-pad up, down", -1},
    {"Watch: start, end", "Home, End", "weapon+up, down", -1},
    {"Watch: faster, slower", "=, -", "bomb, +weapon", -1},
    {"Watch: pause", "P", "", sdl_kit::GameKeyFire},
    {"  paused: frame on, back", ". and ,", "bomb, +weapon", -1},
    {"Watch: take over", "T, Space", "", sdl_kit::GameKeyStart},
};
// Rows 0 to 7 are the cases written out in CardRow, so this number must grow with them.
constexpr int kWatchCardFirst = 8;
// The final 1 is the quit row, which stays last: 8 + 7 + 1 = 16, exactly kMaxShownRows. One more
// row of either kind stops the build at the assertion below.
constexpr int kCardRows = kWatchCardFirst + static_cast<int>(sizeof kWatchCardRows / sizeof kWatchCardRows[0]) + 1;
// The card has no cursor to scroll it: every row is in sight at once.
static_assert(kCardRows <= kMaxShownRows);

// Fills the three columns of one watching line; t.board is left as PageRow blanked it.
void WatchRow(const Menu& m, const WatchCardRow& row, RowText& t) {
    const Settings& s = *m.settings;
    CopyText(t.label, sizeof t.label, row.label);
    if (row.keys) CopyText(t.value, sizeof t.value, row.keys);
    else std::snprintf(t.value, sizeof t.value, "%s %s", NameOfKey(m, s.keys[sdl_kit::GameKeyLeft]),
                       NameOfKey(m, s.keys[sdl_kit::GameKeyRight]));
    if (row.pad_action < 0) {
        CopyText(t.extra, sizeof t.extra, row.pad);
        return;
    }
    // The buttons are gathered in a buffer of their own, because snprintf may not read from the
    // array it is writing to.
    char buttons[sizeof t.extra];
    ButtonsFor(s, row.pad_action, buttons, sizeof buttons);
    std::snprintf(t.extra, sizeof t.extra, "%s%s", row.pad, buttons);
}
// Expects `t` blank, as PageRow hands it over: some rows, such as "Full screen", leave the pad
// column untouched and rely on its being empty.
void CardRow(const Menu& m, int row, RowText& t) {
    const Settings& s = *m.settings;
    switch (row) {
        case 0:
            CopyText(t.label, sizeof t.label, "Steer (twice quickly: dash)");
            std::snprintf(t.value, sizeof t.value, "%s %s %s %s", NameOfKey(m, s.keys[sdl_kit::GameKeyUp]),
                          NameOfKey(m, s.keys[sdl_kit::GameKeyDown]), NameOfKey(m, s.keys[sdl_kit::GameKeyLeft]),
                          NameOfKey(m, s.keys[sdl_kit::GameKeyRight]));
            CopyText(t.extra, sizeof t.extra, "d-pad, left stick");
            return;
        // Rows 1 to 4 differ only in their action and label, so row - 1 indexes both arrays; keep
        // the two in the same order.
        case 1: case 2: case 3: case 4: {
            static constexpr GameKey kKeys[] = {sdl_kit::GameKeyFire, sdl_kit::GameKeyWeapon,
                                                sdl_kit::GameKeyBomb, sdl_kit::GameKeyStart};
            // Energy comes back only while fire is up: held for good, the shots run dry.
            static constexpr const char* kLabels[] = {"Fire (let go to recharge)", "Switch weapon", "Bomb",
                                                      "Start a run"};
            CopyText(t.label, sizeof t.label, kLabels[row - 1]);
            const int key = s.keys[kKeys[row - 1]];
            // The start row names Space whatever key is bound: a key called "Z" shows as "Space,
            // Z". When Space itself is the bound key it is named once.
            if (row == 4 && key != keys::ScanSpace)
                std::snprintf(t.value, sizeof t.value, "Space, %s", NameOfKey(m, key));
            else
                CopyText(t.value, sizeof t.value, NameOfKey(m, key));
            ButtonsFor(s, kKeys[row - 1], t.extra, sizeof t.extra);
            return;
        }
        // This row and the next two are fixed text. P, Pause, F1 and F11 are turned away by
        // Reserved when a key is bound on the Keys page, so no choice made there gives them to an
        // action.
        case 5:
            CopyText(t.label, sizeof t.label, "Menu, pause");
            CopyText(t.value, sizeof t.value, "P, Pause");
            CopyText(t.extra, sizeof t.extra, "Start (in play)");
            return;
        case 6:
            CopyText(t.label, sizeof t.label, "This card");
            CopyText(t.value, sizeof t.value, "F1");
            CopyText(t.extra, sizeof t.extra, "Back");
            return;
        case 7:
            CopyText(t.label, sizeof t.label, "Full screen");
            CopyText(t.value, sizeof t.value, "F11, Alt+Enter");
            return;
        default: {
            // Rows 8 to 14 are the watching lines, so row 10 shows kWatchCardRows[2], "Watch:
            // start, end". The last row, 15, falls through to the quit line below.
            if (row >= kWatchCardFirst && row < kCardRows - 1) {
                WatchRow(m, kWatchCardRows[row - kWatchCardFirst], t);
                return;
            }
            CopyText(t.label, sizeof t.label,
                     s.escape == EscapeMode::AsksFirst ? "Quit (asks first)" : "Quit at once");
            const int key = s.keys[sdl_kit::GameKeyQuit];
            // Escape is named even when another key is bound to quit, in the same way as Space on
            // the start row.
            if (key != keys::ScanEscape)
                std::snprintf(t.value, sizeof t.value, "Escape, %s", NameOfKey(m, key));
            else
                CopyText(t.value, sizeof t.value, NameOfKey(m, key));
            CopyText(t.extra, sizeof t.extra, "Back + Start, 1 s");
            return;
        }
    }
}

// The card by touch: the page's controls, the side of the stick as the player set it.
constexpr int kTouchCardRows = 8;
// Only the first two rows depend on the settings: the half of the picture for steering and how
// firing works. `row` must be below kTouchCardRows, since it indexes the labels unchecked.
void TouchCardRow(const Menu& m, int row, RowText& t) {
    const Settings& s = *m.settings;
    static constexpr const char* kLabels[kTouchCardRows] = {
        "Steer", "Fire (let go to recharge)", "Switch weapon", "Bomb", "Start a run", "Menu, pause",
        "On a page", "Keyboard or pad"};
    CopyText(t.label, sizeof t.label, kLabels[row]);
    switch (row) {
        case 0:
            CopyText(t.value, sizeof t.value, s.touch_left_handed ? "stick, or drag on right half"
                                                                  : "stick, or drag on left half");
            return;
        case 1:
            CopyText(t.value, sizeof t.value, s.touch_auto_fire ? "auto: while steering" : "hold Fire");
            return;
        case 2: CopyText(t.value, sizeof t.value, "Switch button"); return;
        case 3: CopyText(t.value, sizeof t.value, "Bomb button"); return;
        case 4: CopyText(t.value, sizeof t.value, "tap the title"); return;
        case 5: CopyText(t.value, sizeof t.value, "button at the top left"); return;
        case 6: CopyText(t.value, sizeof t.value, "tap a row; Back: top left"); return;
        default: CopyText(t.value, sizeof t.value, "hide these until a touch"); return;
    }
}

// Keys the menus keep for themselves: never bound to an action.
bool Reserved(int scancode) {
    return scancode == keys::ScanF1 || scancode == keys::ScanF11 || scancode == keys::ScanP ||
           scancode == keys::ScanPause;
}

// Call it after ClearNote, which would wipe it, and while the binding page is still on top: the
// note is cut to that page's footer, 400 - 2 * 16 = 368 pixels on Keys and 408 on Pad.
void NoteMoved(Menu& m, int moved_action, const char* to) {
    std::snprintf(m.note, sizeof m.note, "%s moved to %s", ActionName(moved_action), to);
    FitFooter(m, TopPage(m), m.note, sizeof m.note);
}

}  // namespace

// Binds `scancode` to the action on the highlighted row. The Keys page must be on top, as the
// cursor is read as an index into kBindable.
void BindKeyRowPressed(Menu& m, int scancode) {
    Settings& s = *m.settings;
    const GameKey action = kBindable[Cursor(m)].key;
    // Both refusals return before anything is written and leave m.binding set, so the old key
    // stays and the next press is taken as another try.
    if (Reserved(scancode)) {
        CopyText(m.note, sizeof m.note, "F1, F11 and P are the menus' own: choose another");
        return;
    }
    if (const char* why = sdl_kit::KeyBindingRefusal(s, action, scancode)) {
        CopyText(m.note, sizeof m.note, why);
        return;
    }
    // The key's present owner and the action's old key have to be read before BindKey changes the
    // table. With Fire on X and Weapon on Z, pressing Z for Fire finds Weapon here and leads to
    // the note "Weapon moved to X".
    int moved = -1;
    for (int other = 0; other < sdl_kit::kGameKeyCount; ++other)
        if (other != action && s.keys[other] == scancode) moved = other;
    const int old_key = s.keys[action];
    sdl_kit::BindKey(s, action, scancode);
    m.binding = false;
    ClearNote(m);
    // No note when the key was free, or when the player pressed the key the action already had.
    if (moved >= 0 && old_key != scancode) NoteMoved(m, moved, NameOfKey(m, old_key));
    Changed(m);
}

// The pad's counterpart of BindKeyRowPressed. `button` must be a valid index into Settings::pad;
// there is no refusal here, so each press ends the waiting.
void BindPadRowPressed(Menu& m, int button) {
    Settings& s = *m.settings;
    const GameKey action = kBindable[Cursor(m)].key;
    // Read before the binding, like the key's owner above. With A as Fire and B as Bomb, pressing
    // B for Fire gives had = Bomb and first_moved = A, hence "Bomb moved to A". A negative `had`
    // means the button stood for nothing, and no note is made.
    const int had = s.pad[button];
    int first_moved = -1;
    for (int b = 0; b < sdl_kit::kPadButtonCount && first_moved < 0; ++b)
        if (b != button && s.pad[b] == action) first_moved = b;
    sdl_kit::BindPadButton(s, static_cast<PadButton>(button), action);
    m.binding = false;
    ClearNote(m);
    if (had != action && had >= 0 && first_moved >= 0) NoteMoved(m, had, kPadNames[first_moved]);
    Changed(m);
}

namespace {

// A host that cannot tell whether a pad is there counts as having one, so the page then waits for
// a button instead of reporting none.
bool PadMissing(const Menu& m) { return m.host.pad_connected && !m.host.pad_connected(); }

// Left/Right (step -1/+1) or Enter (step 0) on the highlighted row of the top page.
void ChooseOrChange(Menu& m, int step) {
    // A copy, not a reference: choosing may open or close a page, after which Cursor would mean
    // another page's row, or none at all.
    const int row = Cursor(m);
    switch (TopPage(m)) {
        case PageMenu:
            if (step == 0) MenuRow(m, row).choose(m);
            return;
        case PageReplays:
            // Right practises the run: it opens paused at its last level's start.
            if (step >= 0) ChooseListedReplay(m, row, step > 0 ? ChosenTo::Practise : ChosenTo::Watch);
            return;
        case PageQuitAsk:
            if (step == 0) kQuitAskItems[row].choose(m);
            return;
        case PageOptions:
        case PageTouch: {
            const OptionItem& item = OptionRow(m, TopPage(m), row);
            // Enter on a row with `choose` ends here, without the Changed call further down, since
            // opening a page alters no setting.
            if (step == 0 && item.choose) {
                item.choose(m);
                return;
            }
            // Left or Right on a row that only opens a page: nothing is changed, so nothing is
            // saved.
            if (!item.change) return;
            item.change(m, step);
            Changed(m);
            // After the new level is applied: heard at it.
            if (&item == &kEffectsItem && m.host.play_tone) m.host.play_tone();
            return;
        }
        case PageKeys:
            if (step == 0) m.binding = true;
            return;
        case PageBoard: ChooseOrChangeBoard(m, row, step); return;
        case PageDaily:
            if (step == 0) ChooseDailyRow(m, row);
            return;
        case PageBoardRuns:
            if (step >= 0) ChooseBoardRun(m, row, step > 0 ? ChosenTo::Practise : ChosenTo::Watch);
            return;
        case PagePad:
            if (step != 0) return;
            // Waiting for a button that cannot come is not begun; the note says why instead.
            if (PadMissing(m)) CopyText(m.note, sizeof m.note, "No pad connected");
            else m.binding = true;
            return;
        default:
            return;
    }
}

int IndexInStack(const Menu& m, Page page) {
    for (int i = 0; i < m.depth; ++i)
        if (m.pages[i] == page) return i;
    return -1;
}

}  // namespace

// These makers fill Input by position: kind, scancode, button, x, y, wheel, text. The pad's and
// the mouse's buttons share one field and are told apart by the kind, so adding or moving a member
// of Input means changing all six.
Input KeyInput(int scancode) { return Input{Input::Key, scancode, 0, 0, 0, 0, nullptr}; }
Input PadInput(int button) { return Input{Input::Pad, 0, button, 0, 0, 0, nullptr}; }
Input MouseMoveInput(int x, int y) { return Input{Input::MouseMove, 0, 0, x, y, 0, nullptr}; }
Input ClickInput(int x, int y, int button) { return Input{Input::MouseClick, 0, button, x, y, 0, nullptr}; }
Input WheelInput(int x, int y, int wheel) { return Input{Input::Wheel, 0, 0, x, y, wheel, nullptr}; }
Input TextInput(const char* text) { return Input{Input::Text, 0, 0, 0, 0, 0, text}; }

void ResetMenu(Menu& m, Settings* settings, const MenuHost& host) {
    // The whole menu is blanked first; settings and host must be set afterwards or they would be
    // lost. The settings are held by pointer, so they have to outlive the menu's use of them.
    m = Menu{};
    m.settings = settings;
    m.host = host;
}

// With no page open this still answers, with whatever pages[0] holds, so callers for whom that
// matters test m.depth first.
Page TopPage(const Menu& m) { return m.pages[m.depth > 0 ? m.depth - 1 : 0]; }

const char* PadButtonName(int button) {
    return button >= 0 && button < sdl_kit::kPadButtonCount ? kPadNames[button] : "?";
}

void OpenPage(Menu& m, Page page) {
    m.binding = false;
    m.editing = false;
    ClearNote(m);
    // The card and the question open once: asked for again, they show again.
    if (page == PageCard || page == PageQuitAsk) {
        // Going back to a page already open drops the ones above it. With Menu, Controls and Quit?
        // open, asking for Controls finds it at 1 and sets the depth to 2; its cursor is left as
        // it was.
        const int at = IndexInStack(m, page);
        if (at >= 0) {
            m.depth = at + 1;
            return;
        }
    }
    if (m.depth >= kMaxDepth) return;  // no real path reaches it: each page opens once
    m.pages[m.depth] = page;
    m.cursor[m.depth] = page == PageQuitAsk ? 1 : 0;  // "no" first: a second press never quits by chance
    ++m.depth;
    if (page == PageReplays) LoadReplayList(m);
}

// first_card is set only when the card is the sole page, and ClosePage drops it with the last
// page. While it holds, the Quit command on the card closes it instead of asking or quitting.
void OpenFirstStartCard(Menu& m) {
    m.first_start = false;
    OpenPage(m, PageCard);
    m.first_card = m.depth == 1;
}

// Applies one command to the top page. The page, its row count and whether it has a cursor are
// taken before the command runs, as the command may change what is on top.
void RunCommand(Menu& m, Command command) {
    if (m.depth == 0) return;
    const Page top = TopPage(m);
    const int rows = PageRowCount(m, top);
    const bool cursor = PageHasCursor(m, top);
    const bool had_note = m.note[0] != '\0';
    // The old note is put aside and cleared before the command, so that a note the command makes
    // itself survives. Command::None gets the old one back: an input that means nothing here does
    // not wipe the message.
    char kept[kNoteBytes];
    CopyText(kept, sizeof kept, m.note);
    ClearNote(m);
    switch (command) {
        case Command::Up:
            // Adding rows - 1 steps back without going below zero: of 5 rows, 0 goes to 4 and 4 to
            // 3. The cursor test also keeps an empty run list away from the %.
            if (cursor) Cursor(m) = (Cursor(m) + rows - 1) % rows;
            break;
        case Command::Down:
            if (cursor) Cursor(m) = (Cursor(m) + 1) % rows;
            break;
        case Command::Left: ChooseOrChange(m, -1); break;
        case Command::Right: ChooseOrChange(m, 1); break;
        case Command::Choose:
            if (top == PageCard) ClosePage(m);
            else if (cursor) ChooseOrChange(m, 0);
            break;
        case Command::Back: ClosePage(m); break;
        case Command::Close: CloseAll(m); break;
        // The order matters. Pages that Escape merely leaves come first, then the player's wish to
        // quit at once; only when it asks first does the question open, or close if it is already
        // on top.
        case Command::Quit:
            // A newcomer's first Escape puts the first start's card away, as its footer says any
            // key does; the pad page with no pad is left by it too.
            if ((top == PageCard && m.first_card) || (top == PagePad && PadMissing(m))) ClosePage(m);
            else if (m.settings->escape == EscapeMode::QuitsAtOnce) QuitNow(m);
            else if (top == PageQuitAsk) ClosePage(m);  // asked again, it is a no
            else OpenPage(m, PageQuitAsk);
            break;
        case Command::Card:
            if (top == PageCard) ClosePage(m);
            else OpenPage(m, PageCard);
            break;
        case Command::None:
            if (had_note) CopyText(m.note, sizeof m.note, kept);
            break;
    }
    // The pad page with no pad keeps saying so.
    if (m.depth > 0 && TopPage(m) == PagePad && PadMissing(m) && !m.note[0])
        CopyText(m.note, sizeof m.note, "No pad connected");
}

// The count can change between calls with the scene, the touch mode, the board and the lists, so
// it is worked out afresh each time. The layout, the cursor's wrap and TopPageLines all rely on it
// agreeing with what RowOf can fill.
int PageRowCount(const Menu& m, Page page) {
    switch (page) {
        case PageCard: return m.touch ? kTouchCardRows : kCardRows;
        case PageMenu: return MenuRows(m);
        case PageReplays: return ReplayListRows(m);
        case PageOptions:
        case PageTouch: return OptionRows(m, page);
        case PageKeys:
        case PagePad: return kBindableCount;
        case PageQuitAsk: return static_cast<int>(sizeof kQuitAskItems / sizeof kQuitAskItems[0]);
        case PageBoard: return BoardPageRows();
        case PageDaily: return DailyPageRows();
        case PageBoardRuns: return BoardRunsRows(m);
        default: return 0;
    }
}

namespace {
void RowOf(const Menu& m, Page page, int row, RowText& t) {
    // True for a single row at most: the highlighted one of the top page while a binding is
    // awaited. m.depth is tested before it is used as an index.
    const bool waiting = m.binding && m.depth > 0 && TopPage(m) == page && m.cursor[m.depth - 1] == row;
    const Settings& s = *m.settings;
    switch (page) {
        case PageCard:
            if (m.touch) TouchCardRow(m, row, t);
            else CardRow(m, row, t);
            return;
        case PageMenu: CopyText(t.label, sizeof t.label, MenuRow(m, row).label); return;
        case PageReplays: ReplayListRow(m, row, t); return;
        case PageQuitAsk: CopyText(t.label, sizeof t.label, kQuitAskItems[row].label); return;
        case PageBoard: BoardPageRow(m, row, t); return;
        case PageDaily: DailyPageRow(m, row, t); return;
        case PageBoardRuns: BoardRunsRow(m, row, t); return;
        case PageOptions:
        case PageTouch: {
            const OptionItem& item = OptionRow(m, page, row);
            CopyText(t.label, sizeof t.label, item.label);
            // Rows that open a page have no value function; their value column stays empty and the
            // label may use its room.
            if (item.value) item.value(s, t.value, sizeof t.value);
            return;
        }
        case PageKeys:
            CopyText(t.label, sizeof t.label, kBindable[row].label);
            CopyText(t.value, sizeof t.value, waiting ? "press a key" : NameOfKey(m, s.keys[kBindable[row].key]));
            return;
        case PagePad:
            CopyText(t.label, sizeof t.label, kBindable[row].label);
            if (waiting) CopyText(t.value, sizeof t.value, "press a button");
            else ButtonsFor(s, kBindable[row].key, t.value, sizeof t.value);
            return;
        default: return;
    }
}
}  // namespace

// The top page as plain text, a line per row, including rows scrolled out of sight. Texts come
// through PageRow, so they are cut just as the drawn ones are when the host can measure.
std::vector<std::string> TopPageLines(const Menu& m) {
    std::vector<std::string> lines;
    if (m.depth == 0) return lines;
    const Page page = TopPage(m);
    for (int row = 0; row < PageRowCount(m, page); ++row) {
        RowText t;
        PageRow(m, page, row, t);
        std::string line = t.label;
        // Empty columns are left out along with their bar, as in "Full screen | F11, Alt+Enter",
        // so a piece's place in the line does not tell which column it came from.
        for (const char* column : {t.value, t.extra, t.board})
            if (column[0]) line += std::string(" | ") + column;
        lines.push_back(line);
    }
    return lines;
}

// The order is fixed: RowOf relies on blank columns, and FitRow needs all of them filled, because
// a column's room depends on whether those after it hold text.
void PageRow(const Menu& m, Page page, int row, RowText& t) {
    t = RowText{};
    RowOf(m, page, row, t);
    FitRow(m, page, t);
}

// The titles are indexed by Page and so stand in its order, the same as the shapes in
// menu_layout.cpp; a new page needs an entry in both at the same place.
const char* PageTitle(const Menu& m, Page page) {
    constexpr const char* kTitles[kPageCount] = {"Controls", "Menu", "Options", "Keys", "Pad", "Quit?", "Replays",
                                                  "Touch controls", "Board", "Daily run", "Board's best"};
    // Only a run in play is paused; on the title and the scores it is the game's menu.
    if (page == PageMenu && m.scene == ScenePlay) return "Paused";
    return kTitles[page];
}

bool FooterIsNote(const Menu& m) {
    if (m.depth == 0) return false;
    if (m.note[0]) return true;
    const int row = m.cursor[m.depth - 1];
    // The row test also covers an empty list, where row 0 has no replay behind it to look at.
    if (TopPage(m) != PageReplays || row >= m.replays.count) return false;
    const ListedReplay& r = m.replays.rows[row];
    // Only the first 7 characters are compared, so a state that goes on after "refused" with its
    // reason counts too.
    return !r.readable || std::strncmp(r.board_state, "refused", 7) == 0;
}

// The first that applies wins: a note, the waiting for a binding, the touch wording, then the
// page's keys. A note is returned as a pointer into the menu, so its text lasts only until the
// next command changes it.
const char* Footer(const Menu& m) {
    if (m.depth == 0) return "";
    if (m.note[0]) return m.note;
    const Page page = TopPage(m);
    if (m.binding) return page == PageKeys ? "Backspace or Escape: keep the key" : "Backspace or Escape: keep the buttons";
    if (m.touch) {
        switch (page) {
            case PageCard: return "Tap to close this card";
            case PageOptions:
            case PageTouch: return "Tap a row to change it   Back: top left";
            case PageReplays:
                if (m.replays.count == 0) return "Back: top left";
                break;  // a damaged run's reason, as below
            default: return "Tap a row to choose it   Back: top left";
        }
    }
    // By touch only a replay list with runs in it gets this far, by the break above; every other
    // page has already returned its touch wording.
    switch (page) {
        case PageCard: return "Any key closes this card";
        case PageOptions: return "Up/Down choose   Left/Right change   Backspace back";
        case PageBoard: return BoardFooter(m);
        case PageDaily: return DailyFooter(m);
        case PageBoardRuns: return BoardRunsFooter(m);
        case PageReplays:
            if (m.replays.count == 0) return m.board.on ? "Tab board's best   Backspace back" : "Backspace back";
            // A damaged file's row says why it cannot be watched while it is highlighted.
            if (const int row = m.cursor[m.depth - 1]; row >= 0 && row < m.replays.count) {
                // A reason for not being readable goes before the board's refusal, and both before
                // the line of keys.
                const ListedReplay& r = m.replays.rows[row];
                if (!r.readable && r.reason[0]) return r.reason;
                if (std::strncmp(r.board_state, "refused", 7) == 0) return r.board_state;
            }
            if (m.touch) return "Tap a run to watch it, its right end to practise   Back: top left";
            return m.board.on ? "Up/Down choose   Enter watch   Right practice   Tab board's best   Backspace back"
                              : "Up/Down choose   Enter watch   Right practice   Backspace back";
        default: return "Up/Down choose   Enter select   Backspace back";
    }
}

// RunCommand asks this before it moves the cursor or chooses. The two run lists have a cursor only
// when there are runs to highlight; the board's must also have finished fetching.
bool PageHasCursor(const Menu& m, Page page) {
    if (page == PageCard) return false;
    if (page == PageReplays) return m.replays.count > 0;
    if (page == PageBoardRuns) return m.board.list == Fetch::Ready && m.board.run_count > 0;
    return true;
}

void TitleHint(const Menu& m, char* text, int size) {
    if (m.touch) {
        CopyText(text, static_cast<std::size_t>(size), "Tap to start");
        return;
    }
    // Space is named whatever is bound, as on the card: a start key called "Z" gives "Space or Z".
    // `size` must be positive, as it is cast to an unsigned size.
    const int start = m.settings->keys[sdl_kit::GameKeyStart];
    char keys[48];
    if (start == keys::ScanSpace) CopyText(keys, sizeof keys, "Space");
    else std::snprintf(keys, sizeof keys, "Space or %s", NameOfKey(m, start));
    std::snprintf(text, static_cast<std::size_t>(size), "%s  start      Enter  menu      F1  controls      R  replays",
                  keys);
}

// Fixed text: the steps of 5 and 30 seconds and the keys are also written in kWatchCardRows, so a
// change to one has to be made by hand in the other.
const char* WatchHint() {
    return "Left/Right 5 s (Shift 30 s)   PgUp/PgDn level   -/= speed   P pause   ,/. frame   Backspace stop";
}

}  // namespace menu
