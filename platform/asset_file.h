// The platform's one way to open an asset: a loose file, or a member of the archive that
// stands in for a folder on its path. The SDL loaders reach every picture, effect and music
// track through this (wrapped as SDL_RWops); it holds no SDL itself.
#pragma once

#include <cstddef>
#include <cstdint>

struct AssetFile;

// The extension of archive files ("data": Graphics.data stands in for Graphics/).
void SetAssetArchiveExtension(const char* extension);

// nullptr when neither an archive member nor a loose file answers to the path.
AssetFile* OpenAssetFile(const char* path);
// Bytes delivered; 0 at the end (and then AssetFileAtEnd is true).
std::size_t ReadAssetFile(AssetFile* file, void* buffer, std::size_t count);
// origin 0 start, 1 current, 2 end; the position is limited to 0..size. Returns the new position.
std::int64_t SeekAssetFile(AssetFile* file, std::int64_t offset, int origin);
std::int64_t TellAssetFile(AssetFile* file);
std::int64_t AssetFileSize(AssetFile* file);
bool AssetFileAtEnd(AssetFile* file);
void CloseAssetFile(AssetFile* file);
