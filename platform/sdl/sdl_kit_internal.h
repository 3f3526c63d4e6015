// What the SDL kit's files share: the one platform record, set up by InitPlatform and cleared
// by ShutdownPlatform. All of the kit's state lives in it, none in file statics: a file whose
// part is a record of its own defines it in its header (kit_desktop.h, kit_images.h,
// kit_text.h, kit_decoded_files.h) and the record holds it here. The decoded-file table is the
// one part the worker thread shares; everything else is the game's thread's.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/kit_decoded_files.h"
#include "platform/sdl/kit_desktop.h"
#include "platform/sdl/kit_images.h"
#include "platform/sdl/kit_text.h"
#include "platform/sdl/kit_watch_timeline.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/sim_hooks.h"

namespace sdl_kit {

constexpr int kMaxSounds = 512;     // sound handles 1..kMaxSounds
constexpr int kMaxPlaysPerSound = 8;  // overlapping plays one effect may hold
constexpr int kMixChannels = 64;
constexpr int kShownRowsAtOnce = 16;  // back buffer rows read back at once to be enlarged: 40 KB

struct SoundEntry {
    Mix_Chunk* chunk;  // nullptr: free
    int buffers;       // overlapping plays allowed
    int channels[kMaxPlaysPerSound];  // channels of the latest plays, oldest first; -1 none
    // Each play placed off the middle plays a copy of its own, the samples scaled for its
    // place; made with the handle, so no play allocates. nullptr: the mix is not stereo.
    Mix_Chunk* placed[kMaxPlaysPerSound];
    int copy_of[kMaxPlaysPerSound];  // for channels[i]: the copy it plays, or -1 for `chunk`
};

// The 60 Hz beat PresentFrame keeps: deadlines fall at start + frames / 60 s.
struct FrameBeat {
    bool running;        // false: the next wait starts the beat afresh from now
    std::int64_t start;  // monotonic clock, nanoseconds
    std::int64_t frames; // deadlines counted since start
};

// What the watching overlay shows (kit_watch_overlay.cpp); empty strings show nothing.
constexpr int kWatchLabelBytes = 32;
constexpr int kWatchMessageBytes = 96;
struct WatchOverlay {
    char label[kWatchLabelBytes];
    char message[kWatchMessageBytes];
    WatchTimeline timeline;
};

struct KitState {
    bool initialised;
    bool windowed = true;
    std::string caption = "Blazewick!";
    bool log_enabled = true;
    // SDL's own log output, saved the first time the log setting is applied so that it can come
    // back after being silenced; kept across restarts.
    SDL_LogOutputFunction sdl_log_output;
    void* sdl_log_userdata;
    bool sdl_log_saved;
    SDL_Window* window;
    SDL_Renderer* renderer;
    bool software_renderer;    // pixels drawn by SDL's own blitters, not a GPU's
    // The OpenGL driver the software renderer stands in for, when that one drew on the
    // processor too; "" when none was replaced.
    std::string replaced_gl_renderer;
    SDL_Texture* back_buffer;  // 640 x 480 render target every drawing goes to
    bool audio_open;

    // Drawing state.
    int blend_mode;    // a BlendMode
    int blend_alpha;   // 0..255
    int tint[3];       // 0..255 each
    int text_size;
    // ClearDrawTarget's clear, held back until a draw needs it (kit_back_buffer.cpp): rows
    // kept_top..kept_bottom - 1 are already covered by opaque pictures drawn since, and are left
    // out of it.
    bool clear_pending;
    int clear_kept_top;
    int clear_kept_bottom;

    FrameBeat beat;
    int presented_frames;
    bool quit_seen;
    bool quit_requested;

    // Keyboard from the key source, refreshed once per frame.
    int key_frame;
    std::uint8_t scripted_keys[256];

    // Pictures asked for since start-up that loaded, and that could not be had.
    int pictures_loaded;
    int pictures_failed;
    ImageState images;
    TextState text;
    SoundEntry sounds[kMaxSounds];
    std::string music_path;
    Mix_Music* music;
    int music_volume;  // 0..255

    sim_hooks::SimOptions sim;
    bool unseen;  // SetUnseenFrames: nothing drawn, no effect played
    // This frame's picture is replaced by the next one's before the display shows it (the
    // browser runs several game frames in one animation frame): nothing drawn, effects played.
    bool overdrawn;
    bool sim_driven;  // the simulator's options are set: nothing may wait for a player
    std::vector<std::uint8_t> capture;  // RGBA, capture_width x capture_height
    int capture_width;
    int capture_height;
    bool captured;
    std::vector<int> played;  // sound handles played this frame
    // Back buffer rows on their way to the window at a whole multiple (kit_scale.cpp).
    std::uint32_t shown_rows[kShownRowsAtOnce * kScreenWidth];

