// The overlay's input: the keys and pad buttons that open a page while the game runs, what each
// key, button or mouse action means on an open page (the same on every page), and the loop that
// drives the pages while the game is frozen: on the real event queue, or tick by tick from the
// simulator's scripts.
#include <cstdio>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// A DirectInput code of the scripts' keyboard, and the pages it opens.
constexpr int kCodeF1 = 59;
constexpr int kCodeP = 25;
constexpr int kCodePause = 197;
constexpr int kCodeR = 19;
// The first-start card waits for the title to be seen: its black cover clears in a second.
constexpr int kFirstCardFrame = 60;

OverlayState& O() { return Kit().overlay; }

bool QuitAsks() { return Kit().desktop.settings.escape == EscapeMode::AsksFirst; }

OverlayPage Top() { return O().pages[O().depth - 1]; }

// One input on the open pages.
void Feed(const OverlayInput& input) {
    OverlayState& o = O();
    if (o.depth == 0) return;
    // The quit key keeps its rule on every page, waiting for a binding or not.
    const bool quit_key = input.kind == OverlayInput::Key && input.scancode == Kit().desktop.settings.keys[GameKeyQuit];
    if (o.binding && !quit_key) {
        if (input.kind == OverlayInput::Key || input.kind == OverlayInput::PadButton ||
            input.kind == OverlayInput::MouseClick)
            BindPressed(input);
        return;
    }
    const int row = input.kind == OverlayInput::Key || input.kind == OverlayInput::PadButton
                        ? -1
                        : RowAt(input.x, input.y);
    const bool pointable = PageHasCursor(Top()) && row >= 0;
    if (input.kind == OverlayInput::MouseMove || input.kind == OverlayInput::MouseClick) {
        o.pointer_x = input.x;
        o.pointer_y = input.y;
    }
    switch (input.kind) {
        case OverlayInput::MouseMove:
            if (pointable) o.cursor[o.depth - 1] = row;
            return;
        case OverlayInput::MouseClick:
            // Clicking anywhere closes the card; on a list it chooses the row under the pointer.
            if (input.button == SDL_BUTTON_LEFT && PageHasCursor(Top())) {
                if (!pointable) return;
                o.cursor[o.depth - 1] = row;
            }
            break;
        case OverlayInput::Wheel:
            if (!pointable) return;
            o.cursor[o.depth - 1] = row;
            break;
        default: break;
    }
    RunCommand(CommandOf(input));
}

void FeedKey(int scancode) { Feed(OverlayInput{OverlayInput::Key, scancode, 0, 0, 0, 0}); }
void FeedPad(int button) { Feed(OverlayInput{OverlayInput::PadButton, 0, button, 0, 0, 0}); }

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    return key.keysym.scancode == SDL_SCANCODE_F11 ||
           (alt && (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER));
}

// One event while a page is open. Mouse events are all the scripted loop takes from the queue.
void OverlayEvent(const SDL_Event& event, bool mouse_only) {
    int x = 0, y = 0;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            WindowToPicture(event.motion.x, event.motion.y, x, y);
            Feed(OverlayInput{OverlayInput::MouseMove, 0, 0, x, y, 0});
            return;
        case SDL_MOUSEBUTTONDOWN:
            WindowToPicture(event.button.x, event.button.y, x, y);
            Feed(OverlayInput{OverlayInput::MouseClick, 0, event.button.button, x, y, 0});
            return;
        case SDL_MOUSEWHEEL: {
            const int wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (wheel != 0) Feed(OverlayInput{OverlayInput::Wheel, 0, 0, O().pointer_x, O().pointer_y, wheel});
            return;
        }
        default: break;
    }
    if (mouse_only) return;
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat) return;
            if (IsFullscreenKey(event.key)) ToggleFullscreen();
            else FeedKey(event.key.keysym.scancode);
            return;
        case SDL_CONTROLLERBUTTONDOWN: {
            const int button = PadButtonOf(event.cbutton.button);
            if (button >= 0) FeedPad(button);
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
    while (O().depth > 0 && !k.quit_seen && !k.quit_requested) {
        if (!WaitForEvent(event)) break;
        do OverlayEvent(event, false);
        while (O().depth > 0 && SDL_PollEvent(&event));
        ShowFrame(false);
    }
}

