// The settings file: its table of entries, read through inih, saved through WriteSavedFile.
#include "platform/settings/settings.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <strings.h>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/keys/scancodes.h"
#include "platform/save_file.h"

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

bool ReadPercent(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text, end, v);
    if (ec != std::errc{} || ptr != end || v < 0 || v > kMaxPercent) return false;
    out = v;
    return true;
}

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

// --- the table ---

constexpr const char* kBoolValues = "true or false";
constexpr const char* kKeyValues = "a key name as SDL writes it";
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
             "key names as SDL writes them: Z, Space, Left Shift, Return, Keypad 8, ..."),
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
    {"sound", "music", "100", kPercentValues, "percent, 0 to 100, of the volume the game sets",
     ReadMusic, WriteMusic, 0},
    {"sound", "effects", "100", kPercentValues, nullptr, ReadEffects, WriteEffects, 0},
    {"menu", "escape", "quits", "quits or asks",
     "what the quit key does: quits at once, or asks first", ReadEscape, WriteEscape, 0},
};

constexpr int kEntryCount = static_cast<int>(std::size(kEntries));

// The index of an entry in kEntries, or -1.
int FindEntry(const char* section, const char* name) {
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
    std::size_t line_start = 0;          // where that line starts
    std::size_t value_at = kNowhere;     // its value there, as inih cut it out
    std::size_t value_size = 0;
    int read_line = 0;                   // the last line whose value it took; 0: none
    std::size_t section_end = kNowhere;  // after the last line of its section: where a new
                                         // line for it goes; kNowhere: no such section
};

// What the reader and the handler share while one text is parsed.
struct ParseState {
    std::string_view text;
    std::size_t at = 0;          // the next byte to hand to inih
    int line = 0;                // the line being handed over, from 1
    std::size_t line_start = 0;  // where it starts in `text`
    bool line_ended = true;      // all of it, its line break included, has been handed over
    bool judged = true;          // it has been looked at for what inih passed over
    bool had_entry = false;      // inih took a `name = value` from it
    bool complained = false;     // it has a complaint already
    int complaints = 0;          // in all, shown or not
    Settings settings;           // as the lines say, before clashing keys are settled
    EntryPlace places[kEntryCount];
    const char* piece = nullptr;  // inih's buffer, filled with the text from piece_at
    std::size_t piece_at = 0;
    std::size_t piece_size = 0;
    std::string line_section;  // the section of the entry on the line, if it had one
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

void Complain(ParseState& s, const std::string& what) {
    s.complained = true;
    if (++s.complaints <= kMaxLineComplaints)
        *s.out += *s.file_name + ":" + std::to_string(s.line) + ": " + what + "\n";
}

// The line that has just been read is the last one so far of `section`.
void EndSection(ParseState& s, std::string_view section) {
    for (int i = 0; i < kEntryCount; ++i)
        if (Same(section, kEntries[i].section)) s.places[i].section_end = s.at;
}

// Once a line has gone through inih: where its section ends so far, and whether it is junk or
// a line inih passed over without an entry.
void JudgeLine(ParseState& s) {
    s.judged = true;
    if (s.had_entry) EndSection(s, s.line_section);
    if (s.complained) return;
    std::string_view line = s.text.substr(s.line_start, s.at - s.line_start);
    for (char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < ' ' && c != '\t' && c != '\r' && c != '\n') || u == 0x7f) {
            Complain(s, "binary junk, not text; the line is ignored");
            return;
        }
    }
    if (s.line == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a BOM
    while (!line.empty() && std::strchr(" \t\r\n\v\f", line.front())) line.remove_prefix(1);
    while (!line.empty() && std::strchr(" \t\r\n\v\f", line.back())) line.remove_suffix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#' || s.had_entry) return;
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos)
            Complain(s, "'" + Shown(line) + "' has no closing ']'; the line is ignored");
        else
            EndSection(s, line.substr(1, close - 1));
        return;
    }
    Complain(s, "'" + Shown(line) + "' is not 'name = value'; the line is ignored");
}

