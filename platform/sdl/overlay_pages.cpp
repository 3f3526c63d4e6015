// The kit as the menus' host: the settings applied and saved when a page changes
// them, the effects tone, whether a pad is plugged in, and the font's measure, so texts are cut
// to their room on the page.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/board/board_link.h"
#include "platform/sdl/kit_board_view.h"
#include "platform/sdl/sdl_kit_internal.h"
#if defined(BLAZEWICK_BOARD_NAMES)
#include "board/names.h"
#endif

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
    FollowBoardSettings();
}

bool AnyPad() {
    const KitState& k = Kit();
    if (k.sim_driven) return true;  // the scripts stand for the pad
    for (SDL_GameController* pad : k.desktop.pads)
        if (pad) return true;
    return false;
}

#if defined(BLAZEWICK_BOARD_NAMES)
// The board's own rule for names, so a name the page keeps is one the board takes.
bool BoardTakesName(const char* name, char* reason, int size) {
    std::string why;
    const bool ok = CheckName(name, why);
    std::snprintf(reason, static_cast<std::size_t>(size), "%s", why.c_str());
    return ok;
}
#else
constexpr bool (*BoardTakesName)(const char*, char*, int) = nullptr;
#endif

// The link's own rule for addresses: the page keeps none the link would refuse.
bool LinkTakesAddress(const char* address, char* reason, int size) {
    const std::string why = BoardAddressRefusal(address);
    std::snprintf(reason, static_cast<std::size_t>(size), "%s", why.c_str());
    return why.empty();
}

}  // namespace

void ResetOverlay() {
    KitState& k = Kit();
    k.overlay = OverlayState{};
    menu::ResetMenu(k.overlay.menu, &k.desktop.settings,
                    menu::MenuHost{ApplyAndSave, PlayBlip, AnyPad, TextWidth, BoardTakesName,
                                    LinkTakesAddress, AskBoard, BoardStateText});
}

}  // namespace sdl_kit
