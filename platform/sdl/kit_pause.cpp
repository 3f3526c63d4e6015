// The frozen game, and the pause while the window is away (unfocused or minimised): no frame
// runs, sound waits, the last frame stays dimmed under PAUSED, and the process sleeps on the
// event queue. The overlay's pages freeze the game the same way; a key pressed meanwhile is
// never the game's.
#include "platform/kit.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kDimOpacity = 150;     // 0..255 of black laid over the last frame
constexpr int kPausedTextSize = 48;  // pixels
constexpr int kPausedTextX = 236;    // pixels: "PAUSED" at this size, centred by eye
constexpr int kPausedTextY = 208;
constexpr int kFramesPerSecond = 60;

bool Away() {
    const DesktopState& d = Kit().desktop;
    return !d.focused || d.minimised;
}

// Dims the back buffer (still holding the last frame) and writes PAUSED over it, leaving the
// game's drawing state as it was.
void DrawPausePicture() {
    KitState& k = Kit();
    if (k.sim.no_render) return;
    const int blend_mode = k.blend_mode, blend_alpha = k.blend_alpha, text_size = k.text_size;
    const int tint[3] = {k.tint[0], k.tint[1], k.tint[2]};
    SDL_SetRenderTarget(k.renderer, k.back_buffer);
    SetBlendMode(BlendAlpha, kDimOpacity);
    DrawRectangle(0, 0, kScreenWidth, kScreenHeight, MakeColor(0, 0, 0), 1);
    SetBlendMode(BlendNone, 0);
    SetTextSize(kPausedTextSize);
    DrawText(kPausedTextX, kPausedTextY, "PAUSED", MakeColor(255, 255, 255), MakeColor(0, 0, 0));
    k.blend_mode = blend_mode;
    k.blend_alpha = blend_alpha;
    k.text_size = text_size;
    for (int i = 0; i < 3; ++i) k.tint[i] = tint[i];
}

void SetSoundPaused(bool paused) {
    if (!Kit().audio_open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// The simulator's pause: `ticks` frames' time, each shown to the pause hook.
void ScriptedPause(int ticks) {
    DrawPausePicture();
    KitState& k = Kit();
    const Uint32 period_ms = 1000 / kFramesPerSecond;
    for (int tick = 1; tick <= ticks && !k.quit_requested; ++tick) {
        ShowFrame(true);
        if (!k.sim.no_wait) SDL_Delay(period_ms);
        if (k.sim.pause_hook) k.sim.pause_hook(tick);
    }
    k.captured = false;
}

// The real pause: asleep until the window is back or the program must quit.
void WaitForReturn(int) {
    KitState& k = Kit();
    DrawPausePicture();
    ShowFrame(false);
    SDL_Event event;
    while (Away() && !k.quit_seen && !k.quit_requested) {
        if (!WaitForEvent(event)) break;
        HandleEvent(event);
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            ShowFrame(false);
    }
}

}  // namespace

void HandleWindowEvent(const SDL_WindowEvent& event) {
    DesktopState& d = Kit().desktop;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: d.focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: d.focused = true; break;
        // Hidden is out of sight as minimised is (a browser's tab in the background).
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: d.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: d.minimised = false; break;
        default: break;
    }
}

void PauseWhileAway() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    int scripted_ticks = 0;
    if (k.sim.focus) {
        const int frame = k.presented_frames + 1;
        if (d.pause_checked_frame == frame) return;  // asked once per frame
        d.pause_checked_frame = frame;
        scripted_ticks = k.sim.focus(frame);
        if (scripted_ticks <= 0) return;
    } else if (!Away()) {
        return;
    }
    RunFrozen(scripted_ticks > 0 ? ScriptedPause : WaitForReturn, scripted_ticks);
}

void RunFrozen(void (*wait)(int), int argument) {
    DesktopState& d = Kit().desktop;
    std::uint8_t held_before[256];
    HeldKeys(held_before);
    SetSoundPaused(true);
    wait(argument);
    SetSoundPaused(false);
    // Back: the next frame is one beat away, not a burst of catching up.
    RestartFrameBeat();
    // A key held now went down before the freeze or during it (the one that closed a page):
    // either way it is the freeze's, and reads as up until let go. One still held from an
    // earlier freeze stays up.
    std::uint8_t held_after[256];
    HeldKeys(held_after);
    for (int i = 0; i < 256; ++i) {
        d.released[i] = held_before[i] | held_after[i] | d.released[i];
        d.latched[i] = 0;
    }
}

}  // namespace sdl_kit
