// The keyboard in DirectInput scan-code numbering: the SDL scancode table, the player's key
// bindings and pads, and the key source the simulator may put in the real keyboard's place;
// the snapshot's rules (the script once a frame, released keys, latched taps) are the kits'
// shared ones (platform/core).
#include "platform/core/kit_core.h"
#include "platform/kit.h"
#include "platform/sdl/kit_touch.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

using namespace keys;  // the DirectInput names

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
    {SDL_SCANCODE_ESCAPE, DikEscape}, {SDL_SCANCODE_1, Dik1}, {SDL_SCANCODE_2, Dik2},
    {SDL_SCANCODE_3, Dik3}, {SDL_SCANCODE_4, Dik4}, {SDL_SCANCODE_5, Dik5}, {SDL_SCANCODE_6, Dik6},
    {SDL_SCANCODE_7, Dik7}, {SDL_SCANCODE_8, Dik8}, {SDL_SCANCODE_9, Dik9}, {SDL_SCANCODE_0, Dik0},
    {SDL_SCANCODE_MINUS, DikMinus}, {SDL_SCANCODE_EQUALS, DikEquals},
    {SDL_SCANCODE_BACKSPACE, DikBackspace}, {SDL_SCANCODE_TAB, DikTab}, {SDL_SCANCODE_Q, DikQ},
    {SDL_SCANCODE_W, DikW}, {SDL_SCANCODE_E, DikE}, {SDL_SCANCODE_R, DikR}, {SDL_SCANCODE_T, DikT},
    {SDL_SCANCODE_Y, DikY}, {SDL_SCANCODE_U, DikU}, {SDL_SCANCODE_I, DikI}, {SDL_SCANCODE_O, DikO},
    {SDL_SCANCODE_P, DikP}, {SDL_SCANCODE_LEFTBRACKET, DikLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, DikRightBracket}, {SDL_SCANCODE_RETURN, DikReturn},
    {SDL_SCANCODE_LCTRL, DikLeftCtrl}, {SDL_SCANCODE_A, DikA}, {SDL_SCANCODE_S, DikS},
    {SDL_SCANCODE_D, DikD}, {SDL_SCANCODE_F, DikF}, {SDL_SCANCODE_G, DikG}, {SDL_SCANCODE_H, DikH},
    {SDL_SCANCODE_J, DikJ}, {SDL_SCANCODE_K, DikK}, {SDL_SCANCODE_L, DikL},
    {SDL_SCANCODE_SEMICOLON, DikSemicolon}, {SDL_SCANCODE_APOSTROPHE, DikApostrophe},
    {SDL_SCANCODE_GRAVE, DikGrave}, {SDL_SCANCODE_LSHIFT, DikLeftShift},
    {SDL_SCANCODE_BACKSLASH, DikBackslash}, {SDL_SCANCODE_Z, DikZ}, {SDL_SCANCODE_X, DikX},
    {SDL_SCANCODE_C, DikC}, {SDL_SCANCODE_V, DikV}, {SDL_SCANCODE_B, DikB}, {SDL_SCANCODE_N, DikN},
    {SDL_SCANCODE_M, DikM}, {SDL_SCANCODE_COMMA, DikComma}, {SDL_SCANCODE_PERIOD, DikPeriod},
    {SDL_SCANCODE_SLASH, DikSlash}, {SDL_SCANCODE_RSHIFT, DikRightShift},
    {SDL_SCANCODE_KP_MULTIPLY, DikKpMultiply}, {SDL_SCANCODE_LALT, DikLeftAlt},
    {SDL_SCANCODE_SPACE, DikSpace}, {SDL_SCANCODE_CAPSLOCK, DikCapsLock}, {SDL_SCANCODE_F1, DikF1},
    {SDL_SCANCODE_F2, DikF2}, {SDL_SCANCODE_F3, DikF3}, {SDL_SCANCODE_F4, DikF4},
    {SDL_SCANCODE_F5, DikF5}, {SDL_SCANCODE_F6, DikF6}, {SDL_SCANCODE_F7, DikF7},
    {SDL_SCANCODE_F8, DikF8}, {SDL_SCANCODE_F9, DikF9}, {SDL_SCANCODE_F10, DikF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DikNumLock}, {SDL_SCANCODE_SCROLLLOCK, DikScrollLock},
    {SDL_SCANCODE_KP_7, DikKp7}, {SDL_SCANCODE_KP_8, DikKp8}, {SDL_SCANCODE_KP_9, DikKp9},
    {SDL_SCANCODE_KP_MINUS, DikKpMinus}, {SDL_SCANCODE_KP_4, DikKp4}, {SDL_SCANCODE_KP_5, DikKp5},
    {SDL_SCANCODE_KP_6, DikKp6}, {SDL_SCANCODE_KP_PLUS, DikKpPlus}, {SDL_SCANCODE_KP_1, DikKp1},
    {SDL_SCANCODE_KP_2, DikKp2}, {SDL_SCANCODE_KP_3, DikKp3}, {SDL_SCANCODE_KP_0, DikKp0},
    {SDL_SCANCODE_KP_PERIOD, DikKpPeriod}, {SDL_SCANCODE_NONUSBACKSLASH, DikNonUsBackslash},
    {SDL_SCANCODE_F11, DikF11}, {SDL_SCANCODE_F12, DikF12}, {SDL_SCANCODE_F13, DikF13},
    {SDL_SCANCODE_F14, DikF14}, {SDL_SCANCODE_F15, DikF15}, {SDL_SCANCODE_INTERNATIONAL2, DikKana},
    {SDL_SCANCODE_INTERNATIONAL1, DikRo}, {SDL_SCANCODE_INTERNATIONAL4, DikConvert},
    {SDL_SCANCODE_INTERNATIONAL5, DikNoConvert}, {SDL_SCANCODE_INTERNATIONAL3, DikYen},
    {SDL_SCANCODE_KP_EQUALS, DikKpEquals}, {SDL_SCANCODE_KP_ENTER, DikKpEnter},
    {SDL_SCANCODE_RCTRL, DikRightCtrl}, {SDL_SCANCODE_KP_COMMA, DikKpComma},
    {SDL_SCANCODE_KP_DIVIDE, DikKpDivide}, {SDL_SCANCODE_PRINTSCREEN, DikPrintScreen},
    {SDL_SCANCODE_RALT, DikRightAlt}, {SDL_SCANCODE_PAUSE, DikPause}, {SDL_SCANCODE_HOME, DikHome},
    {SDL_SCANCODE_UP, DikUp}, {SDL_SCANCODE_PAGEUP, DikPageUp}, {SDL_SCANCODE_LEFT, DikLeft},
    {SDL_SCANCODE_RIGHT, DikRight}, {SDL_SCANCODE_END, DikEnd}, {SDL_SCANCODE_DOWN, DikDown},
    {SDL_SCANCODE_PAGEDOWN, DikPageDown}, {SDL_SCANCODE_INSERT, DikInsert},
    {SDL_SCANCODE_DELETE, DikDelete}, {SDL_SCANCODE_LGUI, DikLeftGui},
    {SDL_SCANCODE_RGUI, DikRightGui}, {SDL_SCANCODE_APPLICATION, DikApplication},
};

