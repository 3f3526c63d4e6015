// Gamepads through SDL's game controller interface: the pads plugged in, the map from their
// buttons and left stick to the game's keys, and the Back + Start quit.
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kAxisFull = 32767;
constexpr int kDeadZonePercent = 30;  // of the stick's travel, from the middle
constexpr int kDeadZone = kAxisFull * kDeadZonePercent / 100;
constexpr int kQuitHoldFrames = 60;  // one second at 60 frames a second

struct ButtonPair {
    SDL_GameControllerButton sdl;
    PadButton pad;
};

// By position, as SDL names them: a is south (A, Cross), b east, x west, y north.
constexpr ButtonPair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadA},          {SDL_CONTROLLER_BUTTON_B, PadB},
    {SDL_CONTROLLER_BUTTON_X, PadX},          {SDL_CONTROLLER_BUTTON_Y, PadY},
    {SDL_CONTROLLER_BUTTON_BACK, PadBack},    {SDL_CONTROLLER_BUTTON_START, PadStart},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadLb}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadRb},
};

sim_hooks::PadInput ReadPad(SDL_GameController* pad) {
    sim_hooks::PadInput in{};
    for (const ButtonPair& pair : kButtons)
        in.buttons[pair.pad] = SDL_GameControllerGetButton(pad, pair.sdl) != 0;
    in.lx = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    in.ly = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    return in;
}

// The scripted pad of the current frame, asked once per frame.
const sim_hooks::PadInput& ScriptedPad() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    const int frame = k.presented_frames + 1;
    if (d.pad_frame != frame) {
        d.scripted_pad = sim_hooks::PadInput{};
        k.sim.pad_source(frame, d.scripted_pad);
        d.pad_frame = frame;
    }
    return d.scripted_pad;
}

bool QuitPairHeld(const sim_hooks::PadInput& pad) {
    return pad.buttons[PadBack] && pad.buttons[PadStart];
}

}  // namespace

int StickDirection(int axis_value) {
    if (axis_value < -kDeadZone) return -1;
    if (axis_value > kDeadZone) return 1;
    return 0;
}

void MergePad(const sim_hooks::PadInput& pad, const Settings& settings, std::uint8_t keys[256]) {
    for (int b = 0; b < kPadButtonCount; ++b) {
        const int action = settings.pad[b];
        if (pad.buttons[b] && action >= 0 && action < kGameKeyCount) keys[kGameKeys[action].code] = 1;
    }
    const int dx = StickDirection(pad.lx);
    const int dy = StickDirection(pad.ly);
    if (dx < 0) keys[kGameKeys[GameKeyLeft].code] = 1;
    if (dx > 0) keys[kGameKeys[GameKeyRight].code] = 1;
    if (dy < 0) keys[kGameKeys[GameKeyUp].code] = 1;
    if (dy > 0) keys[kGameKeys[GameKeyDown].code] = 1;
}

void MergeAllPads(std::uint8_t keys[256]) {
    KitState& k = Kit();
    const Settings& settings = k.desktop.settings;
    if (k.sim.pad_source) {
        MergePad(ScriptedPad(), settings, keys);
        return;
    }
    for (SDL_GameController* pad : k.desktop.pads)
        if (pad) MergePad(ReadPad(pad), settings, keys);
}

void OpenPad(int device_index) {
    DesktopState& d = Kit().desktop;
    if (Kit().sim.pad_source || !SDL_IsGameController(device_index)) return;
    // Pads present at start-up are announced again as added: open each once.
    if (SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_index))) return;
    for (SDL_GameController*& slot : d.pads) {
        if (slot) continue;
        slot = SDL_GameControllerOpen(device_index);
        return;
    }
}

void ClosePad(SDL_JoystickID instance) {
    // What it held is no longer merged: a pad pulled out lets go of everything.
    for (SDL_GameController*& slot : Kit().desktop.pads) {
        if (!slot || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) != instance) continue;
        SDL_GameControllerClose(slot);
        slot = nullptr;
    }
}

void ClosePads() {
    for (SDL_GameController*& slot : Kit().desktop.pads) {
        if (slot) SDL_GameControllerClose(slot);
        slot = nullptr;
    }
}

int PadButtonOf(int sdl_button) {
    for (const ButtonPair& pair : kButtons)
        if (pair.sdl == sdl_button) return pair.pad;
    return -1;
}

bool PadQuitHeld() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    bool held = false;
    if (k.sim.pad_source) {
        held = QuitPairHeld(ScriptedPad());
    } else {
        for (SDL_GameController* pad : d.pads)
            if (pad && QuitPairHeld(ReadPad(pad))) held = true;
    }
    d.quit_combo_frames = held ? d.quit_combo_frames + 1 : 0;
    return d.quit_combo_frames >= kQuitHoldFrames;
}

}  // namespace sdl_kit
