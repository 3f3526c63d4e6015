// The one place the kit opens asset files: OpenAssetFile wrapped as an SDL_RWops, so every
// picture, effect and music track reads through the archive layer (or a loose file).
#include "platform/sdl/kit_asset_rw.h"

#include "platform/files/asset_file.h"
#include "platform/sdl/sdl_kit_internal.h"

namespace sdl_kit {
namespace {

AssetFile* FileOf(SDL_RWops* rw) { return static_cast<AssetFile*>(rw->hidden.unknown.data1); }

Sint64 AssetSize(SDL_RWops* rw) { return AssetFileSize(FileOf(rw)); }

Sint64 AssetSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // RW_SEEK_SET, RW_SEEK_CUR and RW_SEEK_END are 0, 1 and 2, the asset layer's origins.
    if (whence < RW_SEEK_SET || whence > RW_SEEK_END) return SDL_SetError("bad seek origin");
    return SeekAssetFile(FileOf(rw), offset, whence);
}

size_t AssetRead(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    const size_t wanted = size * count;
    size_t got = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (got < wanted) {
        const size_t n = ReadAssetFile(FileOf(rw), out + got, wanted - got);
        if (n == 0) break;
        got += n;
    }
    // A partial last object is left read, as stdio's fread leaves it.
    return got / size;
}

size_t AssetWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("assets are read-only");
    return 0;
}

int AssetClose(SDL_RWops* rw) {
    if (rw) {
        CloseAssetFile(FileOf(rw));
        SDL_FreeRW(rw);
    }
    return 0;
}

}  // namespace

std::string AssetRWSource(SDL_RWops* rw) {
    return rw && rw->close == AssetClose ? AssetFileSource(FileOf(rw)) : "";
}

SDL_RWops* OpenAssetRW(const char* path) {
    if (!path) return nullptr;
    AssetFile* file = OpenAssetFile(path);
    if (!file) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        CloseAssetFile(file);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = AssetSize;
    rw->seek = AssetSeek;
    rw->read = AssetRead;
    rw->write = AssetWrite;
    rw->close = AssetClose;
    rw->hidden.unknown.data1 = file;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

}  // namespace sdl_kit