// The scripted loop: a frame's time per tick, the scripts' presses fed in code order, each
// tick's picture captured for the pause hook. A script that leaves a page open is said, and
// the pages are closed so the run goes on.
void ScriptedPages(int) {
    KitState& k = Kit();
    OverlayState& o = O();
    const int frame = k.presented_frames + 1;
    for (auto& key : o.script_keys) key = 0;
    for (bool& button : o.script_pad) button = false;
    for (int tick = 1; o.depth > 0 && !k.quit_requested; ++tick) {
        std::uint8_t keys[256] = {};
        sim_hooks::PadInput pad{};
        const bool more = k.sim.overlay_source && k.sim.overlay_source(frame, tick, keys, pad);
        for (int code = 0; code < 256 && o.depth > 0; ++code) {
            if (keys[code] && !o.script_keys[code]) FeedKey(ScancodeFromDirectInput(code));
            o.script_keys[code] = keys[code] ? 1 : 0;
        }
        for (int b = 0; b < kPadButtonCount && o.depth > 0; ++b) {
            if (pad.buttons[b] && !o.script_pad[b]) FeedPad(b);
            o.script_pad[b] = pad.buttons[b];
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) OverlayEvent(event, true);
        ++o.ticks;
        ShowFrame(true);
        if (k.sim.pause_hook) k.sim.pause_hook(tick);
        if (!more && o.depth > 0) {
            std::fprintf(stderr, "blazewick: the scripts leave the %s page open before frame %d; it is closed\n",
                         PageTitle(Top()), frame);
            o.depth = 0;
            o.binding = false;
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

}  // namespace

bool OverlayTakesKey(int scancode) {
    const Settings& s = Kit().desktop.settings;
    // While a run is watched P is the watch's pause, not the menu's.
    const bool pause_key = (scancode == SDL_SCANCODE_P || scancode == SDL_SCANCODE_PAUSE) && !WatchShowing();
    if (scancode == SDL_SCANCODE_F1) OpenPage(PageCard);
    else if (pause_key) OpenPage(PagePause);
    else if (OpensReplayList(scancode)) OpenPage(PageReplays);
    else if (scancode == s.keys[GameKeyQuit] && QuitAsks()) OpenPage(PageQuitAsk);
    else return false;
    return true;
}

bool OverlayTakesPadButton(int button, bool down) {
    OverlayState& o = O();
    if (button == PadBack) {
        if (down) o.back_alone = true;
        else if (o.back_alone) OpenPage(PageCard);
        if (!down) o.back_alone = false;
        return false;  // Back may stand for a key, and with Start it quits
    }
    if (!down) return false;
    const bool back_held = o.back_alone || o.frame_pad[PadBack];
    o.back_alone = false;
    // On the title and the result screen Start stands for its key; Back + Start quits.
    if (button == PadStart && o.shown_scene == ShownPlay && !back_held && !WatchShowing()) {
        OpenPage(PagePause);
        return true;
    }
    return false;
}

void CheckOpeners() {
    KitState& k = Kit();
    OverlayState& o = O();
    if (o.first_start && o.shown_scene == ShownTitle && k.presented_frames >= kFirstCardFrame) {
        o.first_start = false;
        OpenPage(PageCard);
    }
    if (!k.sim.key_source && !k.sim.pad_source) return;
    std::uint8_t held[256];
    HeldKeys(held);  // the frame's scripted keys and pad, read once and kept for the frame
    if (k.sim.key_source) {
        const std::uint8_t* keys = k.scripted_keys;
        auto pressed = [&](int code) { return keys[code] && !o.frame_keys[code]; };
        if (pressed(kCodeF1)) OpenPage(PageCard);
        if ((pressed(kCodeP) || pressed(kCodePause)) && !WatchShowing()) OpenPage(PagePause);
        if (pressed(kCodeR) && OpensReplayList(SDL_SCANCODE_R)) OpenPage(PageReplays);
        if (pressed(kGameKeys[GameKeyQuit].code) && QuitAsks()) OpenPage(PageQuitAsk);
        for (int i = 0; i < 256; ++i) o.frame_keys[i] = keys[i];
    }
    if (k.sim.pad_source) ScriptedPadPresses(k.desktop.scripted_pad);
}

void RunOverlays() {
    KitState& k = Kit();
    if (O().depth == 0) return;
    RunFrozen(k.sim_driven ? ScriptedPages : WaitOnPages, 0);
    if (O().quit) k.quit_requested = true;
}

OverlayCommand CommandOf(const OverlayInput& input) {
    const Settings& s = Kit().desktop.settings;
    const bool card = O().depth > 0 && Top() == PageCard;
    switch (input.kind) {
        case OverlayInput::Key: {
            const int key = input.scancode;
            if (key == s.keys[GameKeyQuit]) return OverlayCommand::Quit;
            if (key == SDL_SCANCODE_F1) return OverlayCommand::Card;
            if (key == SDL_SCANCODE_P || key == SDL_SCANCODE_PAUSE) return OverlayCommand::Close;
            if (card) return OverlayCommand::Back;  // any other key puts the card away
            if (key == SDL_SCANCODE_UP || key == s.keys[GameKeyUp]) return OverlayCommand::Up;
            if (key == SDL_SCANCODE_DOWN || key == s.keys[GameKeyDown]) return OverlayCommand::Down;
            if (key == SDL_SCANCODE_LEFT || key == s.keys[GameKeyLeft]) return OverlayCommand::Left;
            if (key == SDL_SCANCODE_RIGHT || key == s.keys[GameKeyRight]) return OverlayCommand::Right;
            if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == s.keys[GameKeyFire])
                return OverlayCommand::Choose;
            if (key == SDL_SCANCODE_BACKSPACE || key == s.keys[GameKeyWeapon])
                return OverlayCommand::Back;
            return OverlayCommand::None;
        }
        case OverlayInput::PadButton:
            switch (input.button) {
                case PadStart: return OverlayCommand::Close;
                case PadBack: return OverlayCommand::Card;
                default: break;
            }
            if (card) return OverlayCommand::Back;
            switch (input.button) {
                case PadUp: return OverlayCommand::Up;
                case PadDown: return OverlayCommand::Down;
                case PadLeft: return OverlayCommand::Left;
                case PadRight: return OverlayCommand::Right;
                case PadA: return OverlayCommand::Choose;
                case PadB: return OverlayCommand::Back;
                default: return OverlayCommand::None;
            }
        case OverlayInput::MouseClick:
            if (input.button == SDL_BUTTON_RIGHT || card) return OverlayCommand::Back;
            return input.button == SDL_BUTTON_LEFT ? OverlayCommand::Choose : OverlayCommand::None;
        case OverlayInput::Wheel: return input.wheel > 0 ? OverlayCommand::Right : OverlayCommand::Left;
        default: return OverlayCommand::None;
    }
}

}  // namespace sdl_kit
