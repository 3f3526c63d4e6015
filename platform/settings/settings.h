// The player's settings record (display, keys, pad map, volumes) and its INI text, described
// once by a table of entries that the reader, the writer and the defaults all go by.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/keys/game_keys.h"
#include "platform/settings/pad_buttons.h"

namespace sdl_kit {

// The game's keys (platform/keys/game_keys.h), by the names the kit's code has for them.
using keys::GameKey;
using enum keys::GameKey;
using keys::GameKeyRow;
using keys::kGameKeyCount;
using keys::kGameKeys;

constexpr int kNoAction = -1;  // a pad button that stands for no key

// auto: whole multiples where one fills most of the height, else fit; whole: whole multiples of
// 640 x 480 only; fit: any size keeping 4:3.
enum class ScaleMode { Auto, Whole, Fit };

// What the quit key does: end the program at once, or ask first in the overlay.
enum class EscapeMode { QuitsAtOnce, AsksFirst };

struct Settings {
    bool fullscreen;
    ScaleMode scale;
    int keys[kGameKeyCount];   // SDL scancode bound to each game key
    int pad[kPadButtonCount];  // GameKey each pad button stands for, or kNoAction
    int music_percent;         // 0..100, on top of the game's own volume
    int effects_percent;       // 0..100
    bool stereo;               // false: every effect in the middle, wherever it happens
    EscapeMode escape;
    // The score board. An empty address is off: the game never reaches the network.
    std::string board_address;
    std::string board_name;  // the player's name on the board
    bool board_send;         // send each kept full run
    // The page's touch controls: their size and opacity in percent, the stick on the right
    // (left-handed), and fire held by the steering finger.
    int touch_size_percent;     // kMinTouchSize..kMaxTouchSize
    int touch_opacity_percent;  // kMinTouchOpacity..100
    bool touch_left_handed;
    bool touch_auto_fire;
};
constexpr int kMinTouchSize = 50;
constexpr int kMaxTouchSize = 200;
constexpr int kMinTouchOpacity = 20;

// Gives `action` the key `scancode`. An action that held it swaps: it takes the key `action`
// had, so every action keeps one key.
void BindKey(Settings& settings, GameKey action, int scancode);
// Space always starts a run and Escape always quits, as the title says, whatever else is bound:
// the start and quit keys the player binds are extra keys. Binding quit to Space, or any other
// action to Escape, would take one of them from that meaning, and is refused, and so is a
// binding whose swap (BindKey) would do it. nullptr when `action` may have `scancode` in
// `settings`, else the reason, for the Keys page and the settings file's complaints.
const char* KeyBindingRefusal(const Settings& settings, GameKey action, int scancode);
// Makes `button` stand for `action`. The buttons that stood for `action` take the action
// `button` stood for, so no action loses its buttons to another.
void BindPadButton(Settings& settings, PadButton button, GameKey action);

// One entry of the settings file. `read` takes a value's text into the settings and says
// whether it was a value the entry may take (if not, the settings are untouched); `write`
// gives the text the file holds for the settings.
struct SettingEntry {
    const char* section;
    const char* name;
    const char* default_value;  // as the file writes it
    const char* allowed;        // the values it may take, in words, for complaints
    const char* note;           // the file's comment above the entry; nullptr: none
    bool (*read)(const char* text, int slot, Settings& settings);
    std::string (*write)(const Settings& settings, int slot);
    int slot;                   // the GameKey or PadButton, for entries that share routines
};

// Every entry, in the order the file lists them.
std::span<const SettingEntry> SettingEntries();

// Each entry at its default value.
Settings DefaultSettings();

// Reads `text` over the defaults. An unknown entry is ignored. A bad value keeps its default,
// and it, a line that is neither a section heading nor `name = value`, and binary junk each
// add one line to `complaints`, naming `file_name` and the line. Of two lines for one entry
// the later counts. A key line that would give quit Space or another action Escape keeps the
// key it would have had, and keys the text gives to two actions are settled as BindKey settles
// them, one line each on `complaints`: see SettleKeys in the source.
Settings ParseSettings(std::string_view text, const std::string& file_name, std::string& complaints);

// The whole file for `settings`, with comments, as ParseSettings reads it back.
std::string SettingsText(const Settings& settings);

// `text` changed so that ParseSettings reads `settings` from it: each value that reads
// differently is replaced in the line that counts for it, keeping its spacing and comment, and
// an entry with no line is added at the end of its section, or of the text in a new section.
// Every other byte stays. `settings` gives each action a key of its own, and one that
// KeyBindingRefusal allows: never Space to quit, nor Escape to another action.
std::string PatchSettingsText(std::string_view text, const Settings& settings);

}  // namespace sdl_kit
