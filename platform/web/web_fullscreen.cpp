// Full screen in the browser, by the document's full-screen state (see web_fullscreen.h).
#include "platform/web/web_fullscreen.h"

#include <emscripten.h>

#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// The whole page goes full screen, as its button does: the canvas fills it, and SDL follows its
// size.
EM_JS(void, AskDocumentFullscreen, (int full), {
    var page = document.documentElement;
    var asked = null;
    if (full && !document.fullscreenElement && page.requestFullscreen) asked = page.requestFullscreen();
    else if (!full && document.fullscreenElement) asked = document.exitFullscreen();
    if (asked && asked.catch) asked.catch(function(error) {
        console.error('blazewick: the browser kept the page ' + (full ? 'out of' : 'in') + ' full screen: ' +
                      (error && error.message || error));
    });
});

EM_JS(int, DocumentIsFullscreen, (), { return document.fullscreenElement ? 1 : 0; });

}  // namespace

void AskPageFullscreen(bool full) { AskDocumentFullscreen(full ? 1 : 0); }

void FollowPageFullscreen() {
    DesktopState& d = Kit().desktop;
    const bool full = DocumentIsFullscreen() != 0;
    if (full == d.fullscreen && full == d.settings.fullscreen) return;
    d.fullscreen = full;
    SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
    d.settings.fullscreen = full;
    SaveSettings(d.settings_file, d.settings);
}

}  // namespace sdl_kit
