// Decoded pictures and sounds by name, kept from their first use to shutdown, and the worker
// thread that decodes the game's pictures and effects ahead while the title plays, so a scene
// that loads them finds them ready instead of stalling its first frame.
#include <SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/asset_file.h"
#include "platform/sdl/kit_asset_rw.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

constexpr int kMaxDecodedFiles = 256;
// Effects are short; a longer sound is a music track, which streams and is never decoded whole.
constexpr std::int64_t kMaxAheadSoundBytes = 128 * 1024;  // bytes on disk, about 8 s of MP3
// The folders decoded ahead, in order: the title's pictures are wanted first.
struct AheadFolder {
    const char* name;
    bool pictures;  // false: sounds
};
constexpr AheadFolder kAheadFolders[] = {
    {"Graphics", true},
    {"Sound", false},
};

enum class Decoding { Unused, Queued, Busy, Ready, Failed };

struct DecodedFile {
    Decoding state;
    bool picture;          // false: a sound
    std::string name;      // as the game asks for it, with "\" read as "/"
    SDL_Surface* surface;  // a ready picture, ARGB8888
    Mix_Chunk* samples;    // a ready sound, in the mixer's format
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
    bool sounds;    // the mixer is open, so sounds can be decoded
    int delay_ms;   // the worker's pause before each file (tests)
    int decodes;    // files decoded since start-up, by either thread
};

DecodedFiles& Files() {
    static DecodedFiles files;
    return files;
}

std::string NameOf(const char* path) {
    std::string name = path;
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

DecodedFile* Find(DecodedFiles& d, const std::string& name) {
    for (DecodedFile& f : d.files)
        if (f.state != Decoding::Unused && f.name == name) return &f;
    return nullptr;
}

DecodedFile* FreeEntry(DecodedFiles& d) {
    for (DecodedFile& f : d.files)
        if (f.state == Decoding::Unused) return &f;
    return nullptr;
}

SDL_Surface* DecodePicture(const char* path) {
    SDL_RWops* rw = OpenAssetRW(path);
    if (!rw) return nullptr;
    const std::string source = AssetRWSource(rw);
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        ReportUndecodableAsset(path, source.c_str(), "picture", IMG_GetError());
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

Mix_Chunk* DecodeSound(const char* path) {
    SDL_RWops* rw = OpenAssetRW(path);
    if (!rw) return nullptr;
    const std::string source = AssetRWSource(rw);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) ReportUndecodableAsset(path, source.c_str(), "sound", Mix_GetError());
    return chunk;
}

// Decodes `f` (marked Busy by the caller) outside the lock, then publishes it.
void Decode(DecodedFiles& d, DecodedFile& f, std::unique_lock<std::mutex>& held) {
    const std::string name = f.name;
    const bool picture = f.picture;
    held.unlock();
    SDL_Surface* surface = picture ? DecodePicture(name.c_str()) : nullptr;
    Mix_Chunk* samples = picture ? nullptr : DecodeSound(name.c_str());
    held.lock();
    f.surface = surface;
    f.samples = samples;
    f.state = surface || samples ? Decoding::Ready : Decoding::Failed;
    ++d.decodes;
    d.changed.notify_all();
}

void Queue(DecodedFiles& d, const std::string& name, bool picture) {
    if (Find(d, name)) return;
    DecodedFile* f = FreeEntry(d);
    if (f) *f = DecodedFile{Decoding::Queued, picture, name, nullptr, nullptr};
}

bool Wanted(const std::string& name, bool pictures, std::int64_t bytes) {
    const std::string ext = std::filesystem::path(name).extension().string();
    auto is = [&ext](const char* e) { return SDL_strcasecmp(ext.c_str(), e) == 0; };
    if (pictures) return is(".png");
    return (is(".mp3") || is(".wav") || is(".ogg")) && bytes <= kMaxAheadSoundBytes;
}

struct Listing {
    const AheadFolder* folder;
    std::vector<std::pair<std::string, bool>>* names;
};

void ListMember(void* context, const AssetArchiveItem& item) {
    auto* listing = static_cast<Listing*>(context);
    const std::string name = std::string(listing->folder->name) + "/" + item.path;
    if (!item.is_directory && Wanted(name, listing->folder->pictures, item.size))
        listing->names->emplace_back(name, listing->folder->pictures);
}

// The names to decode ahead: each folder's archive members, or its loose files.
std::vector<std::pair<std::string, bool>> ListAhead() {
    std::vector<std::pair<std::string, bool>> names;
    const std::string base = AssetFolder();
    const std::filesystem::path root = base.empty() ? std::filesystem::path(".") : std::filesystem::path(base);
    const std::string extension = AssetArchiveExtension();
    for (const AheadFolder& folder : kAheadFolders) {
        Listing listing{&folder, &names};
        const std::string archive = (root / (std::string(folder.name) + "." + extension)).string();
        if (ListAssetArchive(archive.c_str(), ListMember, &listing)) continue;
        std::error_code ec;
        const std::filesystem::path dir = root / folder.name;
        for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name =
                std::string(folder.name) + "/" + it->path().lexically_relative(dir).generic_string();
            const auto bytes = static_cast<std::int64_t>(it->file_size(ec));
            if (!ec && Wanted(name, folder.pictures, bytes)) names.emplace_back(name, folder.pictures);
        }
    }
    return names;
}

