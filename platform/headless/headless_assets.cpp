// The headless kit's pictures and sounds: handles given where the SDL kit's loads would give
// them (the file is there, a grid's cells fit its sheet), nothing decoded and nothing played.
#include <algorithm>
#include <cstring>

#include "platform/files/asset_file.h"
#include "platform/headless/headless_kit.h"
#include "platform/kit.h"

namespace headless_kit {
namespace {

constexpr int kMaxPictureSide = 16384;  // pixels, as the SDL kit's
// PngSize needs exactly this much: 8 bytes of signature, 4 of length, 4 of type at byte 12, width
// at 16 and height at 20. No more of the file is read.
constexpr std::size_t kPngHeadBytes = 24;  // signature, IHDR length and type, width, height

// Kept outside KitState, so starting up or shutting down the kit leaves the choice as it was.
bool looks_at_assets = true;

std::uint32_t BigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The picture's size from its file, or false (reported) when it cannot be had. Without looking,
// as large as any picture may be.
bool PictureSize(const char* path, int& width, int& height) {
    // A grid must still fit this size: 8 cells of 2048 pixels across just do, 9 do not.
    if (!looks_at_assets) {
        width = height = kMaxPictureSide;
        return true;
    }
    AssetFile* file = OpenAssetFile(path);
    if (!file) return false;
    unsigned char head[kPngHeadBytes];
    const std::size_t got = ReadAssetFile(file, head, sizeof head);
    // Copied while the file is open, since the report below is made after the close.
    const std::string source = AssetFileSource(file);
    CloseAssetFile(file);
    if (!PngSize(head, got, width, height)) {
        ReportUndecodableAsset(path, source.c_str(), "picture", "not a PNG picture");
        return false;
    }
    return true;
}

bool AssetThere(const char* path) {
    if (!looks_at_assets) return true;
    AssetFile* file = OpenAssetFile(path);
    CloseAssetFile(file);
    return file != nullptr;
}

// The lowest free handle, so a deleted picture's number is given out again before any higher one;
// -1 when all are taken.
int FreeImageHandle() {
    for (int i = 0; i < kMaxImages; ++i)
        if (!Kit().images[i].used) return i + 1;
    return -1;
}

int AddImage(int width, int height) {
    const int handle = FreeImageHandle();
    if (handle > 0) Kit().images[handle - 1] = ImageSlot{true, width, height};
    return handle;
}

bool SoundThere(int handle) { return handle >= 1 && handle <= kMaxSounds && Kit().sounds[handle - 1]; }

}  // namespace

void SetLooksAtAssets(bool looks) { looks_at_assets = looks; }

// Width and height are written only on success. Both are stored high byte first, so the bytes 00
// 00 02 80 give 640.
bool PngSize(const unsigned char* bytes, std::size_t count, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (count < kPngHeadBytes || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = BigEndian32(bytes + 16), h = BigEndian32(bytes + 20);
    // An empty picture is refused, and so is a side that would turn negative in an int.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace headless_kit

using namespace headless_kit;

int LoadImageFile(const char* path, int) {
    if (!Kit().initialised || !path) return -1;
    int width = 0, height = 0;
    // The file is looked at before a handle is sought, so a bad picture is reported even when no
    // handle is free.
    if (!PictureSize(path, width, height)) return -1;
    return AddImage(width, height);
}

// Cuts one sheet into `count` pictures and returns 0, with the handles in the array. Refused
// arguments or an unreadable sheet leave the array untouched; a failure while cutting fills it
// with -1.
int LoadImageGrid(const char* path, int count, int across, int down, int cell_w, int cell_h,
                  int* handles, int) {
    if (!Kit().initialised || !handles || count <= 0 || across <= 0 || down <= 0 || cell_w <= 0 ||
        cell_h <= 0 || across > kMaxPictureSide || down > kMaxPictureSide || cell_w > kMaxPictureSide ||
        cell_h > kMaxPictureSide || static_cast<long long>(across) * down < count || count > kMaxImages)
        return -1;
    int width = 0, height = 0;
    if (!path || !PictureSize(path, width, height)) return -1;
    int made = 0;
    for (; made < count; ++made) {
        // Cells run left to right, then down: with 4 across and cells of 32 by 48, cell 5 is
        // column 1 of row 1, at x 32, y 48.
        const long long x = static_cast<long long>(made % across) * cell_w;
        const long long y = static_cast<long long>(made / across) * cell_h;
        // Only the cells asked for must fit, so a sheet may lack the unused end of its last row.
        if (x + cell_w > width || y + cell_h > height) break;
        handles[made] = AddImage(cell_w, cell_h);
        if (handles[made] < 0) break;
    }
    if (made == count) return 0;
    // All or nothing: a sheet too small for its cells loads none of them.
    for (int i = 0; i < made; ++i) Kit().images[handles[i] - 1] = ImageSlot{};
    std::fill(handles, handles + count, -1);
    return -1;
}

int DeleteImage(int handle, int) {
    if (handle < 1 || handle > kMaxImages || !Kit().images[handle - 1].used) return -1;
    Kit().images[handle - 1] = ImageSlot{};
    return 0;
}

int DeleteAllImages(int) {
    for (ImageSlot& slot : Kit().images) slot = ImageSlot{};
    return 0;
}

int LoadSoundFile(const char* path, int, int) {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    // The lowest free handle is found first, so with none left the file is not opened and nothing
    // is reported.
    int handle = -1;
    for (int i = 0; i < kMaxSounds && handle < 0; ++i)
        if (!k.sounds[i]) handle = i + 1;
    if (handle < 0 || !path || !AssetThere(path)) return -1;
    k.sounds[handle - 1] = true;
    return handle;
}

int SetSoundHandleVolume(int, int handle) { return SoundThere(handle) ? 0 : -1; }

// A handle played twice in a frame is listed twice. In unseen frames the handle is still checked,
// but the play is not recorded.
int PlaySoundHandle(int handle, int, int, int) {
    if (!SoundThere(handle)) return -1;
    if (Kit().unseen) return 0;
    Kit().played.push_back(handle);
    return 0;
}

// Plays already recorded for this frame stay in the list.
int DeleteSoundHandle(int handle, int) {
    if (!SoundThere(handle)) return -1;
    Kit().sounds[handle - 1] = false;
    return 0;
}

int DeleteAllSounds(int) {
    for (bool& sound : Kit().sounds) sound = false;
    return 0;
}

int PlayMusicFile(const char* path, int) {
    KitState& k = Kit();
    if (!k.initialised) return -1;
    // The old track ends before the new one is looked for, so a failed call leaves no music
    // playing.
    k.music_path.clear();
    if (!path || !AssetThere(path)) return -1;
    k.music_path = path;
    return 0;
}

int SetMusicVolume(int) { return 0; }

int StopMusicPlayback() {
    Kit().music_path.clear();
    return 0;
}

int DeleteAllMusic() { return StopMusicPlayback(); }
