// The kit's desktop record: focus and pause, taps latched between snapshots, keys released
// by a pause, open pads, full screen and the player's settings. Part of the platform record.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/settings/settings_file.h"
#include "platform/sdl/sim_hooks.h"

namespace sdl_kit {

constexpr int kMaxPads = 8;  // pads read at once; more are ignored until one goes

struct DesktopState {
    Settings settings = DefaultSettings();
    SettingsFile settings_file;
    bool fullscreen;
    bool focused = true;   // until the window manager says otherwise
    bool minimised;
    int pause_checked_frame;  // the frame whose scripted focus was last asked
    std::uint8_t latched[256];   // codes pressed since the last snapshot
    std::uint8_t released[256];  // codes held when focus went: read as up until let go
    SDL_GameController* pads[kMaxPads];
    int pad_frame;                     // the frame whose scripted pad was last read
    sim_hooks::PadInput scripted_pad;  // the pad source's answer for pad_frame
    int quit_combo_frames;             // consecutive frames with Back and Start held
    int touch_held;  // the game keys the page's touch controls hold, a bit a GameKey (kit_touch.h)
};

// --- kit_window.cpp ---
// One event from the queue: quitting, focus, full screen, taps, pads plugged in or out.
void HandleEvent(const SDL_Event& event);
// The player's music and effects volumes, as percentages over what the game sets.
void ApplySoundSettings();

// --- kit_keyboard.cpp ---
// The codes a pressed scancode stands for (its game key binding or its own code) are latched.
void LatchScancode(int scancode);
void LatchPadButton(int button);
// keys[] as the game reads it now, without the latched taps.
void HeldKeys(std::uint8_t keys[256]);

// --- kit_pads.cpp ---
// The codes a pad's buttons and left stick stand for under `settings`, added to keys[].
void MergePad(const sim_hooks::PadInput& pad, const Settings& settings, std::uint8_t keys[256]);
// The stick axis value (SDL's -32768..32767) as a direction: -1, 0 or 1; the middle 30 % is 0.
int StickDirection(int axis_value);
// Every pad's state merged into keys[]: the scripted pad, or the pads plugged in.
void MergeAllPads(std::uint8_t keys[256]);
void OpenPad(int device_index);
void ClosePad(SDL_JoystickID instance);
void ClosePads();
int PadButtonOf(int sdl_button);  // PadButton, or -1 for a button the map does not cover
// True once Back and Start have been held together on one pad for a second of frames.
bool PadQuitHeld();

// --- kit_scale.cpp ---
// Where the 640 x 480 picture lies in a drawable of w x h pixels: whole multiples, centred on
// black, or (for Fit, or where 1x does not fit) as large as fits keeping 4:3. Empty for an
// empty drawable.
SDL_Rect PictureRect(int drawable_w, int drawable_h, ScaleMode mode);
// The size a window opens at on a desktop whose usable area is w x h, as large as fits by the
// rule the picture follows in it: within 90 % of the height (room for the window's frame), the
// largest whole multiple when it fills at least 85 % of the height (Auto) or always (Whole),
// else the largest 4:3 size. Never below 640 x 480.
SDL_Point StartSize(int desktop_w, int desktop_h, ScaleMode mode);
void ToggleFullscreen();

// --- kit_pause.cpp ---
// A window event for focus, minimising or exposure.
void HandleWindowEvent(const SDL_WindowEvent& event);
// While the window is away (or the focus source says so): the last frame dimmed with PAUSED,
// sound paused, asleep on events. Returns once the window is back or the program must quit,
// the pacing's beat restarted and the keys held when focus went released.
void PauseWhileAway();
// The game frozen while `wait(argument)` runs: no frame, sound paused; after it, the pacing's
// beat restarts (no catching up) and the keys held when it began, or held when it ends, read
// as up until let go.
void RunFrozen(void (*wait)(int), int argument);

}  // namespace sdl_kit
