// What the SDL kit's files share: the one platform record (window, renderer, back buffer, draw
// state, image and sound tables), set up by InitPlatform and cleared by ShutdownPlatform.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/kit_desktop.h"
#include "platform/sdl/sim_hooks.h"

namespace sdl_kit {

constexpr int kMaxImages = 4096;    // image handles 1..kMaxImages
constexpr int kMaxDecodedFiles = 256;  // pictures, effects and tracks kept decoded at once
constexpr int kMaxSounds = 512;     // sound handles 1..kMaxSounds
constexpr int kMaxPlaysPerSound = 8;  // overlapping plays one effect may hold
constexpr int kMixChannels = 64;

struct ImageEntry {
    SDL_Texture* texture;  // nullptr: free
    bool owns_texture;     // false: the texture is the decoded picture's, kept until shutdown
    SDL_Rect source;       // where the picture lies in the texture: all of it, or a grid's cell
    int width;             // source.w
    int height;            // source.h
    // The smallest box holding every pixel whose alpha is above 0 (w 0: none), from the
    // picture's top-left corner: a blended draw leaves the rest of the picture's area as it was,
    // so only this part is drawn. Found at the first draw that needs it when visible_known is
    // false: a scene's cells are many, and most are not drawn in its first frame.
    SDL_Rect visible;
    bool visible_known;
    // The decoded picture that `source` is part of, kept until shutdown by the decoded-file
    // table; nullptr for a cell with a texture of its own and a picture the table had no room for.
    const SDL_Surface* kept_pixels;
};

struct SoundEntry {
    Mix_Chunk* chunk;  // nullptr: free
    int buffers;       // overlapping plays allowed
    int channels[kMaxPlaysPerSound];  // channels of the latest plays, oldest first; -1 none
};

// The 60 Hz beat PresentFrame keeps: deadlines fall at start + frames / 60 s.
struct FrameBeat {
    bool running;        // false: the next wait starts the beat afresh from now
    std::int64_t start;  // monotonic clock, nanoseconds
    std::int64_t frames; // deadlines counted since start
};

struct KitState {
    bool initialised;
    bool windowed = true;
    std::string caption = "Blazewick!";
    bool log_enabled = true;
    SDL_Window* window;
    SDL_Renderer* renderer;
    bool software_renderer;    // pixels drawn by SDL's own blitters, not a GPU's
    SDL_Texture* back_buffer;  // 640 x 480 render target every drawing goes to
    bool audio_open;

    // Drawing state.
    int blend_mode;    // 0 none, 1 alpha
    int blend_alpha;   // 0..255
    int tint[3];       // 0..255 each
    int text_size;
    // ClearDrawTarget's clear, held back until a draw needs it: rows kept_top..kept_bottom - 1
    // are already covered by opaque pictures drawn since, and are left out of it.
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

    ImageEntry images[kMaxImages];
    SoundEntry sounds[kMaxSounds];
    std::string music_path;
    Mix_Music* music;
    int music_volume;  // 0..255

    sim_hooks::SimOptions sim;
    std::vector<std::uint8_t> capture;  // RGBA, capture_width x capture_height
    int capture_width;
    int capture_height;
    bool captured;
    std::vector<int> played;  // sound handles played this frame

    DesktopState desktop;
};

KitState& Kit();

// Sleeps to the beat's next deadline (kit_pacing.cpp); the next wait after a restart counts a
// whole period from then, with no frames to catch up.
void WaitForDeadline();
void RestartFrameBeat();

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

// The kit's generator, seeded at InitPlatform.
void SeedRandom(std::uint64_t seed);

// Parts of start-up and shutdown owned by the other files.
void OpenImages();      // the textures that outlive scenes, made before any scene needs them
// Between frames: the texture of one more picture the worker has decoded, so that a scene's
// loads find them made.
void MakePictureTexturesAhead();
int PictureTexturesMade();  // kept now
void ShutdownImages();
void OpenText();  // the font, so that no scene's first text waits for it
void ShutdownText();
void ShutdownSound();
bool OpenSound();
// The colour and alpha modulation for pictures under the current blend and tint.
void ApplyPictureState(SDL_Texture* texture, int transparent);
// Carries out a held-back clear of the back buffer (kit_window.cpp): every draw and every read
// of the back buffer calls this first.
void FlushPendingClear();

}  // namespace sdl_kit