    DesktopState desktop;
    OverlayState overlay;
    Mix_Chunk* blip;  // the overlay's own tone (overlay_blip.cpp); nullptr until first played
    WatchOverlay watch_overlay;
    DecodedFiles decoded;        // shared with the worker thread, under its lock
};

KitState& Kit();

// Sleeps to the beat's next deadline (kit_pacing.cpp); the next wait after a restart counts a
// whole period from then, with no frames to catch up.
void WaitForDeadline();
void RestartFrameBeat();
// Sleeps until an event comes and takes it (the pause's wait, kit_pacing.cpp); false when
// waiting failed.
bool WaitForEvent(SDL_Event& event);

// The one way the kit opens an asset: through OpenAssetFile, wrapped as SDL_RWops.
// nullptr when the file is missing.
SDL_RWops* OpenAssetRW(const char* path);

// DirectInput scan code (0..255) of an SDL scancode, or 0 when it has none; and back
// (SDL_SCANCODE_UNKNOWN when the code names no key).
int DirectInputFromScancode(int scancode);
int ScancodeFromDirectInput(int code);

// Decoded pictures and sounds and read music files, kept by name from first use to shutdown
// (kit_decoded_files.cpp). The first ask starts a worker thread that decodes every picture and
// effect of the game's asset folders ahead, and then reads its music files; an ask for a file
// the worker holds waits for that file alone. The first two return what the table keeps
// (owned false: the caller must not free it) or, when the table is full, a decoding of the
// caller's own (owned true); nullptr when the file cannot be had, reported as the loaders
// report.
SDL_Surface* DecodedPicture(const char* path, bool& owned);  // ARGB8888
Mix_Chunk* DecodedSound(const char* path, bool& owned);      // the mixer's format
// A music track to stream, from its file read whole and kept (made ahead like the effects),
// or from the file itself when it is too long to keep or the table is full; nullptr when it
// cannot be had, reported. `source` names where it was found, for reports.
SDL_RWops* OpenKeptTrack(const char* path, std::string& source);
// The pictures decoded so far, in table order, never waiting for the worker: up to
// kMaxDecodedFiles of them into `pictures`, and how many. `all` is set when no picture is still
// to be decoded ahead.
int ReadyPictures(const SDL_Surface* pictures[kMaxDecodedFiles], bool& all);
// The worker stops before the next file and is joined; shutdown's first step.
void StopDecodingAhead();
// Frees every decoded file; after the sound handles, which share their samples, are gone.
void ForgetDecodedFiles();
int FilesDecoded();          // since start-up, by either thread
int FilesWaitingToDecode();  // queued for the worker, or in hand

// The kits' shared generator (platform/core), seeded at InitPlatform.
void SeedRandom(std::uint64_t seed);

// Parts of start-up and shutdown owned by the other files.
void OpenImages();      // the textures that outlive scenes, made before any scene needs them
// Between frames: the texture of one more picture the worker has decoded, so that a scene's
// loads find them made.
void MakePictureTexturesAhead();
int PictureTexturesMade();  // kept now
void ShutdownImages();
void OpenText();  // the font, so that no scene's first text waits for it
void SetGameIcon();  // the window's icon, as soon as the window is open (kit_icon.cpp)
void ShutdownText();
// Text in the font at `size` pixels onto the current render target (the window, for overlays),
// and how wide it is; nothing without the font.
void DrawTextInWindow(int x, int y, int size, const char* text, Color color);
int TextWidth(int size, const char* text);
void ShutdownSound();
bool OpenSound();

// --- kit_back_buffer.cpp ---
// Every draw onto the back buffer calls one of these first. An opaque draw of a whole picture
// says where it lands, so that a held-back clear can leave out the rows it covers.
void BeforeDraw();
void BeforeOpaqueDraw(int x, int y, int width, int height);
// The frame into the window: the back buffer shown scaled on black bars (and captured for the
// simulator when asked), then presented; the back buffer is the render target again after.
// Nothing is shown without rendering.
void ShowFrame(bool capture);
// The watching overlay, drawn into the window over the picture just shown.
void DrawWatchOverlay();

// One line where the platform's reports go (standard error): "blazewick: " and the text.
void Say(const std::string& text);
// The display (kit_display.cpp). Whether a video driver is one of SDL's that show nothing.
bool ShowsNothing(const char* video_driver);
// One line each: SDL settled on a driver that shows nothing; SDL's video did not start.
void SayNoDisplay(const char* video_driver);
void SayVideoDidNotStart();
// One line: what failed, and SDL's error.
void SayWithSDLError(const char* what);
// Whether the player named the renderer (SDL_RENDER_DRIVER).
bool PlayerChoseRenderer();
// The OpenGL renderer's driver name when it is one of Mesa's that draw on the processor; ""
// for a GPU's, or a renderer that is not OpenGL.
std::string ProcessorRasteriser(SDL_Renderer* renderer);
// After the first frame: when not one picture could be loaded, the report lines in a box drawn
// in the window, for a player who started the game from a menu, until a key or a click (or a
// quit, which then ends the game). Never for the simulator or tests (kit_no_pictures_box.cpp).
void ShowWhenNoPictures();
// `text` in lines no wider than `width` as `measure` gives it, broken at spaces, and a word
// wider than a line where it meets the edge; one empty line for no text.
std::vector<std::string> WrapToWidth(const std::string& text, int width,
                                     const std::function<int(const std::string&)>& measure);


}  // namespace sdl_kit
