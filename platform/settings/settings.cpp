// The settings record, its table of entries, and its text: read, settled and patched in place.
#include "platform/settings/settings.h"


#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/keys/scancodes.h"
#include "platform/settings/ini_text.h"

namespace sdl_kit {
namespace {

constexpr int kMaxPercent = 100;
constexpr std::size_t kShownValueChars = 40;  // of a bad value, in a complaint
constexpr int kMaxLineComplaints = 10;        // then one line says how many more there were

bool Same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }
bool Same(std::string_view a, const char* b) {
    return a.size() == std::strlen(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// --- the routines the entries read and write their values with ---

bool ReadBool(const char* text, bool& out) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (Same(text, yes)) return out = true, true;
    for (const char* no : {"0", "false", "no", "off"})
        if (Same(text, no)) return out = false, true;
    return false;
}

bool ReadWhole(const char* text, int low, int high, int& out) {
    const char* end = text + std::strlen(text);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc{} || ptr != end || v < low || v > high) return false;
    out = v;
    return true;
}
bool ReadPercent(const char* text, int& out) { return ReadWhole(text, 0, kMaxPercent, out); }

bool ReadFullscreen(const char* text, int, Settings& s) { return ReadBool(text, s.fullscreen); }
std::string WriteFullscreen(const Settings& s, int) { return s.fullscreen ? "true" : "false"; }

constexpr const char* kScaleNames[] = {"auto", "whole", "fit"};  // in ScaleMode's order

bool ReadScale(const char* text, int, Settings& s) {
    for (int mode = 0; mode < 3; ++mode)
        if (Same(text, kScaleNames[mode])) {
            s.scale = static_cast<ScaleMode>(mode);
            return true;
        }
    return false;
}
std::string WriteScale(const Settings& s, int) { return kScaleNames[static_cast<int>(s.scale)]; }

bool ReadEscape(const char* text, int, Settings& s) {
    if (Same(text, "quits")) s.escape = EscapeMode::QuitsAtOnce;
    else if (Same(text, "asks")) s.escape = EscapeMode::AsksFirst;
    else return false;
    return true;
}
std::string WriteEscape(const Settings& s, int) {
    return s.escape == EscapeMode::AsksFirst ? "asks" : "quits";
}

// Our own key names (platform/keys/key_names.h), which name every key.
bool ReadKey(const char* text, int key, Settings& s) {
    const int code = keys::ScancodeFromName(text);
    if (code == keys::ScanUnknown) return false;
    s.keys[key] = code;
    return true;
}
std::string KeyName(int code) {
    const char* name = keys::ScancodeName(code);
    return name ? name : "";
}
std::string WriteKey(const Settings& s, int key) { return KeyName(s.keys[key]); }

bool ReadPadAction(const char* text, int button, Settings& s) {
    if (Same(text, "none")) {
        s.pad[button] = kNoAction;
        return true;
    }
    // Escape quits at once: a pad quits only on Back and Start held together.
    for (int key = 0; key < kGameKeyCount; ++key)
        if (key != GameKeyQuit && Same(text, kGameKeys[key].name)) {
            s.pad[button] = key;
            return true;
        }
    return false;
}
std::string WritePadAction(const Settings& s, int button) {
    return s.pad[button] == kNoAction ? "none" : kGameKeys[s.pad[button]].name;
}

bool ReadMusic(const char* text, int, Settings& s) { return ReadPercent(text, s.music_percent); }
std::string WriteMusic(const Settings& s, int) { return std::to_string(s.music_percent); }
bool ReadEffects(const char* text, int, Settings& s) { return ReadPercent(text, s.effects_percent); }
std::string WriteEffects(const Settings& s, int) { return std::to_string(s.effects_percent); }
bool ReadStereo(const char* text, int, Settings& s) { return ReadBool(text, s.stereo); }
std::string WriteStereo(const Settings& s, int) { return s.stereo ? "true" : "false"; }

// Text as it stands, so long as it reads back as itself from the file (empty is allowed).
bool ReadText(const char* text, std::string& out) {
    if (*text != '\0' && !IniValueHolds(text)) return false;
    out = text;
    return true;
}
bool ReadBoardAddress(const char* text, int, Settings& s) { return ReadText(text, s.board_address); }
std::string WriteBoardAddress(const Settings& s, int) { return s.board_address; }
bool ReadBoardName(const char* text, int, Settings& s) { return ReadText(text, s.board_name); }
std::string WriteBoardName(const Settings& s, int) { return s.board_name; }
bool ReadBoardSend(const char* text, int, Settings& s) { return ReadBool(text, s.board_send); }
std::string WriteBoardSend(const Settings& s, int) { return s.board_send ? "true" : "false"; }

bool ReadTouchSize(const char* text, int, Settings& s) {
    return ReadWhole(text, kMinTouchSize, kMaxTouchSize, s.touch_size_percent);
}
std::string WriteTouchSize(const Settings& s, int) { return std::to_string(s.touch_size_percent); }
bool ReadTouchOpacity(const char* text, int, Settings& s) {
    return ReadWhole(text, kMinTouchOpacity, kMaxPercent, s.touch_opacity_percent);
}
std::string WriteTouchOpacity(const Settings& s, int) { return std::to_string(s.touch_opacity_percent); }
bool ReadLeftHanded(const char* text, int, Settings& s) { return ReadBool(text, s.touch_left_handed); }
std::string WriteLeftHanded(const Settings& s, int) { return s.touch_left_handed ? "true" : "false"; }
bool ReadAutoFire(const char* text, int, Settings& s) { return ReadBool(text, s.touch_auto_fire); }
std::string WriteAutoFire(const Settings& s, int) { return s.touch_auto_fire ? "true" : "false"; }

// --- the table ---

constexpr const char* kBoolValues = "true or false";
constexpr const char* kKeyValues = "a key name (Z, Space, Left Shift, Keypad 8, <>, ...)";
constexpr const char* kPadValues = "fire, weapon, bomb, start, up, down, left, right or none";
constexpr const char* kPercentValues = "0 to 100";

constexpr SettingEntry KeyEntry(GameKey key, const char* value, const char* note = nullptr) {
    return {"keys", kGameKeys[key].name, value, kKeyValues, note, ReadKey, WriteKey, key};
}
constexpr SettingEntry PadEntry(PadButton button, const char* value, const char* note = nullptr) {
    return {"pad", kPadButtonNames[button], value, kPadValues, note, ReadPadAction, WritePadAction,
            button};
}

// constexpr: filled before any code runs, since the kit's record takes the defaults at start-up.
constexpr SettingEntry kEntries[] = {
    {"display", "fullscreen", "false", kBoolValues,
     "true or false; F11 or Alt+Enter toggles it in the game and writes it here", ReadFullscreen,
     WriteFullscreen, 0},
    {"display", "scale", "auto", "auto, whole or fit",
     "auto: whole multiples of 640 x 480 when one fills most of the height, else as fit;\n"
     "# whole: the largest whole multiple that fits; fit: as large as fits, keeping 4:3",
     ReadScale, WriteScale, 0},
    KeyEntry(GameKeyQuit, "Escape",
             "key names: Z, Space, Left Shift, Return, Keypad 8, <>, ..."),
    KeyEntry(GameKeyFire, "Z"),
    KeyEntry(GameKeyWeapon, "X"),
    KeyEntry(GameKeyBomb, "C"),
    KeyEntry(GameKeyStart, "Space"),
    KeyEntry(GameKeyUp, "Up"),
    KeyEntry(GameKeyDown, "Down"),
    KeyEntry(GameKeyLeft, "Left"),
    KeyEntry(GameKeyRight, "Right"),
    PadEntry(PadA, "fire", "the key each button stands for: fire weapon bomb start up down left "
                            "right or none\n# (Back and Start held together for a second quit)"),
    PadEntry(PadB, "bomb"),
    PadEntry(PadX, "weapon"),
    PadEntry(PadY, "none"),
    PadEntry(PadBack, "none"),  // only with Start, to quit
    PadEntry(PadStart, "start"),
    PadEntry(PadUp, "up"),
    PadEntry(PadDown, "down"),
    PadEntry(PadLeft, "left"),
    PadEntry(PadRight, "right"),
    // While a kept run is watched, weapon held makes the pad's seeks long ones.
    PadEntry(PadLb, "weapon"),
    PadEntry(PadRb, "weapon"),
    {"sound", "music", "100", kPercentValues, "percent, 0 to 100, of the volume the game sets",
     ReadMusic, WriteMusic, 0},
    {"sound", "effects", "100", kPercentValues, nullptr, ReadEffects, WriteEffects, 0},
    {"sound", "stereo", "true", kBoolValues,
     "true: each effect sits left or right by where it happens; false: all in the middle",
     ReadStereo, WriteStereo, 0},
    {"menu", "escape", "quits", "quits or asks",
     "what the quit key does: quits at once, or asks first", ReadEscape, WriteEscape, 0},
    {"board", "address", "", "empty, or https://HOST[:PORT] (plain http:// only to loopback and private addresses)",
     "the score board's address; empty: off, the game never reaches the network.\n"
     "# https is checked against the system's certificates; plain http only to loopback and\n"
     "# private addresses", ReadBoardAddress, WriteBoardAddress, 0},
    {"board", "name", "", "a name of 1 to 16 characters", "your name on the board", ReadBoardName,
     WriteBoardName, 0},
    {"board", "send", "true", kBoolValues, "send each full run kept to the board", ReadBoardSend,
     WriteBoardSend, 0},
    {"touch", "size", "100", "50 to 200",
     "the browser's touch controls: size and opacity in percent, the stick on the right, and\n"
     "# fire held while steering", ReadTouchSize, WriteTouchSize, 0},
    {"touch", "opacity", "60", "20 to 100", nullptr, ReadTouchOpacity, WriteTouchOpacity, 0},
    {"touch", "left_handed", "false", kBoolValues, nullptr, ReadLeftHanded, WriteLeftHanded, 0},
    {"touch", "auto_fire", "false", kBoolValues, nullptr, ReadAutoFire, WriteAutoFire, 0},
};

constexpr int kEntryCount = static_cast<int>(std::size(kEntries));

// The index of an entry in kEntries, or -1.
int FindEntry(std::string_view section, std::string_view name) {
    for (int i = 0; i < kEntryCount; ++i)
        if (Same(section, kEntries[i].section) && Same(name, kEntries[i].name)) return i;
    return -1;
}

int KeyEntryIndex(int key) {
    for (int i = 0; i < kEntryCount; ++i)
        if (kEntries[i].read == ReadKey && kEntries[i].slot == key) return i;
    return -1;
}

// --- reading ---

constexpr std::size_t kNowhere = std::string_view::npos;

// Where one entry stands in a text, for settling clashes and for changing its value in place.
struct EntryPlace {
    int line = 0;                        // the last line for it, from 1; 0: none
    IniLine at;                          // that line
    int read_line = 0;                   // the last line whose value it took; 0: none
    std::size_t section_end = kNowhere;  // after the last line of its section: where a new
                                         // line for it goes; kNowhere: no such section
};

// What one reading of a text finds.
struct ParseState {
    int complaints = 0;  // in all, shown or not
    Settings settings;   // as the lines say, before clashing keys are settled
    EntryPlace places[kEntryCount];
    const std::string* file_name;
    std::string* out;
};

// Plain characters only, and not too many: a value from a binary file may hold anything.
std::string Shown(std::string_view value) {
    std::string shown;
    for (char c : value.substr(0, kShownValueChars)) shown += (c >= ' ' && c <= '~') ? c : '?';
    if (value.size() > kShownValueChars) shown += "...";
    return shown;
}

void Complain(ParseState& s, int line, const std::string& what) {
    if (++s.complaints <= kMaxLineComplaints)
        *s.out += *s.file_name + ":" + std::to_string(line) + ": " + what + "\n";
}

// A line ending at `end` is the last one so far of `section`.
void EndSection(ParseState& s, std::string_view section, std::size_t end) {
    for (int i = 0; i < kEntryCount; ++i)
        if (Same(section, kEntries[i].section)) s.places[i].section_end = end;
}

void TakeEntry(ParseState& s, std::string_view text, std::string_view section,
               const IniLine& line, int number) {
    const int index = FindEntry(section, line.name);
    if (index < 0) return;
    const SettingEntry& entry = kEntries[index];
    EntryPlace& place = s.places[index];
    place.line = number;
    place.at = line;
    const std::string value(text.substr(line.value_at, line.value_size));
    if (entry.read(value.c_str(), entry.slot, s.settings)) {
        place.read_line = number;
    } else {
        Complain(s, number, Shown(value) + " for " + entry.section + "." + entry.name + ", " +
                                entry.allowed + "; the default, " + entry.default_value +
                                ", is kept");
    }
}

// Reads `text` into `s`, whose file_name and out are set, over the defaults.
void Scan(ParseState& s, std::string_view text) {
    s.settings = DefaultSettings();
    std::string_view section;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const IniLine line = ScanIniLine(text, at);
        at = line.next;
        ++number;
        switch (line.kind) {
        case IniLine::Blank:
        case IniLine::Comment:
            break;
        case IniLine::Heading:
            section = line.name;
            EndSection(s, section, line.next);
            break;
        case IniLine::Entry:
            EndSection(s, section, line.next);
            TakeEntry(s, text, section, line, number);
            break;
        case IniLine::Binary:
            Complain(s, number, "binary junk, not text; the line is ignored");
            break;
        case IniLine::OpenHeading:
            Complain(s, number, "'" + Shown(line.content) + "' has no closing ']'; the line is ignored");
            break;
        case IniLine::NotAnEntry:
            Complain(s, number, "'" + Shown(line.content) + "' is not 'name = value'; the line is ignored");
            break;
        }
    }
    if (s.complaints > kMaxLineComplaints)
        *s.out += *s.file_name + ": " + std::to_string(s.complaints - kMaxLineComplaints) +
                  " more lines like these are not shown\n";
}

