// The SDL side of the menus: the kit hosts the menus' model (platform/menu) in the platform
// record, translates SDL's events into it, freezes the game while a page is open, and draws
// what the pages say over the scene's picture.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/menu/menu.h"
#include "platform/settings/pad_buttons.h"

namespace sdl_kit {

struct OverlayState {
    menu::Menu menu;
    // Scripted runs: frames' time spent in pages so far, and the inputs of the last tick.
    int ticks;
    std::uint8_t script_keys[256];
    bool script_pad[kPadButtonCount];
    // Before each frame: the keys and pad of the last frame, for presses in the scripts.
    std::uint8_t frame_keys[256];
    bool frame_pad[kPadButtonCount];
    int blips_played;  // the effects volume's sample, played so far
};

// --- overlay_pages.cpp ---
// The overlay with no page open, over the kit's settings; after the platform record is cleared.
void ResetOverlay();

// --- overlay_input.cpp ---
// A key pressed while the game runs: whether it opens a page (and so is the overlay's).
bool OverlayTakesKey(int scancode);
// A click while the game runs: whether it opens a page.
bool OverlayTakesClick(int button);
// A pad button pressed or let go while the game runs: whether the overlay takes it.
bool OverlayTakesPadButton(int button, bool down);
// Before each frame: the first start's card, and with scripted keys or pad the presses that
// open a page.
void CheckOpeners();
// While a page is open: the game frozen, the pages shown and driven until the last closes.
void RunOverlays();

// --- overlay_draw.cpp ---
// The open pages, or the title's or the watch's hint, into the window of w x h drawable pixels
// where the picture lies at `place`. The window is the render target.
void DrawOverlays(int w, int h, const SDL_Rect& place);
// A window position (SDL's window coordinates) in the picture's pixels.
void WindowToPicture(int wx, int wy, int& x, int& y);

// --- overlay_blip.cpp ---
// A short tone of our own at the effects volume, so the player hears the level chosen.
void PlayBlip();
void FreeBlip();

}  // namespace sdl_kit
