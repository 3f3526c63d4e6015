// The overlay's input: SDL's events translated into the menus' model (keys by their scancodes,
// which are the USB numbers the model names keys by), and the loop that drives the pages while
// the game is frozen: on the real event queue, or tick by tick from the simulator's scripts.
#include <cstdio>

#include "platform/sdl/kit_touch.h"
#include "platform/sdl/kit_board_view.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// The first-start card waits for the title to be seen: its black cover clears in a second.
constexpr int kFirstCardFrame = 60;
constexpr int kBoardWakeMs = 100;

OverlayState& O() { return Kit().overlay; }
menu::Menu& M() { return Kit().overlay.menu; }

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return key.keysym.scancode == SDL_SCANCODE_F11 ||
           (alt && (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER));
}

bool IsPasteKey(const SDL_KeyboardEvent& key) {
    const bool ctrl = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    return (ctrl && key.keysym.scancode == SDL_SCANCODE_V) || (shift && key.keysym.scancode == SDL_SCANCODE_INSERT);
}

// The clipboard's text, as if typed; the page keeps its first line.
void Paste(menu::Menu& m) {
    char* text = SDL_GetClipboardText();
    if (text && text[0]) menu::Feed(m, menu::TextInput(text));
    else std::snprintf(m.note, sizeof m.note, "Nothing to paste%s%s", text ? "" : ": ", text ? "" : SDL_GetError());
    SDL_free(text);
}

// The window system's text comes only while a text row is typed in (so no input method
// pops up over play), and from the moment it is.
void FollowTyping(const menu::Menu& m) {
    if (m.editing && !SDL_IsTextInputActive()) SDL_StartTextInput();
    else if (!m.editing && SDL_IsTextInputActive()) SDL_StopTextInput();
}

// One event while a page is open. Mouse events are all the scripted loop takes from the queue.
void OverlayEvent(const SDL_Event& event, bool mouse_only) {
    menu::Menu& m = M();
    int x = 0, y = 0;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            WindowToPicture(event.motion.x, event.motion.y, x, y);
            menu::Feed(m, menu::MouseMoveInput(x, y));
            return;
        case SDL_MOUSEBUTTONDOWN:
            WindowToPicture(event.button.x, event.button.y, x, y);
            menu::Feed(m, menu::ClickInput(x, y, event.button.button));
            return;
        case SDL_USEREVENT:
            if (TouchTap(event, x, y)) {
                int px = 0, py = 0;
                WindowToPicture(x, y, px, py);
                menu::Feed(m, menu::MouseMoveInput(px, py));
                menu::Feed(m, menu::ClickInput(px, py, menu::MouseLeft));
            }
            return;
        case SDL_MOUSEWHEEL: {
            const int wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (wheel != 0) menu::Feed(m, menu::WheelInput(m.pointer_x, m.pointer_y, wheel));
            return;
        }
        default: break;
    }
    if (mouse_only) return;
    switch (event.type) {
        case SDL_KEYDOWN:
            // Held, only Backspace repeats, and only while a text row is typed in.
            if (event.key.repeat && !(m.editing && event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE)) return;
            if (IsFullscreenKey(event.key)) ToggleFullscreen();
            else if (m.editing && IsPasteKey(event.key)) Paste(m);
            else menu::Feed(m, menu::KeyInput(event.key.keysym.scancode));
            return;
        case SDL_TEXTINPUT:
            menu::Feed(m, menu::TextInput(event.text.text));
            return;
        case SDL_TEXTEDITING:
            return;  // a word still being composed: it comes as text once it is done
        case SDL_CONTROLLERBUTTONDOWN: {
            const int button = PadButtonOf(event.cbutton.button);
            if (button >= 0) menu::Feed(m, menu::PadInput(button));
            return;
        }
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONUP:
            return;  // not a tap for the game
        default: HandleEvent(event); return;
    }
}

// The real loop: asleep on the event queue between inputs, the pages shown after each batch.
// The wait is the pause's (WaitForEvent): in the browser it gives the page back while asleep.
void WaitOnPages(int) {
    KitState& k = Kit();
    ShowFrame(false);
    SDL_Event event;
    while (M().depth > 0 && !k.quit_seen && !k.quit_requested) {
        // With a board the pages wake a few times a second for its answers, which come on
        // the link's worker, never by waiting on the network here.
        if (M().board.on) {
            if (!SDL_WaitEventTimeout(&event, kBoardWakeMs)) {
                RefreshBoardView(true);
                ShowFrame(false);
                continue;
            }
        } else if (!WaitForEvent(event)) {
            break;
        }
        do {
            OverlayEvent(event, false);
            FollowTyping(M());
        } while (M().depth > 0 && SDL_PollEvent(&event));
        ShowFrame(false);
    }
}

