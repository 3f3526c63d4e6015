// The simulator's hooks into the SDL kit: set before RunProgram to run the program headless,
// unpaced, with a fixed seed and scripted keys, and to watch each presented frame.
// Only tools/ and tests/ include this; the game never does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/settings/pad_buttons.h"

namespace sim_hooks {

// Fills keys[0..255] (1 held, 0 not) for the given frame (1 for the first pass of the loop).
// Replaces the real keyboard for ReadKeyboard and IsKeyDown.
using KeySource = std::function<void(int frame, std::uint8_t keys[256])>;
// A pad as the simulator holds it: buttons in PadButton order, the left stick in SDL's range
// -32768..32767 (negative: left, up).
struct PadInput {
    bool buttons[sdl_kit::kPadButtonCount];
    int lx, ly;
};
// Fills `pad` (all released when called) for the given frame. Replaces every real pad.
using PadSource = std::function<void(int frame, PadInput& pad)>;
// How many frames' time the window is away (unfocused) before the given frame runs; 0: none.
using FocusSource = std::function<int(int frame)>;
// Called once for each frame's time of a pause (1 for the first), the pause picture captured.
using PauseHook = std::function<void(int tick)>;
// Fills keys[0..255] and `pad` (all up when called) for tick `tick` (1 for the first) of the
// overlay's pages open before `frame`; false once the scripts hold nothing more for that frame.
using OverlaySource = std::function<bool(int frame, int tick, std::uint8_t keys[256], PadInput& pad)>;
// Called at the end of every PresentFrame with that frame's number (1 for the first).
using FrameHook = std::function<void(int frame)>;
// Whether the picture of the given frame is to be captured (asked before it is presented).
using CaptureFilter = std::function<bool(int frame)>;

struct SimOptions {
    bool headless = false;   // offscreen video, software renderer, dummy audio
#ifdef __EMSCRIPTEN__
    // SDL's dummy driver runs on a thread of its own, which the browser build has none of.
    std::string audio_driver = "emscripten";  // the audio driver of a headless run
#else
    std::string audio_driver = "dummy";  // the audio driver of a headless run
#endif
    bool no_wait = false;    // PresentFrame never waits
    std::string sound_file;  // non-empty: a headless run's mix goes here, through SDL's disk driver
    bool fixed_seed = false;
    std::uint64_t seed = 0;  // used when fixed_seed is set
    bool no_render = false;  // drawing checks its arguments but rasterises nothing
    KeySource key_source;    // empty: the real keyboard
    FrameHook frame_hook;    // empty: none
    CaptureFilter capture;   // empty: no frame is captured
    PadSource pad_source;    // empty: the real pads
    FocusSource focus;       // empty: the window keeps its focus
    PauseHook pause_hook;    // empty: none (also called for each tick of the overlay's pages)
    OverlaySource overlay_source;  // empty: a page that opens is closed at once
    // A settings file read at start-up and written by the options; empty: the defaults, unsaved.
    std::string settings_path;
    // The window's size; 0: 640 x 480. Captures then show the window, scaled, not the back buffer.
    int window_width = 0;
    int window_height = 0;
    bool SizedWindow() const { return window_width > 0 && window_height > 0; }
    // The worker that decodes pictures and effects ahead pauses this long before each file.
    int decode_delay_ms = 0;
    // The text's font file; empty: the system's DejaVu Sans.
    std::string font_path;
};

// Replaces all options; takes effect at the next InitPlatform (the key source, hook and capture
// filter at once).
void SetSimOptions(const SimOptions& options);
// Back to a plain interactive kit.
void ClearSimOptions();

// --- from inside the frame hook ---

// The next ProcessMessage returns non-zero, so the program leaves its loop.
void RequestQuit();
// The frame just presented as RGBA (row by row, 4 bytes a pixel, alpha 255), or nullptr when
// it was not captured; 640 x 480 unless the options gave a window size.
const std::uint8_t* CapturedFrame();
int CapturedWidth();
int CapturedHeight();
// The sound handles played during this frame, in the order of the calls.
const std::vector<int>& SoundsPlayedThisFrame();
// The path of the music playing, or nullptr when none is.
const char* MusicPlaying();

// The renderer drawing the frames, by SDL's name for it ("software", "opengl", ...), and the
// OpenGL driver it stands in for when the kit found that one drawing on the processor ("" when
// none was replaced). "" before InitPlatform.
std::string RendererName();
std::string ReplacedGLRenderer();

// The overlay: the page showing ("" when none), its highlighted row, how many ticks (frames'
// time) its pages have been open in all, and the effects volume's tone played so far.
std::string OverlayPageShown();
int OverlayCursor();
// The rows of the page showing, each as its columns joined by " | " (empty columns left out).
std::vector<std::string> OverlayRows();
int OverlayTicks();
int OverlayTonesPlayed();
// The settings as the kit holds them now, in the settings file's text.
std::string SettingsNow();

// The number of frames presented since InitPlatform.
int PresentedFrames();

// Pictures and sounds decoded since InitPlatform, by the worker or the game's own thread; and
// how many the worker has still to do.
int FilesDecoded();
int FilesWaitingToDecode();
int PictureTexturesMade();  // decoded pictures whose kept texture is made

}  // namespace sim_hooks
