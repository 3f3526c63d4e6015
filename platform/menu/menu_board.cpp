// The Board page: the board's address and the player's name typed in, "Send my runs", and the
// line on plain HTTP; the typing itself (text in, Backspace, Enter keeps, Escape puts the old
// text back) and the checks a text passes before it is kept.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/menu/menu.h"
#include "platform/menu/menu_layout.h"

namespace menu {
namespace {

constexpr int kAddressRow = 0;
constexpr int kNameRow = 1;
constexpr int kSendRow = 2;
constexpr int kHttpRow = 3;
constexpr int kBoardRows = 4;
constexpr int kMaxNameCharacters = 16;  // the board's own rule (board/names.h)

void CopyText(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

void Changed(Menu& m) {
    if (m.host.settings_changed) m.host.settings_changed();
}

// Where the row's text is kept in the settings.
std::string& Field(Settings& s, int row) { return row == kAddressRow ? s.board_address : s.board_name; }

// The length in bytes of the UTF-8 sequence starting at `s`, 0 when it is not a whole, valid,
// shortest-form one.
int SequenceLength(const unsigned char* s, std::size_t left) {
    const unsigned char c = s[0];
    int extra;
    unsigned cp;
    unsigned min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1Fu, min = 0x80;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0Fu, min = 0x800;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07u, min = 0x10000;
    else return 0;
    if (left < static_cast<std::size_t>(extra) + 1) return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

int Characters(const char* text) {
    int count = 0;
    for (const char* p = text; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++count;
    return count;
}

std::string Trimmed(const char* text) {
    std::string s = text;
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Why `address` cannot be kept, or nullptr: what any build can say. Whether plain HTTP may go
// to its host is the link's rule, asked through MenuHost::check_address.
const char* AddressRefusal(const std::string& address) {
    if (address.empty()) return nullptr;  // no board: off
    const std::size_t scheme = StartsWith(address, "https://") ? 8 : StartsWith(address, "http://") ? 7 : 0;
    if (scheme == 0) return "the address starts with http:// or https://";
    if (address.size() == scheme || address[scheme] == '/' || address[scheme] == ':')
        return "the address names no host after its //";
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return "the address holds a space";
    return nullptr;
}

// Like the board's rule when the host has none of its own to ask: whole characters, at most 16,
// no control characters, no space at either end.
bool PlainNameCheck(const char* name, char* reason, int size) {
    const std::size_t n = std::strlen(name);
    const char* why = nullptr;
    if (Characters(name) > kMaxNameCharacters) why = "the name is longer than 16 characters";
    else if (name[0] == ' ' || (n > 0 && name[n - 1] == ' ')) why = "the name starts or ends with a space";
    for (std::size_t i = 0; i < n && !why; ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F) why = "the name holds a control character";
    if (why) CopyText(reason, static_cast<std::size_t>(size), why);
    return why == nullptr;
}

// The font draws ASCII only: each other character shows as one '?', never as its bytes.
void Shown(const char* text, char* out, std::size_t size) {
    std::size_t n = 0;
    for (const char* p = text; *p && n + 1 < size; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c & 0xC0) == 0x80) continue;
        out[n++] = c < 0x80 ? *p : '?';
    }
    out[n] = '\0';
}

void StopEditing(Menu& m) {
    m.editing = false;
    m.edit_text[0] = '\0';
}

// Enter: the text is checked and kept, or the page says why not and the typing goes on.
void Keep(Menu& m) {
    std::string& field = Field(*m.settings, m.edit_row);
    const std::string text = m.edit_row == kAddressRow ? Trimmed(m.edit_text) : std::string(m.edit_text);
    if (m.edit_row == kAddressRow) {
        char reason[kNoteBytes] = "";
        const char* why = AddressRefusal(text);
        if (!why && !text.empty() && m.host.check_address && !m.host.check_address(text.c_str(), reason, sizeof reason))
            why = reason;
        if (why) {
            CopyText(m.note, sizeof m.note, (std::string("Not kept: ") + why).c_str());
            FitFooter(m, PageBoard, m.note, sizeof m.note);
            return;
        }
    } else if (!text.empty()) {
        // An empty name is none: runs wait unsent until one is given.
        char reason[kNoteBytes] = "";
        const bool ok = m.host.check_name ? m.host.check_name(text.c_str(), reason, sizeof reason)
                                          : PlainNameCheck(text.c_str(), reason, sizeof reason);
        if (!ok) {
            CopyText(m.note, sizeof m.note, (std::string("Not kept: ") + reason).c_str());
            FitFooter(m, PageBoard, m.note, sizeof m.note);
            return;
        }
    }
    const bool same = text == field;
    field = text;
    StopEditing(m);
    m.note[0] = '\0';
    if (!same) Changed(m);
}

// Text typed or pasted, added at the end. A line break ends what is taken (a pasted line's own
// end); other control bytes and broken UTF-8 are left out, and what would pass the row's room
// is refused, each said in the note.
void AddText(Menu& m, const char* text) {
    const std::size_t room = sizeof m.edit_text - 1;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t left = std::strlen(text);
    const char* said = nullptr;
    while (left > 0 && *p != '\n' && *p != '\r') {
        const int length = SequenceLength(p, left);
        if (length == 0 || *p < 0x20 || *p == 0x7F) {
            said = length == 0 ? "Left out: a broken character" : "Left out: a control character";
            ++p, --left;
            continue;
        }
        const std::size_t used = std::strlen(m.edit_text);
        const bool name_full = m.edit_row == kNameRow && Characters(m.edit_text) >= kMaxNameCharacters;
        if (name_full || used + static_cast<std::size_t>(length) > room) {
            said = m.edit_row == kNameRow ? "A name holds at most 16 characters" : "The address is as long as it may be";
            break;
        }
        std::memcpy(m.edit_text + used, p, static_cast<std::size_t>(length));
        m.edit_text[used + static_cast<std::size_t>(length)] = '\0';
        p += length;
        left -= static_cast<std::size_t>(length);
    }
    if (said) CopyText(m.note, sizeof m.note, said);
}

// Backspace: the last whole character goes.
void DeleteLast(Menu& m) {
    std::size_t n = std::strlen(m.edit_text);
    while (n > 0 && (static_cast<unsigned char>(m.edit_text[n - 1]) & 0xC0) == 0x80) --n;
    if (n > 0) --n;
    m.edit_text[n] = '\0';
}

}  // namespace

int BoardPageRows() { return kBoardRows; }

void BoardPageRow(const Menu& m, int row, RowText& t) {
    const Settings& s = *m.settings;
    const bool typing = m.editing && m.edit_row == row;
    switch (row) {
        case kAddressRow:
            CopyText(t.label, sizeof t.label, "Address");
            if (typing) break;
            Shown(s.board_address.empty() ? "off" : s.board_address.c_str(), t.value, sizeof t.value);
            FitText(m, t.value, sizeof t.value, kRowTextSize, ColumnRight(PageBoard, 1) - ShapeOf(PageBoard).value_x);
            return;
        case kNameRow:
            CopyText(t.label, sizeof t.label, "Name");
            if (typing) break;
            Shown(s.board_name.empty() ? "none" : s.board_name.c_str(), t.value, sizeof t.value);
            return;
        case kSendRow:
            CopyText(t.label, sizeof t.label, "Send my runs");
            CopyText(t.value, sizeof t.value, s.board_send ? "on" : "off");
            return;
        default:
            CopyText(t.label, sizeof t.label, "Plain http://");
            CopyText(t.value, sizeof t.value, "only to loopback and private addresses");
            return;
    }
    // The text being typed, with its caret; a long one shows its end, where the typing is.
    char shown[kEditBytes + 2];
    Shown(m.edit_text, shown, sizeof shown - 1);
    std::strcat(shown, "_");
    FitTextEnd(m, shown, t.value, sizeof t.value, kRowTextSize, ColumnRight(PageBoard, 1) - ShapeOf(PageBoard).value_x);
}

void ChooseOrChangeBoard(Menu& m, int row, int step) {
    if (row == kSendRow) {
        m.settings->board_send = !m.settings->board_send;
        Changed(m);
        return;
    }
    if (row == kHttpRow || step != 0) return;  // the line on plain HTTP only says
    m.editing = true;
    m.edit_row = row;
    // A text kept longer than the row can be typed in (by hand in the file) is typed on cut.
    CopyText(m.edit_text, sizeof m.edit_text, Field(*m.settings, row).c_str());
}

void WhileEditing(Menu& m, const Input& input) {
    switch (input.kind) {
        case Input::Text:
            m.note[0] = '\0';
            if (input.text) AddText(m, input.text);
            return;
        case Input::Key:
            switch (input.scancode) {
                case keys::ScanBackspace: m.note[0] = '\0'; DeleteLast(m); return;
                case keys::ScanReturn:
                case keys::ScanKpEnter: Keep(m); return;
                // Escape puts the old text back; it never quits from here, whatever quit is bound to.
                case keys::ScanEscape: StopEditing(m); m.note[0] = '\0'; return;
                default: return;  // letters come as text; the game's keys mean nothing here
            }
        case Input::Pad:
            if (input.button == sdl_kit::PadA) Keep(m);
            else if (input.button == sdl_kit::PadB) StopEditing(m), m.note[0] = '\0';
            return;
        case Input::MouseClick:
            StopEditing(m);
            m.note[0] = '\0';
            return;
        default: return;
    }
}

const char* BoardFooter(const Menu& m) {
    if (m.editing) return "Type   Enter keep   Escape put back   Ctrl+V paste";
    const int row = m.cursor[m.depth - 1];
    if (row == kSendRow) return "Up/Down choose   Enter or Left/Right change   Backspace back";
    if (row == kHttpRow) return "https:// goes anywhere, checked against the system's certificates";
    return "Up/Down choose   Enter type   Backspace back";
}

}  // namespace menu
