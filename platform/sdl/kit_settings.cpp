// The settings file: its table of entries, read through inih, saved through WriteSavedFile.
#include "platform/sdl/kit_settings.h"

#include <SDL.h>
#include <ini.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "platform/save_file.h"

namespace sdl_kit {
namespace {

constexpr int kMaxPercent = 100;
constexpr std::size_t kShownValueChars = 40;  // of a bad value, in a complaint
constexpr int kMaxLineComplaints = 10;        // then one line says how many more there were

bool Same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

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

// SDL's own key names: they need no SDL_Init.
bool ReadKey(const char* text, int key, Settings& s) {
    const SDL_Scancode code = SDL_GetScancodeFromName(text);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    s.keys[key] = code;
    return true;
}
std::string WriteKey(const Settings& s, int key) {
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(s.keys[key]));
}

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

const SettingEntry* FindEntry(const char* section, const char* name) {
    for (const SettingEntry& entry : kEntries)
        if (Same(section, entry.section) && Same(name, entry.name)) return &entry;
    return nullptr;
}

// --- reading ---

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
    Settings settings;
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

// Once a line has gone through inih: junk, or a line inih passed over without an entry.
void JudgeLine(ParseState& s) {
    s.judged = true;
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
        if (line.find(']') == std::string_view::npos)
            Complain(s, "'" + Shown(line) + "' has no closing ']'; the line is ignored");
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
    while (n < static_cast<std::size_t>(size - 1) && s.at < s.text.size()) {
        const char c = s.text[s.at++];
        buffer[n++] = c == '\0' ? ' ' : c;  // a stray NUL would cut the line short
        if (c == '\n') {
            s.line_ended = true;
            break;
        }
    }
    buffer[n] = '\0';
    return buffer;
}

int Handle(void* user, const char* section, const char* name, const char* value) {
    auto& s = *static_cast<ParseState*>(user);
    s.had_entry = true;
    const SettingEntry* entry = FindEntry(section, name);
    if (entry != nullptr && !entry->read(value, entry->slot, s.settings)) {
        Complain(s, Shown(value) + " for " + entry->section + "." + entry->name + ", " +
                        entry->allowed + "; the default, " + entry->default_value + ", is kept");
    }
    return 1;  // a bad line never stops the reading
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
    state.text = text;
    state.settings = DefaultSettings();
    state.file_name = &file_name;
    state.out = &complaints;
    ini_parse_stream(ReadLine, &state, Handle, &state);
    if (state.complaints > kMaxLineComplaints)
        complaints += file_name + ": " + std::to_string(state.complaints - kMaxLineComplaints) +
                      " more lines like these are not shown\n";
    return state.settings;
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

void BindKey(Settings& settings, GameKey action, int scancode) {
    for (int other = 0; other < kGameKeyCount; ++other)
        if (other != action && settings.keys[other] == scancode) settings.keys[other] = settings.keys[action];
    settings.keys[action] = scancode;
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
    if (read.outcome == SavedFileRead::Missing) return DefaultSettings();  // nothing to say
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
    return WriteSavedFile(file.path.c_str(), SettingsText(settings), "the settings");
}

}  // namespace sdl_kit