// inih's line reader over a string. A line longer than inih's buffer arrives in pieces; they
// count as one line, judged when inih has had them all.
char* ReadLine(char* buffer, int size, void* stream) {
    auto& s = *static_cast<ParseState*>(stream);
    if (!s.judged && (s.line_ended || s.at >= s.text.size())) JudgeLine(s);
    if (s.at >= s.text.size() || size < 2) return nullptr;
    if (s.line_ended) {
        ++s.line;
        s.line_start = s.at;
        s.judged = s.had_entry = s.complained = false;
    }
    std::size_t n = 0;
    s.line_ended = false;
    s.piece = buffer;
    s.piece_at = s.at;
    while (n < static_cast<std::size_t>(size - 1) && s.at < s.text.size()) {
        const char c = s.text[s.at++];
        buffer[n++] = c == '\0' ? ' ' : c;  // a stray NUL would cut the line short
        if (c == '\n') {
            s.line_ended = true;
            break;
        }
    }
    buffer[n] = '\0';
    s.piece_size = n;
    return buffer;
}

int Handle(void* user, const char* section, const char* name, const char* value) {
    auto& s = *static_cast<ParseState*>(user);
    s.had_entry = true;
    s.line_section = section;
    const int index = FindEntry(section, name);
    if (index < 0) return 1;
    const SettingEntry& entry = kEntries[index];
    EntryPlace& place = s.places[index];
    place.line = s.line;
    place.line_start = s.line_start;
    // inih cuts the value out of the buffer it was handed, so where it starts there is where
    // it starts in the text. Compared as numbers: any other pointer is simply not in it.
    const auto at = reinterpret_cast<std::uintptr_t>(value);
    const auto buffer = reinterpret_cast<std::uintptr_t>(s.piece);
    const bool in_buffer = at >= buffer && at - buffer <= s.piece_size;
    place.value_at = in_buffer ? s.piece_at + (at - buffer) : kNowhere;
    place.value_size = std::strlen(value);
    if (entry.read(value, entry.slot, s.settings)) {
        place.read_line = s.line;
    } else {
        Complain(s, Shown(value) + " for " + entry.section + "." + entry.name + ", " +
                        entry.allowed + "; the default, " + entry.default_value + ", is kept");
    }
    return 1;  // a bad line never stops the reading
}

// Reads `text` into `s`, whose file_name and out are set, over the defaults.
void Scan(ParseState& s, std::string_view text) {
    s.text = text;
    s.settings = DefaultSettings();
    // Players indent entries under their headings: an indented line is an entry of its own,
    // never more of the value above it.
    ini_allow_multiline = false;
    ini_parse_stream(ReadLine, &s, Handle, &s);
    if (s.complaints > kMaxLineComplaints)
        *s.out += *s.file_name + ": " + std::to_string(s.complaints - kMaxLineComplaints) +
                  " more lines like these are not shown\n";
}