const char* DirectRefusal(int action, int scancode);

bool EachHasAKeyOfItsOwn(const Settings& s) {
    for (int i = 0; i < kGameKeyCount; ++i)
        for (int j = 0; j < i; ++j)
            if (s.keys[i] == s.keys[j]) return false;
    return true;
}

// The keys the text's lines give. A line that would give quit Space or another action Escape
// is refused and said. When the other lines give every action a key of its own, each takes its
// line's key. Else two actions are on one key, and the lines are bound in the order they come,
// from the defaults, as the Keys page binds keys (BindKey, refusing what KeyBindingRefusal
// refuses): an action whose key a later line takes gets the key the later line's action had.
// So the later line keeps the key, every action ends with a key of its own, and an action whose
// key clashes with none keeps it. Each action left without the key the text gives it is said on
// one line.
Settings SettleKeys(const ParseState& s) {
    const Settings& read = s.settings;
    Settings settled = read;
    const Settings defaults = DefaultSettings();
    const auto line_of = [&](int key) { return s.places[KeyEntryIndex(key)].read_line; };
    int order[kGameKeyCount];
    int bound = 0;
    for (int key = 0; key < kGameKeyCount; ++key)
        if (line_of(key) != 0) order[bound++] = key;
    std::stable_sort(order, order + bound, [&](int a, int b) { return line_of(a) < line_of(b); });

    const char* refused[kGameKeyCount] = {};
    for (int key = 0; key < kGameKeyCount; ++key) {
        refused[key] = line_of(key) != 0 ? DirectRefusal(key, read.keys[key]) : nullptr;
        if (refused[key] != nullptr) settled.keys[key] = defaults.keys[key];
    }
    if (!EachHasAKeyOfItsOwn(settled)) {
        std::copy(std::begin(defaults.keys), std::end(defaults.keys), settled.keys);
        for (int i = 0; i < bound; ++i) {
            const GameKey key = static_cast<GameKey>(order[i]);
            if (refused[key] == nullptr) refused[key] = KeyBindingRefusal(settled, key, read.keys[key]);
            if (refused[key] == nullptr) BindKey(settled, key, read.keys[key]);
        }
    }

    struct Said {
        int line;
        std::string text;
    };
    std::vector<Said> said;
    for (int lost = 0; lost < kGameKeyCount; ++lost) {
        const int code = read.keys[lost];
        const char* lost_name = kGameKeys[lost].name;
        const std::string key = KeyName(code), gets = KeyName(settled.keys[lost]);
        if (refused[lost] != nullptr) {
            said.push_back({line_of(lost), std::string(lost_name) + " = " + key + " is refused (" +
                                               refused[lost] + "); " + lost_name + " keeps " + gets});
            continue;
        }
        if (settled.keys[lost] == code) continue;
        const int* keys = settled.keys;
        const int kept = static_cast<int>(std::find(keys, keys + kGameKeyCount, code) - keys);
        if (kept == kGameKeyCount) continue;  // cannot be: the last to bind a key keeps it
        const char* kept_name = kGameKeys[kept].name;
        if (line_of(lost) != 0)
            said.push_back({line_of(lost), std::string(lost_name) + " = " + key + " clashes with " +
                                               kept_name + " = " + key + " on line " +
                                               std::to_string(line_of(kept)) +
                                               ", the later line, which keeps it; " + lost_name +
                                               " gets " + gets});
        else
            said.push_back({line_of(kept), std::string(kept_name) + " = " + key + " takes " +
                                               lost_name + "'s default key; " + lost_name +
                                               " gets " + gets});
    }
    std::stable_sort(said.begin(), said.end(),
                     [](const Said& a, const Said& b) { return a.line < b.line; });
    for (const Said& one : said)
        *s.out += *s.file_name + ":" + std::to_string(one.line) + ": " + one.text + "\n";
    return settled;
}

}  // namespace

