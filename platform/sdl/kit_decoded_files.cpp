// Decoded pictures and sounds and read music files by name, kept from their first use to
// shutdown, and the worker thread that makes them ahead while the title plays, so a scene that
// loads them finds them ready instead of stalling its first frame. The table the two threads
// share, and which of them may touch what, is the record in kit_decoded_files.h.
#include <SDL_image.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/asset_file.h"
#include "platform/sdl/kit_asset_rw.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

// Effects are short; a longer sound is a music track, which streams and is never decoded whole.
constexpr std::int64_t kMaxAheadSoundBytes = 128 * 1024;  // bytes on disk, about 8 s of MP3
// A track's file is read whole (out of its archive) and kept, and the mixer streams from that;
// a longer one streams from its file, as it did before tracks were kept.
constexpr std::int64_t kMaxKeptTrackBytes = 16 * 1024 * 1024;

// The folders made ahead, in order: the title's pictures are wanted first.
struct AheadFolder {
    const char* name;
    FileKind kind;
};
constexpr AheadFolder kAheadFolders[] = {
    {"Graphics", FileKind::Picture},
    {"Sound", FileKind::Sound},
    {"Sound", FileKind::Track},
};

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

enum class TrackRead { Kept, TooLong, Failed };

// A track's whole file into `bytes`, unless it cannot be had (reported) or is too long to keep.
TrackRead ReadTrack(const char* path, std::vector<std::uint8_t>& bytes, std::string& source) {
    SDL_RWops* rw = OpenAssetRW(path);
    if (!rw) return TrackRead::Failed;
    source = AssetRWSource(rw);
    const Sint64 size = SDL_RWsize(rw);
    TrackRead result = size >= 0 && size <= kMaxKeptTrackBytes ? TrackRead::Kept : TrackRead::TooLong;
    if (result == TrackRead::Kept) {
        bytes.resize(static_cast<std::size_t>(size));
        if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) {
            ReportUndecodableAsset(path, source.c_str(), "music", "the file could not be read whole");
            bytes.clear();
            result = TrackRead::Failed;
        }
    }
    SDL_RWclose(rw);
    return result;
}

// Decodes `f` (marked Busy by the caller) outside the lock, then publishes it.
void Decode(DecodedFiles& d, DecodedFile& f, std::unique_lock<std::mutex>& held) {
    const std::string name = f.name;
    const FileKind kind = f.kind;
    held.unlock();
    SDL_Surface* surface = kind == FileKind::Picture ? DecodePicture(name.c_str()) : nullptr;
    Mix_Chunk* samples = kind == FileKind::Sound ? DecodeSound(name.c_str()) : nullptr;
    std::vector<std::uint8_t> bytes;
    std::string source;
    const TrackRead track = kind == FileKind::Track ? ReadTrack(name.c_str(), bytes, source) : TrackRead::Failed;
    held.lock();
    f.surface = surface;
    f.samples = samples;
    f.bytes = std::move(bytes);
    f.source = std::move(source);
    f.streams = track == TrackRead::TooLong;
    f.state = surface || samples || track != TrackRead::Failed ? Decoding::Ready : Decoding::Failed;
    ++d.decodes;
    d.changed.notify_all();
}

void Queue(DecodedFiles& d, const std::string& name, FileKind kind) {
    if (Find(d, name)) return;
    DecodedFile* f = FreeEntry(d);
    if (f) *f = DecodedFile{Decoding::Queued, kind, name, nullptr, nullptr, {}, {}, false};
}

bool Wanted(const std::string& name, FileKind kind, std::int64_t bytes) {
    const std::string ext = std::filesystem::path(name).extension().string();
    auto is = [&ext](const char* e) { return SDL_strcasecmp(ext.c_str(), e) == 0; };
    if (kind == FileKind::Picture) return is(".png");
    const bool sound = is(".mp3") || is(".wav") || is(".ogg");
    if (kind == FileKind::Sound) return sound && bytes <= kMaxAheadSoundBytes;
    return sound && bytes > kMaxAheadSoundBytes && bytes <= kMaxKeptTrackBytes;
}

struct Listing {
    const AheadFolder* folder;
    std::vector<std::pair<std::string, FileKind>>* names;
};

void ListMember(void* context, const AssetArchiveItem& item) {
    auto* listing = static_cast<Listing*>(context);
    const std::string name = std::string(listing->folder->name) + "/" + item.path;
    if (!item.is_directory && Wanted(name, listing->folder->kind, item.size))
        listing->names->emplace_back(name, listing->folder->kind);
}

// The names to make ahead: each folder's archive members, or its loose files.
std::vector<std::pair<std::string, FileKind>> ListAhead() {
    std::vector<std::pair<std::string, FileKind>> names;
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
            if (!ec && Wanted(name, folder.kind, bytes)) names.emplace_back(name, folder.kind);
        }
    }
    return names;
}

