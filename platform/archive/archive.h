// The table of open archives: each one's file, key, header and unscrambled directory block,
// shared by every member opened from it. Emptied by CloseAllArchives (layer reset).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/archive/archive_format.h"

constexpr std::size_t kMaxOpenArchives = 512;

// Limits on what an archive may claim, so that a damaged or hostile file costs no more memory
// than its own size justifies.
// A 4-byte match token yields at most 8195 bytes, so no honest stream expands further.
constexpr std::uint64_t kMaxExpansionPerByte = 2049;
// One member decompressed at once: far above any picture or track the game loads.
constexpr std::uint64_t kMaxUnpackedMember = 256ull << 20;  // bytes
// Longest member path looked up, and deepest folder nesting walked by a listing.
constexpr std::size_t kMaxMemberPath = 4096;  // bytes
constexpr int kMaxListingDepth = 64;

struct Archive {
    bool active;
    int users;                 // members open from it; at 0 it may be closed for another
    std::FILE* file;
    std::mutex file_lock;      // stored members may be streamed from the audio thread
    std::uint64_t file_position;  // where `file` stands, to skip needless seeks
    archive_format::Key key;
    std::uint16_t version;
    std::uint64_t file_size;
    std::uint64_t data_offset;
    std::uint32_t entry_table;      // offsets inside `directory`
    std::uint32_t directory_table;
    std::uint32_t directory_size;
    std::unique_ptr<std::uint8_t[]> directory;  // unscrambled
    std::string path;               // the file name as opened
};

// Where a member's contents lie and how they are held.
struct ArchiveMember {
    std::uint64_t file_offset;   // of its contents (or its compressed block)
    std::uint32_t size;          // after decompression
    std::uint32_t packed_size;   // archive_format::kStoredMarker when stored
};

// The archive in the file `path`, from the table or newly opened; nullptr when the file is no
// archive, is damaged, or the table is full of archives in use. Does not add a user. When a
// file is there but cannot serve, `problem` (if given) receives what is wrong with it.
Archive* OpenArchive(const std::string& path, std::string* problem = nullptr);
void CloseAllArchives();
std::size_t OpenArchiveCount();

// Looks up a member path ("/" or "\" between folders) from the root. kOutside: the entry is
// there but its contents would lie past the end of the file (a truncated archive).
enum class MemberLookup { kFound, kMissing, kOutside };
MemberLookup FindArchiveMember(const Archive& archive, const char* member_path, std::size_t length,
                               ArchiveMember* out);

// Reads and unscrambles `count` bytes at `file_offset`; false on a short read.
bool ReadArchiveBytes(Archive& archive, std::uint64_t file_offset, std::uint8_t* out, std::size_t count);

// The decompressed contents of a compressed member (nullptr when its block is damaged).
std::unique_ptr<std::uint8_t[]> UnpackArchiveMember(Archive& archive, const ArchiveMember& member);

// Every member and folder in the archive, depth first in stored order; path uses "/".
struct ArchiveListingItem {
    const char* path;
    bool is_directory;
    std::uint32_t size;
    std::uint32_t packed_size;  // kStoredMarker when stored
};
using ArchiveListingVisitor = void (*)(void* context, const ArchiveListingItem& item);
// False when the tree is damaged (a record out of bounds, a folder that contains itself).
bool ListArchive(const Archive& archive, ArchiveListingVisitor visit, void* context);
