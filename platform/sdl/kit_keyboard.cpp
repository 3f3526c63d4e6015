// The keyboard in DirectInput scan-code numbering: the SDL scancode table, the player's key
// bindings, taps latched until the next snapshot, and the key source the simulator may put in
// the real keyboard's place (read once per frame).
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Builds a 256-entry array of 0 or 1, indexed by DirectInput code, from the real keyboard or a
// scripted one, with the gamepads merged in. HeldKeys picks the source, adds the pads and masks
// keys still down since a pause; CurrentKeys then adds the taps that the Latch functions recorded
// between snapshots. ReadKeyboard takes such a snapshot and clears the taps, while IsKeyDown looks
// without clearing them. Taps, masks and the script's answer live in the shared Kit() state, so
// calling these functions can change what later calls return.
struct KeyPair {
    SDL_Scancode sdl;
    int dinput;
};

// A standard keyboard, by DirectInput scan code.
constexpr KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, {SDL_SCANCODE_INTERNATIONAL1, 115},
    {SDL_SCANCODE_INTERNATIONAL4, 121}, {SDL_SCANCODE_INTERNATIONAL5, 123},
    {SDL_SCANCODE_INTERNATIONAL3, 125},
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_COMMA, 179}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197}, {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
};

// The largest code in kKeyTable is 221, so each table code is a valid index into an array of this
// size.
constexpr int kKeyCount = 256;

// Game codes are reached through the bindings alone: a physical key whose own code is one of them
// does not report it unless it is bound to that action.
bool IsGameCode(int code) {
    for (const GameKeyRow& key : kGameKeys)
        if (key.code == code) return true;
    return false;
}

// The real keyboard through the player's bindings: the nine game keys from the keys bound to
// them, every other code from its own key.
void RealKeys(std::uint8_t keys[kKeyCount]) {
    const Settings& settings = Kit().desktop.settings;
    int count = 0;
    // SDL owns this array and sets count to its length, so both loops check a scancode against
    // count before indexing.
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const KeyPair& pair : kKeyTable)
        if (pair.sdl < count && state[pair.sdl] && !IsGameCode(pair.dinput)) keys[pair.dinput] = 1;
    for (int i = 0; i < kGameKeyCount; ++i) {
        const int scancode = settings.keys[i];
        // Scancode 0 is SDL_SCANCODE_UNKNOWN, an unbound action. A bound key whose own code is not
        // a game code sets two entries: A sets 30 as well as its action's code.
        if (scancode > 0 && scancode < count && state[scancode]) keys[kGameKeys[i].code] = 1;
    }
}

// The key source's answer, asked once per frame.
void ScriptedKeys(std::uint8_t keys[kKeyCount]) {
    KitState& k = Kit();
    // The frame being built is one past those already shown.
    const int frame = k.presented_frames + 1;
    if (k.key_frame != frame) {
        // Cleared first, so a key the source leaves alone reads as up.
        for (auto& key : k.scripted_keys) key = 0;
        k.sim.key_source(frame, k.scripted_keys);
        // Any nonzero answer becomes 1, so 0x80 from the source still gives 1 after the OR below.
        for (auto& key : k.scripted_keys) key = key != 0 ? 1 : 0;
        k.key_frame = frame;
    }
    for (int i = 0; i < kKeyCount; ++i) keys[i] |= k.scripted_keys[i];
}

// Fills `keys` for the current frame: held keys and pads, then the taps since the last
// snapshot.
void CurrentKeys(std::uint8_t keys[kKeyCount]) {
    HeldKeys(keys);
    const std::uint8_t* latched = Kit().desktop.latched;
    for (int i = 0; i < kKeyCount; ++i) keys[i] |= latched[i];
}

}  // namespace

void HeldKeys(std::uint8_t keys[kKeyCount]) {
    KitState& k = Kit();
    for (int i = 0; i < kKeyCount; ++i) keys[i] = 0;
    if (k.sim.key_source)
        ScriptedKeys(keys);
    else
        RealKeys(keys);
    // Pads are merged before the mask below, so a pad button held through a pause is masked as
    // well.
    MergeAllPads(keys);
    // A key held when focus went stays up until it is let go.
    std::uint8_t* released = k.desktop.released;
    // With released[57] set, Space reads 0 while held; the first call that finds it up clears the
    // mask, and the next press reads 1.
    for (int i = 0; i < kKeyCount; ++i) {
        if (!released[i]) continue;
        if (keys[i]) keys[i] = 0;
        else released[i] = 0;
    }
}

// Records a press so that a key let go before the next snapshot still shows in it. It follows
// RealKeys' rule for own codes and bindings.
void LatchScancode(int scancode) {
    DesktopState& d = Kit().desktop;
    if (Kit().sim.key_source) return;  // the script is the keyboard
    const int own = DirectInputFromScancode(scancode);
    if (own != 0 && !IsGameCode(own)) d.latched[own] = 1;
    for (int i = 0; i < kGameKeyCount; ++i)
        if (d.settings.keys[i] == scancode) d.latched[kGameKeys[i].code] = 1;
}

void LatchPadButton(int button) {
    DesktopState& d = Kit().desktop;
    // The range check comes before settings.pad is indexed; PadButtonOf gives -1 for a button it
    // does not map.
    if (Kit().sim.pad_source || button < 0 || button >= kPadButtonCount) return;
    const int action = d.settings.pad[button];
    if (action >= 0 && action < kGameKeyCount) d.latched[kGameKeys[action].code] = 1;
}

// 0 means no match, which is unambiguous because the table's codes start at 1.
int DirectInputFromScancode(int scancode) {
    for (const KeyPair& pair : kKeyTable)
        if (pair.sdl == scancode) return pair.dinput;
    return 0;
}

// Each code appears once in the table, so this exactly reverses DirectInputFromScancode for the
// keys listed.
int ScancodeFromDirectInput(int code) {
    for (const KeyPair& pair : kKeyTable)
        if (pair.dinput == code) return pair.sdl;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace sdl_kit

using namespace sdl_kit;

int ReadKeyboard(std::uint8_t keys[256]) {
    // On failure the array is left untouched and the latched taps are kept.
    if (!Kit().initialised || !keys) return -1;
    CurrentKeys(keys);
    // Each tap is seen by one snapshot.
    for (auto& latch : Kit().desktop.latched) latch = 0;
    return 0;
}

// A tap keeps reading as down here, however often it is asked, until ReadKeyboard clears it. Codes
// outside 0 to 255 read as up.
int IsKeyDown(int key_code) {
    if (!Kit().initialised || key_code < 0 || key_code >= kKeyCount) return 0;
    std::uint8_t keys[kKeyCount];
    CurrentKeys(keys);
    return keys[key_code];
}