using kit_core::kKeyCount;

// Whether a key gives its own code: every key but those whose code a game key fills, and the
// keys that always give theirs (Space starts, Escape quits).
bool GivesOwnCode(int code) {
    const int key = GameKeyOfCode(code);
    return key < 0 || kGameKeys[key].own_key_always;
}

// The real keyboard through the player's bindings: the nine game keys from the keys bound to
// them, Space and Escape and every other code from its own key.
void RealKeys(std::uint8_t keys[kKeyCount]) {
    const Settings& settings = Kit().desktop.settings;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const KeyPair& pair : kKeyTable)
        if (pair.sdl < count && state[pair.sdl] && GivesOwnCode(pair.dinput)) keys[pair.dinput] = 1;
    for (int i = 0; i < kGameKeyCount; ++i) {
        const int scancode = settings.keys[i];
        if (scancode > 0 && scancode < count && state[scancode]) keys[kGameKeys[i].code] = 1;
    }
}

// Fills `keys` for the current frame: held keys and pads, then the taps since the last
// snapshot.
void CurrentKeys(std::uint8_t keys[kKeyCount]) {
    HeldKeys(keys);
    kit_core::AddLatchedTaps(keys, Kit().desktop.latched);
}

}  // namespace

void HeldKeys(std::uint8_t keys[kKeyCount]) {
    KitState& k = Kit();
    for (int i = 0; i < kKeyCount; ++i) keys[i] = 0;
    if (k.sim.key_source)
        kit_core::AddScriptedKeys(k.sim.key_source, k.presented_frames + 1, k.key_frame, k.scripted_keys, keys);
    else {
        RealKeys(keys);
        MergeTouch(keys);
    }
    MergeAllPads(keys);
    kit_core::DropReleasedKeys(keys, k.desktop.released);
}

void LatchScancode(int scancode) {
    DesktopState& d = Kit().desktop;
    if (Kit().sim.key_source) return;  // the script is the keyboard
    const int own = DirectInputFromScancode(scancode);
    if (own != 0 && GivesOwnCode(own)) d.latched[own] = 1;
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
    if (!Kit().initialised || !keys) return -1;
    CurrentKeys(keys);
    kit_core::ForgetLatchedTaps(Kit().desktop.latched);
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
