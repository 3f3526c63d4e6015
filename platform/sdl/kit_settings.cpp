// The settings file: its table of entries, read through inih, written atomically.
#include "platform/sdl/kit_settings.h"

#include <SDL.h>
#include <ini.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace sdl_kit {
namespace {

constexpr int kMaxPercent = 100;

constexpr int kDefaultKeys[kGameKeyCount] = {
    SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Z,    SDL_SCANCODE_X,    SDL_SCANCODE_C,     SDL_SCANCODE_SPACE,
    SDL_SCANCODE_UP,     SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
};

constexpr int kDefaultPad[kPadButtonCount] = {
    KeyFire,   // a: south
    KeyBomb,   // b: east
    KeyWeapon, // x: west
    kNoAction, // y
    kNoAction, // back: only with start, to quit
    KeyStart,  // start
    KeyUp,     KeyDown, KeyLeft, KeyRight,
};

bool Same(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

int IndexOf(const char* name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (Same(name, names[i])) return i;
    return -1;
}

bool ParseBool(const char* value, bool& out) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (Same(value, yes)) return out = true, true;
    for (const char* no : {"0", "false", "no", "off"})
        if (Same(value, no)) return out = false, true;
    return false;
}

bool ParsePercent(const char* value, int& out) {
    const char* end = value + std::strlen(value);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(value, end, v);
    if (ec != std::errc{} || ptr != end || v < 0 || v > kMaxPercent) return false;
    out = v;
    return true;
}

// What the reader and the handler share while one text is parsed.
struct ParseState {
    std::string_view text;
    std::size_t at = 0;
    int line = 0;  // of the text last handed to inih
    bool at_line_start = true;
    Settings settings;
    const std::string* file_name;
    std::string* complaints;
};

// inih's line reader over a string: counts lines, so a complaint can name one. A line longer
// than inih's buffer arrives in pieces; only the piece that ends it counts.
char* ReadLine(char* buffer, int size, void* stream) {
    auto& s = *static_cast<ParseState*>(stream);
    if (s.at >= s.text.size() || size < 2) return nullptr;
    if (s.at_line_start) ++s.line;
    std::size_t n = 0;
    bool line_ended = false;
    while (n < static_cast<std::size_t>(size - 1) && s.at < s.text.size()) {
        const char c = s.text[s.at++];
        buffer[n++] = c == '\0' ? ' ' : c;  // a stray NUL would cut the line short
        if (c == '\n') {
            line_ended = true;
            break;
        }
    }
    buffer[n] = '\0';
    s.at_line_start = line_ended;
    return buffer;
}

void Complain(ParseState& s, const char* section, const char* name, const char* value) {
    // Values from a binary file may hold anything: print only plain characters.
    std::string shown;
    for (const char* p = value; *p && shown.size() < 40; ++p)
        shown += (*p >= 32 && *p < 127) ? *p : '?';
    *s.complaints += *s.file_name + ":" + std::to_string(s.line) + ": bad value '" + shown +
                     "' for " + section + "." + name + "; the default is kept\n";
}

int Handle(void* user, const char* section, const char* name, const char* value) {
    auto& s = *static_cast<ParseState*>(user);
    Settings& out = s.settings;
    bool ok = true;
    if (Same(section, "display")) {
        if (Same(name, "fullscreen")) {
            ok = ParseBool(value, out.fullscreen);
        } else if (Same(name, "scale")) {
            if (Same(value, "whole")) out.scale = ScaleMode::Whole;
            else if (Same(value, "fit")) out.scale = ScaleMode::Fit;
            else ok = false;
        }
    } else if (Same(section, "keys")) {
        const int key = IndexOf(name, kGameKeyNames, kGameKeyCount);
        if (key >= 0) {
            const SDL_Scancode code = SDL_GetScancodeFromName(value);
            if (code == SDL_SCANCODE_UNKNOWN) ok = false;
            else out.keys[key] = code;
        }
    } else if (Same(section, "pad")) {
        const int button = IndexOf(name, kPadButtonNames, kPadButtonCount);
        if (button >= 0) {
            const int action = IndexOf(value, kGameKeyNames, kGameKeyCount);
            // Escape quits at once: a pad quits only on Back and Start held together.
            if (Same(value, "none")) out.pad[button] = kNoAction;
            else if (action < 0 || action == KeyQuit) ok = false;
            else out.pad[button] = action;
        }
    } else if (Same(section, "sound")) {
        if (Same(name, "music")) ok = ParsePercent(value, out.music_percent);
        else if (Same(name, "effects")) ok = ParsePercent(value, out.effects_percent);
    }
    if (!ok) Complain(s, section, name, value);
    return 1;  // a bad line never stops the reading
}

}  // namespace

