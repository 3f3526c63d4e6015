// The simulator's options and what its frame hook can read; kept in the platform record.
#include "platform/sdl/sim_hooks.h"

#include "platform/sdl/sdl_kit_internal.h"

namespace sim_hooks {

// Copies the whole struct over the kit's record, so a field left at its default undoes what an
// earlier call set. sim_driven is set whatever the options hold, so even an all-default SimOptions
// counts as simulator-driven until ClearSimOptions.
void SetSimOptions(const SimOptions& options) {
    sdl_kit::Kit().sim = options;
    sdl_kit::Kit().sim_driven = true;
}

void ClearSimOptions() {
    sdl_kit::Kit().sim = SimOptions{};
    sdl_kit::Kit().sim_driven = false;
}

void RequestQuit() { sdl_kit::Kit().quit_requested = true; }

// Hands out the kit's own buffer, so the caller must not free it. The captured flag decides, not
// the buffer's contents; width and height are returned without that check, so test this pointer
// first.
const std::uint8_t* CapturedFrame() {
    const sdl_kit::KitState& k = sdl_kit::Kit();
    return k.captured ? k.capture.data() : nullptr;
}

int CapturedWidth() { return sdl_kit::Kit().capture_width; }
int CapturedHeight() { return sdl_kit::Kit().capture_height; }

const std::vector<int>& SoundsPlayedThisFrame() { return sdl_kit::Kit().played; }

const char* MusicPlaying() {
    const sdl_kit::KitState& k = sdl_kit::Kit();
    return k.music_path.empty() ? nullptr : k.music_path.c_str();
}

std::string RendererName() {
    const sdl_kit::KitState& k = sdl_kit::Kit();
    SDL_RendererInfo info{};
    // The renderer is tested before SDL is asked, and the name last, since building a std::string
    // from a null pointer is undefined.
    if (!k.renderer || SDL_GetRendererInfo(k.renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

std::string ReplacedGLRenderer() { return sdl_kit::Kit().replaced_gl_renderer; }

std::string OverlayPageShown() {
    const menu::Menu& m = sdl_kit::Kit().overlay.menu;
    return m.depth > 0 ? menu::PageTitle(m, menu::TopPage(m)) : "";
}
int OverlayCursor() {
    const menu::Menu& m = sdl_kit::Kit().overlay.menu;
    // The cursor array has one entry per open page: with two pages open, the top one's row is
    // cursor[1]. Row 0 is a real row, so no page gives -1.
    return m.depth > 0 ? m.cursor[m.depth - 1] : -1;
}
std::vector<std::string> OverlayRows() { return menu::TopPageLines(sdl_kit::Kit().overlay.menu); }
int OverlayTicks() { return sdl_kit::Kit().overlay.ticks; }
int OverlayTonesPlayed() { return sdl_kit::Kit().overlay.blips_played; }
std::string SettingsNow() { return sdl_kit::SettingsText(sdl_kit::Kit().desktop.settings); }

int PresentedFrames() { return sdl_kit::Kit().presented_frames; }

int FilesDecoded() { return sdl_kit::FilesDecoded(); }
int FilesWaitingToDecode() { return sdl_kit::FilesWaitingToDecode(); }
int PictureTexturesMade() { return sdl_kit::PictureTexturesMade(); }

}  // namespace sim_hooks