std::span<const SettingEntry> SettingEntries() { return kEntries; }

Settings DefaultSettings() {
    Settings s{};
    for (const SettingEntry& entry : kEntries) entry.read(entry.default_value, entry.slot, s);
    return s;
}

Settings ParseSettings(std::string_view text, const std::string& file_name, std::string& complaints) {
    ParseState state;
    state.file_name = &file_name;
    state.out = &complaints;
    Scan(state, text);
    return SettleKeys(state);
}

std::string SettingsText(const Settings& settings) {
    std::string t = "# Blazewick! settings. Unknown entries are ignored; a bad value keeps its default.\n";
    const char* section = "";
    for (const SettingEntry& entry : kEntries) {
        if (std::strcmp(section, entry.section) != 0) {
            section = entry.section;
            t += std::string("\n[") + section + "]\n";
        }
        if (entry.note != nullptr) t += std::string("# ") + entry.note + "\n";
        t += std::string(entry.name) + " = " + entry.write(settings, entry.slot) + "\n";
    }
    return t;
}

std::string PatchSettingsText(std::string_view text, const Settings& settings) {
    const std::string no_name;
    std::string unsaid;
    ParseState state;
    state.file_name = &no_name;
    state.out = &unsaid;
    Scan(state, text);

    std::vector<IniChange> changes;
    std::vector<IniChange> added;  // new sections, at the very end
    const char* added_section = "";
    for (int i = 0; i < kEntryCount; ++i) {
        const SettingEntry& entry = kEntries[i];
        const EntryPlace& place = state.places[i];
        const std::string value = entry.write(settings, entry.slot);
        if (value == entry.write(state.settings, entry.slot)) continue;
        std::string line = std::string(entry.name) + " = " + value;
        if (place.line != 0) {
            changes.push_back(ValueChange(text, place.at, value));
        } else if (place.section_end != kNowhere) {
            changes.push_back({place.section_end, 0, std::move(line), true});
        } else {
            if (std::strcmp(added_section, entry.section) != 0) {
                added_section = entry.section;
                if (!text.empty() || !added.empty()) added.push_back({text.size(), 0, "", true});
                added.push_back({text.size(), 0, "[" + std::string(added_section) + "]", true});
            }
            added.push_back({text.size(), 0, std::move(line), true});
        }
    }
    changes.insert(changes.end(), added.begin(), added.end());
    return ApplyIniChanges(text, std::move(changes));
}