// Keys the text gives to two actions. Its key lines are bound in the order they come, from
// the defaults, as the options screen binds keys (BindKey): an action whose key a later line
// takes gets the key the later line's action had. So the later line keeps the key, every
// action ends with a key of its own, and an action whose key clashes with none keeps it. Each
// action left without the key the text gives it is said on one line.
Settings SettleKeys(const ParseState& s) {
    const Settings& read = s.settings;
    Settings settled = read;
    const Settings defaults = DefaultSettings();
    int order[kGameKeyCount];
    int bound = 0;
    for (int key = 0; key < kGameKeyCount; ++key) {
        settled.keys[key] = defaults.keys[key];
        if (s.places[KeyEntryIndex(key)].read_line != 0) order[bound++] = key;
    }
    const auto line_of = [&](int key) { return s.places[KeyEntryIndex(key)].read_line; };
    std::stable_sort(order, order + bound, [&](int a, int b) { return line_of(a) < line_of(b); });
    for (int i = 0; i < bound; ++i)
        BindKey(settled, static_cast<GameKey>(order[i]), read.keys[order[i]]);

    struct Said {
        int line;
        std::string text;
    };
    std::vector<Said> said;
    for (int lost = 0; lost < kGameKeyCount; ++lost) {
        const int code = read.keys[lost];
        if (settled.keys[lost] == code) continue;
        const int* keys = settled.keys;
        const int kept = static_cast<int>(std::find(keys, keys + kGameKeyCount, code) - keys);
        if (kept == kGameKeyCount) continue;  // cannot be: the last to bind a key keeps it
        const std::string key = KeyName(code), gets = KeyName(settled.keys[lost]);
        const char* lost_name = kGameKeys[lost].name;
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

// --- changing a text in place ---

// One change to a text: `size` bytes at `at` replaced, or a whole line put in before `at`.
struct Edit {
    std::size_t at;
    std::size_t size;
    std::string with;
    bool new_line;
};

// The value of the entry at `place` replaced with `value`.
Edit ValueEdit(std::string_view text, const SettingEntry& entry, const EntryPlace& place,
               const std::string& value) {
    std::size_t line_end = std::min(text.find('\n', place.line_start), text.size());
    if (line_end > place.line_start && text[line_end - 1] == '\r') --line_end;
    // Not found where inih cut it: the whole line is written anew.
    if (place.value_at == kNowhere)
        return {place.line_start, line_end - place.line_start,
                std::string(entry.name) + " = " + value, false};
    // An empty value is cut out after the line's end: it goes after the '=' instead.
    const std::size_t at = std::min(place.value_at, line_end);
    const std::size_t size = std::min(place.value_size, line_end - at);
    const bool spaced =
        size > 0 || at == place.line_start || text[at - 1] == ' ' || text[at - 1] == '\t';
    return {at, size, (spaced ? "" : " ") + value, false};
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
    const std::string eol = text.find("\r\n") != kNowhere ? "\r\n" : "\n";

    std::vector<Edit> edits;
    std::string added;  // new sections, for the end
    const char* added_section = "";
    for (int i = 0; i < kEntryCount; ++i) {
        const SettingEntry& entry = kEntries[i];
        const EntryPlace& place = state.places[i];
        const std::string value = entry.write(settings, entry.slot);
        if (value == entry.write(state.settings, entry.slot)) continue;
        const std::string line = std::string(entry.name) + " = " + value + eol;
        if (place.line != 0) {
            edits.push_back(ValueEdit(text, entry, place, value));
        } else if (place.section_end != kNowhere) {
            edits.push_back({place.section_end, 0, line, true});
        } else {
            if (std::strcmp(added_section, entry.section) != 0) {
                added_section = entry.section;
                added += eol + "[" + added_section + "]" + eol;
            }
            added += line;
        }
    }
    // By place, and in the table's order where lines go in at one place.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::string out;
    std::size_t from = 0;
    for (const Edit& edit : edits) {
        out.append(text.substr(from, edit.at - from));
        if (edit.new_line && !out.empty() && out.back() != '\n') out += eol;
        out += edit.with;
        from = edit.at + edit.size;
    }
    out.append(text.substr(from));
    if (!added.empty()) {
        if (out.empty()) added.erase(0, eol.size());
        else if (out.back() != '\n') out += eol;
        out += added;
    }
    return out;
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

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/blazewick/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/blazewick/settings.ini";
    return {};
}

Settings LoadSettings(SettingsFile& file) {
    if (file.path.empty()) return DefaultSettings();
    std::string text;
    const SavedFileRead read =
        ReadSavedFile(file.path.c_str(), kMaxSettingsBytes, LongerFile::Refuse, text);
    if (read.outcome == SavedFileRead::Missing) {  // nothing to say: written for the player to find
        file.first_start = true;
        const Settings defaults = DefaultSettings();
        SaveSettings(file, defaults);
        return defaults;
    }
    if (read.outcome == SavedFileRead::Unreadable) {
        file.unreadable = true;
        std::fprintf(stderr,
                     "blazewick: cannot read the settings from %s (%s); the defaults are used and "
                     "the file is left as it is\n",
                     PlaceOf(file.path).c_str(), read.reason.c_str());
        return DefaultSettings();
    }
    std::string complaints;
    const Settings settings = ParseSettings(text, file.path, complaints);
    if (!complaints.empty()) std::fputs(complaints.c_str(), stderr);
    return settings;
}

bool SaveSettings(const SettingsFile& file, const Settings& settings) {
    // Said once when it was read: the player's file is theirs to mend.
    if (file.path.empty() || file.unreadable) return false;
    std::error_code ignored;  // a folder that cannot be made is reported by the write
    std::filesystem::create_directories(std::filesystem::path(file.path).parent_path(), ignored);
    // Read again: the player may have edited it since, and their lines are kept.
    const SaveLock lock(file.path.c_str());
    std::string text;
    const SavedFileRead read =
        ReadSavedFile(file.path.c_str(), kMaxSettingsBytes, LongerFile::Refuse, text);
    if (read.outcome == SavedFileRead::Unreadable) {
        std::fprintf(stderr,
                     "blazewick: cannot save the settings to %s: the file there cannot be read "
                     "(%s) and is left as it is\n",
                     PlaceOf(file.path).c_str(), read.reason.c_str());
        return false;
    }
    const std::string saved = read.outcome == SavedFileRead::Missing
                                  ? SettingsText(settings)
                                  : PatchSettingsText(text, settings);
    if (read.outcome == SavedFileRead::Read && saved == text) return true;  // already says so
    return WriteSavedFile(file.path.c_str(), saved, "the settings");
}

}  // namespace sdl_kit