int WorkAhead(void*) {
    DecodedFiles& d = Files();
    HoldAssetReportsOnThisThread(true);
    std::unique_lock<std::mutex> held(d.lock);
    for (int i = 0; i < kMaxDecodedFiles && !d.stopping; ++i) {
        if (d.delay_ms > 0) {
            d.changed.wait_for(held, std::chrono::milliseconds(d.delay_ms), [&d] { return d.stopping; });
            if (d.stopping) break;
        }
        DecodedFile& f = d.files[i];
        if (f.state != Decoding::Queued) continue;
        f.state = Decoding::Busy;
        Decode(d, f, held);
    }
    return 0;
}

// The entry for `name` once no thread is decoding it, claimed for this thread when it is only
// queued or not known yet; nullptr when the table is full.
DecodedFile* Claim(DecodedFiles& d, const std::string& name, bool picture,
                   std::unique_lock<std::mutex>& held) {
    for (;;) {
        DecodedFile* f = Find(d, name);
        if (!f) {
            f = FreeEntry(d);
            if (!f) return nullptr;
            *f = DecodedFile{Decoding::Queued, picture, name, nullptr, nullptr};
        }
        if (f->picture != picture) return nullptr;
        if (f->state == Decoding::Busy) {
            d.changed.wait(held);  // the worker has this very file in hand: wait for it alone
            continue;
        }
        // A failure on the worker is tried again here, where it is reported.
        if (f->state != Decoding::Ready) {
            f->state = Decoding::Busy;
            Decode(d, *f, held);
        }
        return f;
    }
}

// Lists what to decode ahead and starts the worker on it, once from start-up.
void StartDecodingAhead() {
    DecodedFiles& d = Files();
    if (d.started) return;  // only the game's thread starts the worker
    // Listed here, so the queue is known, in order, before the game asks for anything.
    const auto names = ListAhead();
    std::lock_guard<std::mutex> hold(d.lock);
    d.started = true;
    d.stopping = false;
    d.sounds = Kit().audio_open;
    d.delay_ms = Kit().sim.decode_delay_ms;
    for (const auto& [name, picture] : names)
        if (picture || d.sounds) Queue(d, name, picture);
    d.worker = SDL_CreateThread(WorkAhead, "decode ahead", nullptr);
    // Without the worker every file is decoded when the game asks for it, as it always was.
    if (!d.worker)
        std::fprintf(stderr, "blazewick: pictures and sounds are not decoded ahead (%s)\n", SDL_GetError());
}

// The table's decoded (or failed) entry for `path`, starting the worker on the first ask; a
// ready entry stays as it is until ForgetDecodedFiles. nullptr when the table is full.
const DecodedFile* Kept(const char* path, bool picture) {
    StartDecodingAhead();
    DecodedFiles& d = Files();
    std::unique_lock<std::mutex> held(d.lock);
    return Claim(d, NameOf(path), picture, held);
}

}  // namespace

void StopDecodingAhead() {
    DecodedFiles& d = Files();
    {
        std::lock_guard<std::mutex> hold(d.lock);
        d.stopping = true;
        d.changed.notify_all();
    }
    if (d.worker) SDL_WaitThread(d.worker, nullptr);
    d.worker = nullptr;
}

void ForgetDecodedFiles() {
    DecodedFiles& d = Files();
    std::lock_guard<std::mutex> hold(d.lock);
    for (DecodedFile& f : d.files) {
        if (f.surface) SDL_FreeSurface(f.surface);
        if (f.samples) Mix_FreeChunk(f.samples);
        f = DecodedFile{};
    }
    d.started = false;
    d.stopping = false;
    d.decodes = 0;
}

SDL_Surface* DecodedPicture(const char* path, bool& owned) {
    const DecodedFile* f = Kept(path, true);
    owned = f == nullptr;
    return f ? f->surface : DecodePicture(path);
}

Mix_Chunk* DecodedSound(const char* path, bool& owned) {
    const DecodedFile* f = Kept(path, false);
    owned = f == nullptr;
    return f ? f->samples : DecodeSound(path);
}

int FilesDecoded() {
    DecodedFiles& d = Files();
    std::lock_guard<std::mutex> hold(d.lock);
    return d.decodes;
}

int FilesWaitingToDecode() {
    DecodedFiles& d = Files();
    std::lock_guard<std::mutex> hold(d.lock);
    int waiting = 0;
    for (const DecodedFile& f : d.files)
        if (f.state == Decoding::Queued || f.state == Decoding::Busy) ++waiting;
    return waiting;
}

}  // namespace sdl_kit