// The scripted loop: a frame's time per tick, the scripts' presses fed in code order, each
// tick's picture captured for the pause hook. A script that leaves a page open is said, and
// the pages are closed so the run goes on.
void ScriptedPages(int) {
    KitState& k = Kit();
    OverlayState& o = O();
    menu::Menu& m = M();
    const int frame = k.presented_frames + 1;
    for (auto& key : o.script_keys) key = 0;
    for (bool& button : o.script_pad) button = false;
    for (int tick = 1; m.depth > 0 && !k.quit_requested; ++tick) {
        std::uint8_t keys[256] = {};
        sim_hooks::PadInput pad{};
        const bool more = k.sim.overlay_source && k.sim.overlay_source(frame, tick, keys, pad);
        for (int code = 0; code < 256 && m.depth > 0; ++code) {
            if (keys[code] && !o.script_keys[code]) menu::Feed(m, menu::KeyInput(ScancodeFromDirectInput(code)));
            o.script_keys[code] = keys[code] ? 1 : 0;
        }
        for (int b = 0; b < kPadButtonCount && m.depth > 0; ++b) {
            if (pad.buttons[b] && !o.script_pad[b]) menu::Feed(m, menu::PadInput(b));
            o.script_pad[b] = pad.buttons[b];
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) OverlayEvent(event, true);
        ++o.ticks;
        ShowFrame(true);
        if (k.sim.pause_hook) k.sim.pause_hook(tick);
        if (!more && m.depth > 0) {
            std::fprintf(stderr, "blazewick: the scripts leave the %s page open before frame %d; it is closed\n",
                         menu::PageTitle(m, menu::TopPage(m)), frame);
            m.depth = 0;
            m.binding = false;
        }
    }
    k.captured = false;
}

// The scripted pad's Back tapped alone, or Start, as the real pad's events would be.
void ScriptedPadPresses(const sim_hooks::PadInput& pad) {
    OverlayState& o = O();
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (pad.buttons[b] != o.frame_pad[b]) OverlayTakesPadButton(b, pad.buttons[b]);
        o.frame_pad[b] = pad.buttons[b];
    }
}

// The scripts' keys that may open a page, by the keyboard's own scancodes; the quit key by
// the game's code for it, which the scripts press whatever key it is bound to.
constexpr SDL_Scancode kScriptedOpeners[] = {SDL_SCANCODE_F1, SDL_SCANCODE_P, SDL_SCANCODE_PAUSE, SDL_SCANCODE_R,
                                             SDL_SCANCODE_RETURN};

// Start in the title's menu, or a tap by touch: one tap of the start key for the game's next
// snapshot.
void TakeStartRun() {
    menu::Menu& m = M();
    if (!m.start_run) return;
    m.start_run = false;
    Kit().desktop.latched[kGameKeys[GameKeyStart].code] = 1;
}

}  // namespace

bool OverlayTakesKey(int scancode) { return menu::TakesKey(M(), scancode); }

bool OverlayTakesClick(int button) { return menu::TakesClick(M(), button); }

bool OverlayTakesPadButton(int button, bool down) {
    return menu::TakesPadButton(M(), button, down, O().frame_pad[PadBack]);
}

void CheckOpeners() {
    KitState& k = Kit();
    OverlayState& o = O();
    menu::Menu& m = M();
    RefreshBoardView(false);  // the frame's PresentFrame polled the link
    if (m.first_start && m.scene == menu::SceneTitle && k.presented_frames >= kFirstCardFrame) {
        menu::OpenFirstStartCard(m);
    }
    if (!k.sim.key_source && !k.sim.pad_source) return;
    std::uint8_t held[256];
    HeldKeys(held);  // the frame's scripted keys and pad, read once and kept for the frame
    if (k.sim.key_source) {
        const std::uint8_t* keys = k.scripted_keys;
        auto pressed = [&](int code) { return keys[code] && !o.frame_keys[code]; };
        for (const SDL_Scancode opener : kScriptedOpeners)
            if (pressed(DirectInputFromScancode(opener))) menu::TakesKey(m, opener);
        if (pressed(kGameKeys[GameKeyQuit].code)) menu::TakesKey(m, SDL_SCANCODE_ESCAPE);
        for (int i = 0; i < 256; ++i) o.frame_keys[i] = keys[i];
    }
    if (k.sim.pad_source) ScriptedPadPresses(k.desktop.scripted_pad);
}

void RunOverlays() {
    KitState& k = Kit();
    menu::Menu& m = M();
    if (m.depth == 0) {
        TakeStartRun();  // a tap by touch on the title or the scores
        return;
    }
    RunFrozen(k.sim_driven ? ScriptedPages : WaitOnPages, 0);
    // The scripts' keyboard is one keyboard: a key still down at the last tick (the one that
    // closed the page) is down for the rest of the frame too, and is the pages': the game reads
    // it as up until it is let go, and it opens nothing.
    if (k.sim_driven && k.sim.key_source && k.key_frame == k.presented_frames + 1)
        for (int code = 0; code < 256; ++code)
            if (O().script_keys[code]) {
                k.scripted_keys[code] = 1;
                O().frame_keys[code] = 1;
                k.desktop.released[code] = 1;
            }
    FollowTyping(m);
    if (m.quit) k.quit_requested = true;
    TakeStartRun();
}

}  // namespace sdl_kit
