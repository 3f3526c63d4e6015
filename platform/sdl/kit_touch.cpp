// The touch controls' side of the kit: their held keys merged into the snapshot and latched as
// taps, their menu and back presses queued as the keys they stand for, taps on the picture fed
// to the pages as clicks, and the game's place and the controls' settings answered to the
// page's script.
#include "platform/sdl/kit_touch.h"

#include <cstdint>

#include "platform/sdl/sdl_kit_internal.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define TOUCH_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define TOUCH_EXPORT
#endif

namespace sdl_kit {
namespace {

// The actions a control may hold: never quit, and start only by a tap on the picture.
constexpr int kTouchKeys = (1 << GameKeyFire) | (1 << GameKeyWeapon) | (1 << GameKeyBomb) | (1 << GameKeyUp) |
                           (1 << GameKeyDown) | (1 << GameKeyLeft) | (1 << GameKeyRight);

bool ScriptIsKeyboard() { return static_cast<bool>(Kit().sim.key_source); }

void QueueKey(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    if (Kit().window) event.key.windowID = SDL_GetWindowID(Kit().window);
    if (SDL_PushEvent(&event) < 0) Say(std::string("the touch controls' press was lost: ") + SDL_GetError());
}

}  // namespace

bool TouchTap(const SDL_Event& event, int& window_x, int& window_y) {
    if (event.type != SDL_USEREVENT || event.user.code != kTouchTapCode) return false;
    window_x = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
    window_y = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data2));
    return true;
}

void MergeTouch(std::uint8_t keys[256]) {
    const int held = Kit().desktop.touch_held;
    for (int key = 0; key < kGameKeyCount; ++key)
        if (held & (1 << key)) keys[kGameKeys[key].code] = 1;
}

}  // namespace sdl_kit

using namespace sdl_kit;

extern "C" {

TOUCH_EXPORT int blazewick_touch_keys(int held) {
    KitState& k = Kit();
    if (!k.initialised || ScriptIsKeyboard()) return -1;
    DesktopState& d = k.desktop;
    held &= kTouchKeys;
    const int pressed = held & ~d.touch_held;
    for (int key = 0; key < kGameKeyCount; ++key)
        if (pressed & (1 << key)) d.latched[kGameKeys[key].code] = 1;
    d.touch_held = held;
    return 0;
}

TOUCH_EXPORT int blazewick_touch_mode(int on) {
    Kit().overlay.menu.touch = on != 0;
    return 0;
}

TOUCH_EXPORT int blazewick_touch_press(int what) {
    if (!Kit().initialised) return -1;
    switch (what) {
        case kTouchMenu: QueueKey(SDL_SCANCODE_P); return 0;
        case kTouchBack: QueueKey(SDL_SCANCODE_BACKSPACE); return 0;
        default: return -1;
    }
}

TOUCH_EXPORT int blazewick_touch_tap(int window_x, int window_y) {
    if (!Kit().initialised) return -1;
    SDL_Event tap{};
    tap.type = SDL_USEREVENT;
    tap.user.code = kTouchTapCode;
    tap.user.windowID = Kit().window ? SDL_GetWindowID(Kit().window) : 0;
    // The coordinates ride in the pointers' bits: no memory to free.
    tap.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(window_x));
    tap.user.data2 = reinterpret_cast<void*>(static_cast<std::intptr_t>(window_y));
    if (SDL_PushEvent(&tap) < 0) {
        Say(std::string("the touch controls' tap was lost: ") + SDL_GetError());
        return -1;
    }
    return 0;
}

TOUCH_EXPORT int blazewick_touch_view() {
    const KitState& k = Kit();
    const menu::Menu& m = k.overlay.menu;
    const int scene = m.scene == menu::SceneUnknown ? 3 : static_cast<int>(m.scene);
    return scene | (m.depth > 0 ? 1 << 2 : 0) | (m.watching ? 1 << 3 : 0) | (m.touch ? 1 << 4 : 0) |
           (k.initialised ? 1 << 5 : 0);
}

TOUCH_EXPORT int blazewick_touch_settings() {
    const Settings& s = Kit().desktop.settings;
    return (s.touch_size_percent & 0xff) | ((s.touch_opacity_percent & 0xff) << 8) | (s.touch_left_handed ? 1 << 16 : 0) |
           (s.touch_auto_fire ? 1 << 17 : 0);
}

}  // extern "C"
