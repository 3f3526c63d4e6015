// The page's touch controls as the kit meets them (platform/web/touch.js calls these, as
// Module._blazewick_touch_*): the game keys the controls hold, the two presses they make on the
// pages, and what the controls need to know of the game. Plain C names, kept from the linker's
// trimming, so that the page's script finds them; the desktop kit has them too, unused.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl_kit {
// The keys the controls hold, into keys[] as a pad's are (kit_keyboard.cpp's HeldKeys).
void MergeTouch(std::uint8_t keys[256]);
// Whether `event` is a tap the page handed over (blazewick_touch_tap), and where.
constexpr int kTouchTapCode = 0x7a70;
bool TouchTap(const SDL_Event& event, int& window_x, int& window_y);
}  // namespace sdl_kit

extern "C" {
// The game keys held by touch now, one bit a GameKey row (platform/keys/game_keys.h): fire,
// weapon, bomb and the four directions; the other bits are ignored. A key not held at the last
// call is latched as a tap too, so a press shorter than a frame is seen. 0 done, -1 before the
// kit runs or while a script is the keyboard.
int blazewick_touch_keys(int held);
// 1: the player plays by touch (the pages and hints say tap); 0: a key or pad was used since.
int blazewick_touch_mode(int on);
// A press of the page's corner button: kTouchMenu opens the menu (paused in play), as P does;
// kTouchBack leaves the top page, as Backspace does. Queued as that key; -1 before the kit runs.
enum { kTouchMenu = 0, kTouchBack = 1 };
int blazewick_touch_press(int what);
// A tap on the picture at (window_x, window_y), the window's coordinates (the canvas's CSS
// pixels), queued for the game's loop: on a page, a click on what lies there; with none open,
// a click on the title (by touch, the start). The page hands the kit its taps itself: SDL's
// own touches, placed by the renderer's viewport, land elsewhere once the picture does not fill
// the window. None of these calls waits: a call that saved (and so waited on the browser's
// store) while the loop sleeps would break the loop's own wait.
int blazewick_touch_tap(int window_x, int window_y);
// Where the game is, for the controls: bits 0-1 the ShownScene (3 before the first), bit 2 a
// page is open, bit 3 a kept run is watched, bit 4 the pages are in touch mode, bit 5 the kit
// runs.
int blazewick_touch_view();
// The controls' settings: bits 0-7 size percent, 8-15 opacity percent, bit 16 left-handed,
// bit 17 auto-fire.
int blazewick_touch_settings();
}
