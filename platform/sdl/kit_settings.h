// The player's settings record (display, keys, pad map, volumes), read leniently from an INI
// text and written back whole.
#pragma once

#include <string>
#include <string_view>

namespace sdl_kit {

// The nine keys the game reads, by the DirectInput code the game asks for.
enum GameKey { KeyQuit, KeyFire, KeyWeapon, KeyBomb, KeyStart, KeyUp, KeyDown, KeyLeft, KeyRight };
constexpr int kGameKeyCount = 9;
constexpr int kGameKeyCodes[kGameKeyCount] = {1, 44, 45, 46, 57, 200, 208, 203, 205};
// Their names in the settings file, in GameKey order.
constexpr const char* kGameKeyNames[kGameKeyCount] = {"quit", "fire",  "weapon", "bomb", "start",
                                                      "up",   "down",  "left",   "right"};

// Pad buttons the map covers, in the settings file's names.
enum PadButton { PadA, PadB, PadX, PadY, PadBack, PadStart, PadUp, PadDown, PadLeft, PadRight };
constexpr int kPadButtonCount = 10;
constexpr const char* kPadButtonNames[kPadButtonCount] = {"a",    "b",  "x",    "y",    "back",
                                                          "start", "up", "down", "left", "right"};
constexpr int kNoAction = -1;  // a pad button that stands for no key

enum class ScaleMode { Whole, Fit };  // whole multiples of 640 x 480, or any size keeping 4:3

struct Settings {
    bool fullscreen = false;
    ScaleMode scale = ScaleMode::Whole;
    int keys[kGameKeyCount];           // SDL scancode bound to each game key
    int pad[kPadButtonCount];          // GameKey each pad button stands for, or kNoAction
    int music_percent = 100;           // 0..100, on top of the game's own volume
    int effects_percent = 100;         // 0..100
};

Settings DefaultSettings();

// A settings file larger than this is not read: the defaults stand.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Reads `text` over the defaults. An unknown entry is ignored; a bad value keeps its default and
// adds one line to `complaints` naming `file_name`, the line and the value.
Settings ParseSettings(std::string_view text, const std::string& file_name, std::string& complaints);

// The whole file for `settings`, with comments, as ParseSettings reads it back.
std::string SettingsText(const Settings& settings);

// $XDG_CONFIG_HOME/blazewick/settings.ini, else $HOME/.config/blazewick/settings.ini; empty
// when neither variable gives an absolute folder.
std::string SettingsPath();

// Reads the file at `path` (missing: the defaults, silently); complaints go to stderr.
Settings LoadSettings(const std::string& path);
// Writes through a temporary file renamed over the old one; false (with a line on stderr) when
// that fails.
bool SaveSettings(const std::string& path, const Settings& settings);

}  // namespace sdl_kit
