// The two fixed keys, the scrambling by file offset and search names. Stateless.
#include "platform/archive/archive_format.h"

#include <cstring>

namespace archive_format {

namespace {

// The scrambling keys are built by passing a fill byte through a transform per position, or by
// repeating one byte, and Scramble then applies such a key to data by its place in the file.
// MakeSearchName separately turns a name into its padded upper-case form and checksum. Here the
// steps must keep their order, since the mask falls on bits already moved.
std::uint8_t TransformKeyByte(std::uint8_t b, const KeyTransform& t) {
    if (t.complement) b = static_cast<std::uint8_t>(~b);
    if (t.swap_nibbles) b = static_cast<std::uint8_t>(b << 4 | b >> 4);
    if (t.rotate & 7) b = static_cast<std::uint8_t>(b << (t.rotate & 7) | b >> (8 - (t.rotate & 7)));
    return static_cast<std::uint8_t>(b ^ t.mask);
}

// Twelve and 32 meet every 96 bytes: a run of the key eight times long lets the loop below
// work on whole blocks the compiler can vectorise.
constexpr std::size_t kKeyRun = 96;

}  // namespace

Key ArchiveKey() {
    Key key{};
    for (std::size_t i = 0; i < kKeySize; ++i) key.bytes[i] = TransformKeyByte(kKeyFill, kKeyTransforms[i]);
    return key;
}

Key SecondKey() {
    Key key{};
    std::memset(key.bytes, kSecondKeyByte, kKeySize);
    return key;
}

// Running it twice with the same key and offset restores the data. At offset 100 the phase is 100
// % 12 = 4, so data[0] meets key.bytes[4].
void Scramble(const Key& key, std::uint64_t file_offset, std::uint8_t* data, std::size_t count) {
    std::uint8_t run[kKeyRun];
    const std::size_t phase = static_cast<std::size_t>(file_offset % kKeySize);
    for (std::size_t i = 0; i < kKeyRun; ++i) run[i] = key.bytes[(phase + i) % kKeySize];
    std::size_t done = 0;
    for (; done + kKeyRun <= count; done += kKeyRun) {
        std::uint8_t* block = data + done;
        for (std::size_t i = 0; i < kKeyRun; ++i) block[i] ^= run[i];
    }
    for (std::size_t i = 0; done + i < count; ++i) data[done + i] ^= run[i];
}

SearchName MakeSearchName(const char* name, std::size_t length, std::uint8_t* out) {
    const std::size_t words = SearchNameWords(length);
    std::uint16_t sum = 0;
    std::size_t i = 0;
    while (i < length) {
        std::uint8_t b = static_cast<std::uint8_t>(name[i]);
        // Trail bytes may have the values of a-z, so a pair is copied before the upper-casing
        // below can alter its second half.
        if (IsLeadByte(b) && i + 1 < length && IsTrailByte(static_cast<std::uint8_t>(name[i + 1]))) {
            std::uint8_t trail = static_cast<std::uint8_t>(name[i + 1]);
            out[i] = b;
            out[i + 1] = trail;
            sum = static_cast<std::uint16_t>(sum + b + trail);
            i += 2;
            continue;
        }
        if (b >= 'a' && b <= 'z') b = static_cast<std::uint8_t>(b - 'a' + 'A');
        out[i] = b;
        sum = static_cast<std::uint16_t>(sum + b);
        ++i;
    }
    // There is at least one zero: "ab" fills one word as A, B, 0, 0 with sum 131, while four
    // letters take two words.
    std::memset(out + length, 0, words * 4 - length);
    return SearchName{static_cast<std::uint16_t>(words), sum};
}

}  // namespace archive_format
