// The Board page typed in as a player types: keys, text as the window system gives it (typed,
// pasted, broken, long, in other scripts), and what is kept, refused or put back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board/names.h"
#include "platform/board/board_link.h"
#include "platform/fake/fake_kit.h"
#include "platform/kit.h"
#include "platform/menu/menu_layout.h"

namespace {

using sdl_kit::EscapeMode;
using sdl_kit::Settings;

// The board's own rule, as the game's host gives it to the page.
bool BoardRule(const char* name, char* reason, int size) {
    // The reason is copied into the page's own buffer, cut to its size and terminated by snprintf.
    // A valid name is told by the returned bool and not by an empty reason.
    std::string why;
    const bool ok = CheckName(name, why);
    std::snprintf(reason, static_cast<std::size_t>(size), "%s", why.c_str());
    return ok;
}

// Unlike the name's rule, the address check returns only a reason, so an empty one means the
// address is accepted.
bool LinkRule(const char* address, char* reason, int size) {
    const std::string why = BoardAddressRefusal(address);
    std::snprintf(reason, static_cast<std::size_t>(size), "%s", why.c_str());
    return why.empty();
}

// Steps: a key by name, "pad:a"/"pad:b", "click", or "=TEXT" typed (or pasted) as one piece.
void Step(const std::string& step) {
    // Text is looked at first, so whatever follows the '=' is typed and never taken for a key
    // name. An empty step is harmless here, since index 0 of an empty std::string is a null
    // character.
    if (step[0] == '=') return fake_kit::TypeText(step.c_str() + 1);
    if (step == "pad:a") return fake_kit::PressPad(sdl_kit::PadA);
    if (step == "pad:b") return fake_kit::PressPad(sdl_kit::PadB);
    if (step == "click") return fake_kit::Click(2, 2, menu::MouseLeft);
    // The names the cases use for keys, built once. Some, such as F1, P and Pause, are there to
    // show that they do nothing while text is being typed.
    static const std::vector<std::pair<std::string, int>> kKeys = {
        {"Escape", keys::ScanEscape}, {"Backspace", keys::ScanBackspace}, {"Return", keys::ScanReturn},
        {"Enter", keys::ScanKpEnter}, {"Up", keys::ScanUp},               {"Down", keys::ScanDown},
        {"Left", keys::ScanLeft},     {"Right", keys::ScanRight},         {"Space", keys::ScanSpace},
        {"F1", keys::ScanF1},         {"P", keys::ScanP},                 {"Z", keys::ScanZ},
        {"X", keys::ScanX},           {"Pause", keys::ScanPause},         {"Delete", keys::ScanDelete},
    };
    for (const auto& [name, code] : kKeys)
        if (name == step) return fake_kit::PressKey(code);
    // A misspelt step fails the test instead of being skipped without a word.
    ADD_FAILURE() << "no step " << step;
}

// From the title: its menu, Options, then up twice from Music to Board.
const std::vector<std::string> kToBoard = {"Return", "Down", "Down", "Return", "Up", "Up", "Return"};
// The open pages from the first to the innermost, so leaving the Board page drops the last entry.
const std::vector<std::string> kBoardPages = {"Menu", "Options", "Board"};

// An aggregate filled in order. The two members with defaults come last so that most cases can
// leave them out; a case that names pages must also give a footer, "" when it has none to check.
struct TypingCase {
    const char* what;
    std::function<void(Settings&)> setup;  // nullptr: the defaults
    std::vector<std::string> steps;        // on the Board page, the Address row highlighted
    std::string address, name;             // in the settings after
    bool editing;                          // still typing after
    std::string footer = "";               // "" unchecked
    std::vector<std::string> pages = kBoardPages;
};

void SetAddress(Settings& s, const char* a) { s.board_address = a; }
void SetName(Settings& s, const char* n) { s.board_name = n; }

const char* kOld = "https://old.example";

// The piece is repeated whole, so the count is of characters even when each takes several bytes:
// "é" 60 times is 120 bytes.
std::string Repeat(const char* piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Enter, Backspace past the old address's length, Enter.
std::vector<std::string> Cleared() {
    // The old address has 19 bytes, so 21 steps are made. The first and last are then overwritten
    // with Return, which leaves 19 Backspaces, one for each character.
    std::vector<std::string> steps(std::strlen(kOld) + 2, "Backspace");
    steps.front() = steps.back() = "Return";
    return steps;
}

TEST(BoardPage, TypingKeepsChecksAndPutsBack) {
    const auto old = [](Settings& s) { SetAddress(s, kOld); };
    const auto old_name = [](Settings& s) { SetName(s, "Ann"); };
    // The address is 17 bytes and 300 more, well beyond the edit buffer; its case expects the
    // first kEditBytes - 1 bytes to be kept.
    const std::string long_address = "http://127.0.0.1/" + Repeat("a", 300);
    // Each case runs on its own, in the order given here. A refusal leaves the old value in the
    // settings with the typing still open, while Escape, the pad's B or a click closes the typing
    // and keeps the old value. The limit on names counts characters and not bytes: of the 20
    // letters a to t the first 16 stay, and a seventeenth "é" is refused though each takes two
    // bytes. The literals with broken UTF-8 are split before the B because it would otherwise be
    // read as part of the hex escape.
    const TypingCase cases[] = {
        {"an address typed and kept", nullptr, {"Return", "=http://127.0.0.1:8080", "Return"},
         "http://127.0.0.1:8080", "", false},
        {"Enter on the keypad keeps too", nullptr, {"Return", "=https://b.example", "Enter"}, "https://b.example", "",
         false},
        {"the spaces round an address go", nullptr, {"Return", "=  https://b.example ", "Return"}, "https://b.example",
         "", false},
        {"Escape puts the old address back and quits nothing", old,
         {"Return", "Backspace", "Backspace", "=zz", "Escape"}, kOld, "", false},
        {"Backspace to empty and Enter: off", old, Cleared(), "", "", false},
        {"an address with no scheme is refused, the typing goes on", nullptr, {"Return", "=example.org", "Return"}, "",
         "", true, "Not kept: the address starts with http:// or https://"},
        {"an address with no host", nullptr, {"Return", "=https://", "Return"}, "", "", true,
         "Not kept: the address names no host after its //"},
        {"a space inside an address", nullptr, {"Return", "=https://a b.example", "Return"}, "", "", true,
         "Not kept: the address holds a space"},
        {"a long paste stops at the room there is", nullptr, {"Return", "=" + long_address, "Return"},
         long_address.substr(0, menu::kEditBytes - 1), "", false},
        {"the game's keys type nothing and open nothing", old,
         {"Return", "Z", "X", "P", "F1", "Up", "Down", "Left", "Right", "Space", "Pause", "Delete", "Return"}, kOld, "",
         false},
        {"a pasted line's end ends the paste", nullptr, {"Return", "=http://10.0.0.2\nrm -rf", "Return"},
         "http://10.0.0.2", "", false},
        {"the pad's A keeps", nullptr, {"Return", "=http://192.168.1.9", "pad:a"}, "http://192.168.1.9", "", false},
        {"the pad's B puts back", old, {"Return", "=x", "pad:b"}, kOld, "", false},
        {"a click puts back", old, {"Return", "=x", "click"}, kOld, "", false},
        {"Backspace when not typing leaves the page", nullptr, {"Backspace"}, "", "", false, "",
         {"Menu", "Options"}},
        {"text when not typing is nothing", nullptr, {"=hello", "Return", "Return"}, "", "", false},
        // The name, by the board's rule.
        {"a name typed and kept", nullptr, {"Down", "Return", "=Zoë_2", "Return"}, "", "Zoë_2", false},
        {"names in other scripts", nullptr, {"Down", "Return", "=Ζωή नमस्ते", "Return"}, "", "Ζωή नमस्ते", false},
        {"Backspace takes a whole character", nullptr, {"Down", "Return", "=Zoë", "Backspace", "=e", "Return"}, "",
         "Zoe", false},
        {"Backspace on nothing is nothing", nullptr, {"Down", "Return", "Backspace", "Backspace", "=A", "Return"}, "",
         "A", false},
        {"a symbol is refused with the board's reason", old_name, {"Down", "Return", "=*", "Return"}, "", "Ann", true,
         "Not kept: the name holds a character other than letters, digits, space, '-', '_' and '.'"},
        {"an invisible character is refused", nullptr, {"Down", "Return", "=A\u200bB", "Return"}, "", "", true,
         "Not kept: the name holds an invisible character"},
        {"a space at an end is refused", nullptr, {"Down", "Return", "=Ann ", "Return"}, "", "", true,
         "Not kept: the name starts or ends with a space"},
        {"the seventeenth character is refused as it is typed", nullptr,
         {"Down", "Return", "=abcdefghijklmnopqrst", "Return"}, "", "abcdefghijklmnop", false},
        {"and said", nullptr, {"Down", "Return", "=ééééééééééééééééé"}, "", "", true,
         "A name holds at most 16 characters"},
        {"broken UTF-8 is left out and said", nullptr, {"Down", "Return", "=A\xff\xc3" "B"}, "", "", true,
         "Left out: a broken character"},
        {"and what is whole is kept", nullptr, {"Down", "Return", "=A\xff\xc3" "B\xe2\x82", "Return"}, "", "AB", false},
        {"control characters are left out", nullptr, {"Down", "Return", "=A\tB\x1b", "Return"}, "", "AB", false},
        {"an empty name is none", old_name, {"Down", "Return", "Backspace", "Backspace", "Backspace", "Return"}, "", "",
         false},
        {"Escape on a refused name puts the old one back", old_name, {"Down", "Return", "=*", "Return", "Escape"}, "",
         "Ann", false},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake kit's state is shared by the cases, so each starts from a reset, and the rules,
        // settings and scene are all in place before the first key.
        fake_kit::Reset();
        fake_kit::Menu().host.check_name = BoardRule;
        fake_kit::Menu().host.check_address = LinkRule;
        // Escape quitting at once shows that Escape while typing is the typing's.
        fake_kit::MenuSettings().escape = EscapeMode::QuitsAtOnce;
        SetShownScene(ShownTitle);
        if (c.setup) c.setup(fake_kit::MenuSettings());
        // Taken after the setup, so that an old address or name put in by the case does not count
        // as a change.
        const Settings before = fake_kit::MenuSettings();
        for (const std::string& s : kToBoard) Step(s);
        // If the menu's rows move, kToBoard ends up elsewhere and the test stops here, before the
        // steps are typed into the wrong page.
        ASSERT_EQ(fake_kit::PagesOpen(), kBoardPages);
        // Counted after the walk to the page, so only saves made by the case's own steps are seen.
        const int saves_before = fake_kit::SettingsSaves();
        for (const std::string& s : c.steps) Step(s);
        // With Escape set to quit at once, this fails if an Escape meant for the typing reaches
        // the menu.
        EXPECT_FALSE(fake_kit::MenuQuit());
        EXPECT_EQ(fake_kit::PagesOpen(), c.pages);
        const Settings& now = fake_kit::MenuSettings();
        EXPECT_EQ(now.board_address, c.address);
        EXPECT_EQ(now.board_name, c.name);
        EXPECT_EQ(fake_kit::Menu().editing, c.editing);
        if (!c.footer.empty()) {
            EXPECT_EQ(fake_kit::MenuFooter(), c.footer);
        }
        // Saved exactly when something changed.
        const bool changed = now.board_address != before.board_address || now.board_name != before.board_name;
        // Checked in both directions: a change must be saved, and a refusal, a put-back or the
        // same text entered again must not cause a save. With "Ann" kept after a refused "*", the
        // count has to stay as it was.
        EXPECT_EQ(fake_kit::SettingsSaves() > saves_before, changed);
        if (changed) {
            // The settings in memory were compared above; this looks at what was handed over for
            // saving.
            EXPECT_EQ(fake_kit::SavedSettings().board_address, c.address);
        }
    }
}

TEST(BoardPage, RowsSayWhatIsKeptAndWhatIsTyped) {
    fake_kit::Reset();
    SetShownScene(ShownTitle);
    for (const std::string& s : kToBoard) Step(s);
    // Each row reads as its label, a bar and its value. Empty settings are shown as words, "off"
    // for the address and "none" for the name.
    EXPECT_EQ(fake_kit::MenuRows(), (std::vector<std::string>{"Address | off", "Name | none", "Send my runs | on",
                                                              "Plain http:// | only to loopback and private addresses"}));
    for (const char* s : {"Return", "=http://10.1.2.3"}) Step(s);
    // The underscore marks where the typing is. It belongs to the row as drawn and is not part of
    // the address, as the saved value at the end shows.
    EXPECT_EQ(fake_kit::MenuRows()[0], "Address | http://10.1.2.3_");
    EXPECT_EQ(fake_kit::MenuFooter(), "Type   Enter keep   Escape put back   Ctrl+V paste");
    for (const char* s : {"Return", "Down", "Return", "=Zoë", "Return"}) Step(s);
    // The font draws ASCII: a character past it shows as one '?', never as its bytes.
    EXPECT_EQ(fake_kit::MenuRows()[1], "Name | Zo?");
    // Send my runs turns with Enter, Left and Right, saved each time.
    for (const char* s : {"Down", "Return"}) Step(s);
    // The row starts as on, so Enter turns it off. Left then turns it on and Right turns it off
    // again: each key flips the value, and neither direction stands for a fixed one.
    EXPECT_FALSE(fake_kit::SavedSettings().board_send);
    Step("Left");
    EXPECT_TRUE(fake_kit::SavedSettings().board_send);
    Step("Right");
    EXPECT_FALSE(fake_kit::SavedSettings().board_send);
    // The line on plain HTTP only says: Enter there types nothing.
    for (const char* s : {"Down", "Return"}) Step(s);
    // The address and name rows open for typing on Enter, so the same key on this row has to be
    // seen to leave editing false.
    EXPECT_FALSE(fake_kit::Menu().editing);
    // Defaults keeps the player's board and name.
    for (const char* s : {"Backspace", "Up", "Return"}) Step(s);
    // These are the values entered earlier in this test. The name is also compared whole here,
    // which shows that the '?' in its row was a matter of drawing only.
    EXPECT_EQ(fake_kit::SavedSettings().board_address, "http://10.1.2.3");
    EXPECT_EQ(fake_kit::SavedSettings().board_name, "Zoë");
}

// A text too long for its column shows its end, where the typing is, cut at whole characters.
TEST(BoardPage, ALongTextShowsItsEnd) {
    // Only the width callback is set on this menu. It charges 7 for each byte, so a two-byte "é"
    // is 14 wide and the limit of 140 leaves room for 20 bytes.
    menu::Menu m{};
    m.host.text_width = [](int, const char* text) { return 7 * static_cast<int>(std::strlen(text)); };
    // The text is 8 + 120 + 4 = 132 bytes, or 924 wide, so it must be cut. Beside the three dots
    // and "end_", 13 bytes remain, which hold six whole "é" and one byte over; filling that byte
    // would split a character.
    const std::string text = "https://" + Repeat("é", 60) + "end_";
    // More than the 20 bytes that fit the width, so it is the column and not this buffer that
    // decides the cut.
    char out[64];
    menu::FitTextEnd(m, text.c_str(), out, sizeof out, menu::kRowTextSize, 140);
    // Copied out because the second call below writes into the same buffer.
    const std::string shown = out;
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(shown.substr(shown.size() - 4), "end_");
    EXPECT_LE(7 * static_cast<int>(shown.size()), 140);
    // In UTF-8 the bytes after a character's first have 10 as their top two bits. The byte right
    // after the dots must not be one of them.
    EXPECT_NE(static_cast<unsigned char>(shown[3]) & 0xC0, 0x80) << "cut inside a character";
    // Six bytes are 42 wide and fit within 140, so the text comes back unchanged and without dots.
    menu::FitTextEnd(m, "short_", out, sizeof out, menu::kRowTextSize, 140);
    EXPECT_STREQ(out, "short_");
}

}  // namespace
