// The simulator's hooks on the headless kit: its options, the frame's sounds and music, the
// frame count. What needs a window (captured pictures, the overlay, the renderer) answers empty.
#include "platform/headless/headless_kit.h"
#include "platform/settings/settings_file.h"

namespace sim_hooks {

void SetSimOptions(const SimOptions& options) { headless_kit::Kit().sim = options; }
void ClearSimOptions() { headless_kit::Kit().sim = SimOptions{}; }
void RequestQuit() { headless_kit::Kit().quit_requested = true; }

const std::uint8_t* CapturedFrame() { return nullptr; }
int CapturedWidth() { return 0; }
int CapturedHeight() { return 0; }

const std::vector<int>& SoundsPlayedThisFrame() { return headless_kit::Kit().played; }

const char* MusicPlaying() {
    const headless_kit::KitState& k = headless_kit::Kit();
    return k.music_path.empty() ? nullptr : k.music_path.c_str();
}

std::string RendererName() { return "none"; }
std::string ReplacedGLRenderer() { return ""; }
std::string OverlayPageShown() { return ""; }
int OverlayCursor() { return -1; }
std::vector<std::string> OverlayRows() { return {}; }
int OverlayTicks() { return 0; }
int OverlayTonesPlayed() { return 0; }
std::string SettingsNow() { return sdl_kit::SettingsText(sdl_kit::DefaultSettings()); }

int PresentedFrames() { return headless_kit::Kit().presented_frames; }

int FilesDecoded() { return 0; }
int FilesWaitingToDecode() { return 0; }
int PictureTexturesMade() { return 0; }

}  // namespace sim_hooks