int WorkAhead(void*) {
    DecodedFiles& d = Kit().decoded;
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
DecodedFile* Claim(DecodedFiles& d, const std::string& name, FileKind kind,
                   std::unique_lock<std::mutex>& held) {
    for (;;) {
        DecodedFile* f = Find(d, name);
        if (!f) {
            f = FreeEntry(d);
            if (!f) return nullptr;
            *f = DecodedFile{Decoding::Queued, kind, name, nullptr, nullptr, {}, {}, false};
        }
        if (f->kind != kind) return nullptr;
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
    DecodedFiles& d = Kit().decoded;
    if (d.started) return;  // only the game's thread starts the worker
    // Listed here, so the queue is known, in order, before the game asks for anything.
    const auto names = ListAhead();
    std::lock_guard<std::mutex> hold(d.lock);
    d.started = true;
    d.stopping = false;
    d.sounds = Kit().audio_open;
    d.delay_ms = Kit().sim.decode_delay_ms;
    for (const auto& [name, kind] : names)
        if (kind == FileKind::Picture || d.sounds) Queue(d, name, kind);
    d.worker = SDL_CreateThread(WorkAhead, "decode ahead", nullptr);
    // Without the worker every file is decoded when the game asks for it, as it always was.
    // The browser build has no threads by design (they need special server headers): no news.
#ifndef __EMSCRIPTEN__
    if (!d.worker)
        std::fprintf(stderr, "blazewick: pictures and sounds are not decoded ahead (%s)\n", SDL_GetError());
#endif
}

// The table's decoded (or failed) entry for `path`, starting the worker on the first ask; a
// ready entry stays as it is until ForgetDecodedFiles. nullptr when the table is full.
const DecodedFile* Kept(const char* path, FileKind kind) {
    StartDecodingAhead();
    DecodedFiles& d = Kit().decoded;
    std::unique_lock<std::mutex> held(d.lock);
    return Claim(d, NameOf(path), kind, held);
}

}  // namespace

void StopDecodingAhead() {
    DecodedFiles& d = Kit().decoded;
    {
        std::lock_guard<std::mutex> hold(d.lock);
        d.stopping = true;
        d.changed.notify_all();
    }
    if (d.worker) SDL_WaitThread(d.worker, nullptr);
    d.worker = nullptr;
}

void ForgetDecodedFiles() {
    DecodedFiles& d = Kit().decoded;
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
    const DecodedFile* f = Kept(path, FileKind::Picture);
    owned = f == nullptr;
    return f ? f->surface : DecodePicture(path);
}

Mix_Chunk* DecodedSound(const char* path, bool& owned) {
    const DecodedFile* f = Kept(path, FileKind::Sound);
    owned = f == nullptr;
    return f ? f->samples : DecodeSound(path);
}

SDL_RWops* OpenKeptTrack(const char* path, std::string& source) {
    const DecodedFile* f = Kept(path, FileKind::Track);
    if (f && f->state != Decoding::Ready) return nullptr;  // reported when it was tried
    if (f && !f->streams && !f->bytes.empty()) {
        source = f->source;
        return SDL_RWFromConstMem(f->bytes.data(), static_cast<int>(f->bytes.size()));
    }
    // Too long to keep, or no room in the table: streamed from its file. (An empty file is
    // opened too, so that the mixer's refusal of it is reported as before.)
    SDL_RWops* rw = OpenAssetRW(path);
    source = AssetRWSource(rw);
    return rw;
}

int ReadyPictures(const SDL_Surface* pictures[kMaxDecodedFiles], bool& all) {
    DecodedFiles& d = Kit().decoded;
    std::lock_guard<std::mutex> hold(d.lock);
    int count = 0;
    all = d.started;  // before the first ask nothing is queued yet
    for (const DecodedFile& f : d.files) {
        if (f.kind != FileKind::Picture) continue;
        if (f.state == Decoding::Ready && f.surface) pictures[count++] = f.surface;
        if (f.state == Decoding::Queued || f.state == Decoding::Busy) all = false;
    }
    return count;
}

int FilesDecoded() {
    DecodedFiles& d = Kit().decoded;
    std::lock_guard<std::mutex> hold(d.lock);
    return d.decodes;
}

int FilesWaitingToDecode() {
    DecodedFiles& d = Kit().decoded;
    std::lock_guard<std::mutex> hold(d.lock);
    int waiting = 0;
    for (const DecodedFile& f : d.files)
        if (f.state == Decoding::Queued || f.state == Decoding::Busy) ++waiting;
    return waiting;
}

}  // namespace sdl_kit