void BindKey(Settings& settings, GameKey action, int scancode) {
    for (int other = 0; other < kGameKeyCount; ++other)
        if (other != action && settings.keys[other] == scancode) settings.keys[other] = settings.keys[action];
    settings.keys[action] = scancode;
}

namespace {
const char* DirectRefusal(int action, int scancode) {
    if (action == GameKeyQuit && scancode == keys::ScanSpace) return "Space always starts a run: quit cannot have it";
    if (action != GameKeyQuit && scancode == keys::ScanEscape) return "Escape always quits: choose another key";
    return nullptr;
}
}  // namespace

const char* KeyBindingRefusal(const Settings& settings, GameKey action, int scancode) {
    if (const char* why = DirectRefusal(action, scancode)) return why;
    // The action that holds the key now would take `action`'s.
    for (int other = 0; other < kGameKeyCount; ++other)
        if (other != action && settings.keys[other] == scancode)
            if (const char* why = DirectRefusal(other, settings.keys[action])) return why;
    return nullptr;
}

void BindPadButton(Settings& settings, PadButton button, GameKey action) {
    const int had = settings.pad[button];
    for (int other = 0; other < kPadButtonCount; ++other)
        if (other != button && settings.pad[other] == action) settings.pad[other] = had;
    settings.pad[button] = action;
}

}  // namespace sdl_kit
