// The kit as the menus' host: the settings applied and saved when a page changes
// them, the effects tone, whether a pad is plugged in, and the font's measure, so texts are cut
// to their room on the page.
#include <SDL.h>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

void ApplyAndSave() {
    KitState& k = Kit();
    DesktopState& d = k.desktop;
    // The window follows the setting; a toggle that fails puts the setting back.
    if (d.settings.fullscreen != d.fullscreen) {
        d.settings.fullscreen = d.fullscreen;
        ToggleFullscreen();
    }
    ApplySoundSettings();
    SaveSettings(d.settings_file, d.settings);
}

bool AnyPad() {
    const KitState& k = Kit();
    if (k.sim_driven) return true;  // the scripts stand for the pad
    for (SDL_GameController* pad : k.desktop.pads)
        if (pad) return true;
    return false;
}

}  // namespace

void ResetOverlay() {
    KitState& k = Kit();
    k.overlay = OverlayState{};
    menu::ResetMenu(k.overlay.menu, &k.desktop.settings,
                    menu::MenuHost{ApplyAndSave, PlayBlip, AnyPad, TextWidth});
}

}  // namespace sdl_kit
