// The decoded-file table's record: pictures, effects and music files by name, kept from their
// first use to shutdown, and the worker thread that makes them ahead. Part of the platform
// record, and the one part of it the worker touches.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sdl_kit {

constexpr int kMaxDecodedFiles = 256;  // pictures, effects and tracks kept decoded at once

enum class FileKind {
    Picture,  // decoded to an ARGB8888 surface
    Sound,    // decoded to samples in the mixer's format
    Track,    // a music file's bytes, for the mixer to stream from
};

enum class Decoding { Unused, Queued, Busy, Ready, Failed };

struct DecodedFile {
    Decoding state;
    FileKind kind;
    std::string name;      // as the game asks for it, with "\" read as "/"
    SDL_Surface* surface;  // a ready picture, ARGB8888
    Mix_Chunk* samples;    // a ready sound, in the mixer's format
    std::vector<std::uint8_t> bytes;  // a ready track's file
    std::string source;    // where a ready track was read from, for reports
    bool streams;          // a ready track too long to keep: the mixer streams it from its file
};

// Shared by the game's thread and the worker: every field under `lock`, except that a file
// marked Busy belongs to the thread decoding it until it is marked Ready or Failed.
struct DecodedFiles {
    std::mutex lock;
    std::condition_variable changed;
    DecodedFile files[kMaxDecodedFiles];
    SDL_Thread* worker;  // an SDL thread, so SDL frees what it keeps per thread when it ends
    bool started;   // the worker has been started since start-up
    bool stopping;
    bool sounds;    // the mixer is open, so sounds and tracks are wanted
    int delay_ms;   // the worker's pause before each file (tests)
    int decodes;    // files decoded since start-up, by either thread
};

}  // namespace sdl_kit
