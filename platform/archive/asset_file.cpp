// Loose files only, until the archive reader lands.
#include "platform/asset_file.h"

#include <cstdio>
#include <new>

// Each asset is a C stream whose length is measured once at opening; seeks are limited by that
// stored length, and the handle owns the stream until CloseAssetFile releases both.
struct AssetFile {
    std::FILE* f;
    std::int64_t size;
    bool eof;
};

void SetAssetArchiveExtension(const char*) {}

AssetFile* OpenAssetFile(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return nullptr;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return new (std::nothrow) AssetFile{f, size < 0 ? 0 : size, false};
}

std::size_t ReadAssetFile(AssetFile* file, void* buffer, std::size_t count) {
    std::size_t n = std::fread(buffer, 1, count, file->f);
    // A short read leaves this false; only a later read that delivers nothing sets it.
    file->eof = n == 0 && count > 0;
    return n;
}

std::int64_t SeekAssetFile(AssetFile* file, std::int64_t offset, int origin) {
    std::int64_t base = origin == 0 ? 0 : origin == 1 ? std::ftell(file->f) : file->size;
    // With size 100 and position 90, an offset of 20 from the current position lands on 100, not
    // 110.
    std::int64_t pos = base + offset;
    if (pos < 0) pos = 0;
    if (pos > file->size) pos = file->size;
    std::fseek(file->f, static_cast<long>(pos), SEEK_SET);
    file->eof = false;
    return pos;
}

std::int64_t TellAssetFile(AssetFile* file) { return std::ftell(file->f); }
std::int64_t AssetFileSize(AssetFile* file) { return file->size; }
bool AssetFileAtEnd(AssetFile* file) { return file->eof; }

void CloseAssetFile(AssetFile* file) {
    std::fclose(file->f);
    delete file;
}
