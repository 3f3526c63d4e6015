// The headless kit's start-up and loop, keyboard and drawing: the kit operations of
// platform/kit.h for a run that draws nothing and waits for nothing.
#include "platform/headless/headless_kit.h"

#include <cmath>

#include "platform/core/kit_core.h"
#include "platform/files/asset_file.h"
#include "platform/kit.h"

namespace headless_kit {

// The one state shared by all kit calls and the simulator's hooks. Being static it starts zeroed:
// not initialised, no handles in use, no options set.
KitState& Kit() {
    static KitState state;
    return state;
}

namespace {

constexpr int kMinTextSize = 1;    // pixels, as the SDL kit's
constexpr int kMaxTextSize = 256;  // pixels
constexpr int kDefaultTextSize = 16;
constexpr std::size_t kPlayedRoom = 1024;  // sound plays a frame, as the SDL kit keeps room for

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Back to the state before InitPlatform, keeping the simulator's options.
void ClearRuntime() {
    KitState& k = Kit();
    // The options and the list's storage are moved out before the whole state is overwritten, then
    // put back; everything else is lost, including handles, the frame count and a quit request.
    sim_hooks::SimOptions options = std::move(k.sim);
    std::vector<int> played = std::move(k.played);  // keeps its room
    played.clear();
    k = KitState{};
    k.sim = std::move(options);
    k.played = std::move(played);
    k.text_size = kDefaultTextSize;
}

// The snapshot behind both IsKeyDown and ReadKeyboard. The order matters: released keys are
// dropped from the scripted ones first, and latched taps are added last, so the drop cannot remove
// them.
void CurrentKeys(std::uint8_t keys[kit_core::kKeyCount]) {
    KitState& k = Kit();
    for (int i = 0; i < kit_core::kKeyCount; ++i) keys[i] = 0;
    if (k.sim.key_source)
        kit_core::AddScriptedKeys(k.sim.key_source, k.presented_frames + 1, k.key_frame, k.scripted_keys, keys);
    kit_core::DropReleasedKeys(keys, k.released);
    kit_core::AddLatchedTaps(keys, k.latched);
}

// nullptr for a handle out of range or already deleted. No picture exists before InitPlatform or
// after ShutdownPlatform, so the image draws need no check of their own for that.
ImageSlot* LookupImage(int handle) {
    if (handle < 1 || handle > kMaxImages) return nullptr;
    ImageSlot& slot = Kit().images[handle - 1];
    return slot.used ? &slot : nullptr;
}

}  // namespace

}  // namespace headless_kit

using namespace headless_kit;

int ChangeWindowMode(int) { return 0; }
int SetWindowCaption(const char* caption) { return caption ? 0 : -1; }

int SetLogFileEnabled(int enabled) {
    SetAssetLogEnabled(enabled != 0);
    return 0;
}

int SetArchiveExtension(const char* extension) {
    if (extension) SetAssetArchiveExtension(extension);
    return extension ? 0 : -1;
}

// A second call without a shutdown between fails and changes nothing. Options set beforehand
// survive the clearing, so a fixed seed is still there to start the generator; a quit requested
// beforehand does not.
int InitPlatform() {
    if (Kit().initialised) return -1;
    ClearRuntime();
    // Room for far more effects than a frame plays, so that play never allocates.
    Kit().played.reserve(kPlayedRoom);
    kit_core::SeedRandom(Kit().sim.fixed_seed ? Kit().sim.seed : kit_core::ClockSeed());
    Kit().initialised = true;
    return 0;
}

int SetDrawTarget(int target) { return Kit().initialised && target == kBackBuffer ? 0 : -1; }

// -1 tells the caller's loop to stop, whether a quit was requested or the kit is not running.
int ProcessMessage() {
    const KitState& k = Kit();
    if (!k.initialised) return -1;
    return k.quit_requested ? -1 : 0;
}

// Leaves latched taps in place, so asking about one key does not use them up; ReadKeyboard does.
int IsKeyDown(int key_code) {
    if (!Kit().initialised || key_code < 0 || key_code >= kit_core::kKeyCount) return 0;
    std::uint8_t keys[kit_core::kKeyCount];
    CurrentKeys(keys);
    return keys[key_code];
}

int ReadKeyboard(std::uint8_t keys[256]) {
    if (!Kit().initialised || !keys) return -1;
    CurrentKeys(keys);
    kit_core::ForgetLatchedTaps(Kit().latched);
    return 0;
}

int ClearDrawTarget() { return Kit().initialised ? 0 : -1; }

// Ends the frame. The count goes up before the hook runs and the played sounds are cleared after
// it, so the hook sees this frame's number and its sounds.
int PresentFrame() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    const int frame = k.presented_frames + 1;
    k.presented_frames = frame;
    if (k.sim.frame_hook) k.sim.frame_hook(frame);
    k.played.clear();
    return 0;
}

int ShutdownPlatform() {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    ClearRuntime();
    return 0;
}

int DrawImage(int, int, int handle, int) { return LookupImage(handle) ? 0 : -1; }

// An infinite or NaN scale or angle is refused; zero and negative values pass.
int DrawImageRotated(int, int, double scale, double angle, int handle, int, int) {
    return LookupImage(handle) && std::isfinite(scale) && std::isfinite(angle) ? 0 : -1;
}

int DrawImageRegion(int, int, int, int, int, int, int handle, int, int) { return LookupImage(handle) ? 0 : -1; }

int DrawRectangle(int, int, int, int, Color, int) { return Kit().initialised ? 0 : -1; }

int DrawText(int, int, const char* text, Color, Color) { return Kit().initialised && text ? 0 : -1; }

// A size outside 1 to 256 leaves the current one. InitPlatform puts the size back to 16, so one
// set earlier does not last.
int SetTextSize(int size) {
    if (size < kMinTextSize || size > kMaxTextSize) return -1;
    Kit().text_size = size;
    return 0;
}

int SetBlendMode(BlendMode mode, int) {
    if (mode != BlendNone && mode != BlendAlpha) return -1;
    Kit().blend_mode = mode;
    return 0;
}

int SetDrawTint(int, int, int) { return 0; }

// Packs the colour as 0xRRGGBB. Clamping keeps a channel from spilling into its neighbour: 300,
// -5, 16 becomes 255, 0, 16, or 0xFF0010.
Color MakeColor(int red, int green, int blue) {
    return (static_cast<Color>(Clamp255(red)) << 16) | (static_cast<Color>(Clamp255(green)) << 8) |
           static_cast<Color>(Clamp255(blue));
}

int SetWatching(int) { return 0; }
int SetWatchOverlay(const char*, const char*) { return 0; }
int SetWatchTimeline(const WatchTimelineView*) { return 0; }

int SetUnseenFrames(int unseen) {
    Kit().unseen = unseen != 0;
    return 0;
}

// Only the range is checked, both ends included; the scene is not kept.
int SetShownScene(int scene) { return scene < ShownTitle || scene > ShownResult ? -1 : 0; }

// No list of kept runs without a window: nothing is ever chosen.
int TakeChosenReplay(char*, int) { return 0; }
int ReturnToReplayList() { return -1; }
int TakeChosenRunSeed(std::uint64_t*) { return 0; }  // no menus: the simulator's --run-seed does it
