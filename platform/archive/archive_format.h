// The archive file format shared by the reader and by the tools that build archives: field
// layout, the two fixed scrambling keys, search names and the bounds every reader enforces.
// Pure data and pure functions; nothing here is ever reset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive_format {

// Header, 24 bytes at file offset 0.
constexpr std::uint16_t kSignature = 0x5844;  // "DX"
constexpr std::uint16_t kMaxVersion = 3;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kHeaderSignature = 0;
constexpr std::size_t kHeaderVersion = 2;
constexpr std::size_t kHeaderDirectorySize = 4;
constexpr std::size_t kHeaderDataOffset = 8;
constexpr std::size_t kHeaderDirectoryOffset = 12;
constexpr std::size_t kHeaderEntryTable = 16;      // from the start of the directory block
constexpr std::size_t kHeaderDirectoryTable = 20;  // from the start of the directory block

// File entry: 40 bytes up to version 1, 44 from version 2 (the compressed size is added).
constexpr std::size_t kEntrySizeOld = 40;
constexpr std::size_t kEntrySizeNew = 44;
constexpr std::size_t kEntryName = 0;
constexpr std::size_t kEntryAttributes = 4;
constexpr std::size_t kEntryCreationTime = 8;
constexpr std::size_t kEntryAccessTime = 16;
constexpr std::size_t kEntryWriteTime = 24;
constexpr std::size_t kEntryOffset = 32;  // data offset of a member, record offset of a folder
constexpr std::size_t kEntrySize = 36;
constexpr std::size_t kEntryCompressedSize = 40;
constexpr std::uint32_t kAttributeDirectory = 0x10;
constexpr std::uint32_t kAttributeArchive = 0x20;
constexpr std::uint32_t kStoredMarker = 0xFFFFFFFFu;  // compressed size of a stored member

// Directory record, 16 bytes; the root's is at offset 0 of its table.
constexpr std::size_t kDirectoryRecordSize = 16;
constexpr std::size_t kDirectorySelf = 0;  // the folder's own file entry; never read back
constexpr std::size_t kDirectoryParent = 4;
constexpr std::size_t kDirectoryCount = 8;
constexpr std::size_t kDirectoryFirst = 12;
constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;

// Compressed contents: a 9-byte header, then the token stream.
constexpr std::size_t kPackedHeaderSize = 9;
constexpr std::uint32_t kMinMatch = 4;
constexpr std::uint32_t kMaxMatch = 8195;          // ((31 | 255 << 5) + 4)
constexpr std::uint32_t kMaxShortMatch = 35;       // (31 + 4) without the extra length byte
constexpr std::uint32_t kMaxDistance = 16777216;   // a 3-byte field plus one

// Our scrambling keys. These values are part of the file format: changing any of them makes
// every archive already built unreadable.
//
// The archive key is twelve copies of kKeyFill, each position then put through its own
// transform, applied in this order: complement (if set), swap the nibbles (if set), rotate
// left by `rotate` bits, exclusive-or with `mask`. The second key is twelve bytes of
// kSecondKeyByte; a reader tries it when the header does not show the signature under the
// archive key.
constexpr std::size_t kKeySize = 12;
constexpr std::uint8_t kKeyFill = 0x3B;
constexpr std::uint8_t kSecondKeyByte = 0x7E;

struct KeyTransform {
    bool complement;
    bool swap_nibbles;
    std::uint8_t rotate;
    std::uint8_t mask;
};

//                                           complement  swap   rotate  mask
constexpr KeyTransform kKeyTransforms[kKeySize] = {
    {false, true,  3, 0x5A},
    {true,  false, 1, 0xC3},
    {false, false, 5, 0x96},
    {true,  true,  2, 0x0F},
    {false, true,  7, 0xE1},
    {true,  false, 4, 0x3C},
    {false, false, 6, 0xA5},
    {true,  true,  0, 0x71},
    {false, true,  2, 0x1E},
    {true,  false, 3, 0xD2},
    {false, false, 1, 0x69},
    {true,  true,  5, 0xB4},
};

struct Key {
    std::uint8_t bytes[kKeySize];
};

Key ArchiveKey();
Key SecondKey();

// Exclusive-or `count` bytes with the key, `file_offset` being the file offset of data[0].
void Scramble(const Key& key, std::uint64_t file_offset, std::uint8_t* data, std::size_t count);

// Shift-JIS lead bytes: the pair they open is copied whole and never split at a separator.
inline bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsTrailByte(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The first "/" or "\" at or after `from` that is not the second byte of a double-byte
// character; `length` when there is none.
inline std::size_t FindSeparator(const char* s, std::size_t length, std::size_t from) {
    std::size_t i = from;
    while (i < length) {
        const std::uint8_t b = static_cast<std::uint8_t>(s[i]);
        if (b == '/' || b == '\\') return i;
        if (IsLeadByte(b) && i + 1 < length && IsTrailByte(static_cast<std::uint8_t>(s[i + 1]))) i += 2;
        else ++i;
    }
    return length;
}

// The longest name a record can hold: W is a 16-bit count of words.
constexpr std::size_t kMaxNameLength = 65535u * 4u - 4u;

// The search form of a name: letters a-z upper-cased, double-byte characters copied whole,
// 1 to 4 zero bytes of padding. `out` must hold SearchNameWords(length) * 4 bytes.
inline std::size_t SearchNameWords(std::size_t length) { return (length + 4) / 4; }
struct SearchName {
    std::uint16_t words;
    std::uint16_t checksum;  // 16-bit sum of the name's bytes, padding excluded
};
SearchName MakeSearchName(const char* name, std::size_t length, std::uint8_t* out);

inline std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void Write16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Write32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace archive_format