Settings DefaultSettings() {
    Settings s;
    for (int i = 0; i < kGameKeyCount; ++i) s.keys[i] = kDefaultKeys[i];
    for (int i = 0; i < kPadButtonCount; ++i) s.pad[i] = kDefaultPad[i];
    return s;
}

Settings ParseSettings(std::string_view text, const std::string& file_name, std::string& complaints) {
    ParseState state;
    state.text = text;
    state.settings = DefaultSettings();
    state.file_name = &file_name;
    state.complaints = &complaints;
    ini_parse_stream(ReadLine, &state, Handle, &state);
    return state.settings;
}

std::string SettingsText(const Settings& s) {
    std::string t;
    t += "# Blazewick! settings. Unknown entries are ignored; a bad value keeps its default.\n\n";
    t += "[display]\n";
    t += "# true or false; F11 or Alt+Enter toggles it in the game and writes it here\n";
    t += std::string("fullscreen = ") + (s.fullscreen ? "true" : "false") + "\n";
    t += "# whole: the largest whole multiple of 640 x 480 that fits; fit: as large as fits\n";
    t += std::string("scale = ") + (s.scale == ScaleMode::Fit ? "fit" : "whole") + "\n\n";
    t += "[keys]\n# key names as SDL writes them: Z, Space, Left Shift, Return, Keypad 8, ...\n";
    for (int i = 0; i < kGameKeyCount; ++i)
        t += std::string(kGameKeyNames[i]) + " = " +
             SDL_GetScancodeName(static_cast<SDL_Scancode>(s.keys[i])) + "\n";
    t += "\n[pad]\n# the key each button stands for: fire weapon bomb start up down left right or none\n";
    t += "# (Back and Start held together for a second quit)\n";
    for (int i = 0; i < kPadButtonCount; ++i)
        t += std::string(kPadButtonNames[i]) + " = " +
             (s.pad[i] == kNoAction ? "none" : kGameKeyNames[s.pad[i]]) + "\n";
    t += "\n[sound]\n# percent, 0 to 100, of the volume the game sets\n";
    t += "music = " + std::to_string(s.music_percent) + "\n";
    t += "effects = " + std::to_string(s.effects_percent) + "\n";
    return t;
}

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/blazewick/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/blazewick/settings.ini";
    return {};
}

Settings LoadSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return DefaultSettings();  // no file yet: nothing to say
    std::string text(kMaxSettingsBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxSettingsBytes) {
        std::fprintf(stderr, "%s: larger than %zu bytes, not read; the default settings are used\n",
                     path.c_str(), kMaxSettingsBytes);
        return DefaultSettings();
    }
    std::string complaints;
    const Settings settings = ParseSettings(text, path, complaints);
    if (!complaints.empty()) std::fputs(complaints.c_str(), stderr);
    return settings;
}

bool SaveSettings(const std::string& path, const Settings& settings) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string text = SettingsText(settings);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the settings in %s (%s)\n",
                         target.filename().c_str(), target.parent_path().c_str(),
                         std::strerror(errno));
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot replace the settings in %s (%s)\n",
                     target.filename().c_str(), target.parent_path().c_str(), ec.message().c_str());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace sdl_kit
