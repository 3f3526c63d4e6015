// The compressor of archive members: greedy hash-chain matching with a one-step lazy check.
// Stateless; its tables live for one call.
#include "tools/pack/member_compressor.h"

#include <algorithm>
#include <cstring>

#include "platform/archive/archive_format.h"

using namespace archive_format;

namespace {

// The hash table grows with the member (about one bucket per two positions, 2^12 to 2^20):
// in data that does not repeat, chains then hold few unrelated positions to walk.
constexpr int kMinHashBits = 12;
constexpr int kMaxHashBits = 20;
constexpr std::int32_t kNone = -1;

int HashBitsFor(std::size_t size) {
    int bits = kMinHashBits;
    while (bits < kMaxHashBits && (std::size_t{1} << (bits + 1)) <= size) ++bits;
    return bits;
}

std::uint32_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + static_cast<std::uint32_t>(__builtin_ctzll(x ^ y) / 8);
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

std::uint32_t DistanceBytes(std::uint32_t distance) {
    const std::uint32_t d = distance - 1;
    return d < 0x100 ? 1 : d < 0x10000 ? 2 : 3;
}

// Bytes a match token takes.
std::uint32_t MatchCost(std::uint32_t length, std::uint32_t distance) {
    return 2 + (length > kMaxShortMatch ? 1 : 0) + DistanceBytes(distance);
}

struct Finder {
    const std::uint8_t* data;
    std::uint32_t size;
    std::vector<std::int32_t> head;
    std::vector<std::int32_t> prev;
    int chain_length;
    int hash_bits;
    std::uint32_t inserted = 0;  // positions below this are in the chains

    std::uint32_t Hash4(const std::uint8_t* p) const {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return (v * 2654435761u) >> (32 - hash_bits);
    }

    void InsertUpTo(std::uint32_t end) {
        for (; inserted < end && inserted + 4 <= size; ++inserted) {
            const std::uint32_t h = Hash4(data + inserted);
            prev[inserted] = head[h];
            head[h] = static_cast<std::int32_t>(inserted);
        }
        if (inserted < end) inserted = end;
    }

    // The longest earlier match at `pos`, nearest first among equals; length 0 when none pays.
    void Best(std::uint32_t pos, std::uint32_t* length, std::uint32_t* distance) {
        *length = 0;
        *distance = 0;
        if (pos + kMinMatch > size) return;
        InsertUpTo(pos);
        const std::uint32_t limit = std::min<std::uint32_t>(kMaxMatch, size - pos);
        std::int32_t candidate = head[Hash4(data + pos)];
        for (int steps = 0; candidate != kNone && steps < chain_length; ++steps) {
            const std::uint32_t c = static_cast<std::uint32_t>(candidate);
            const std::uint32_t dist = pos - c;
            if (dist > kMaxDistance) break;
            if (data[c + *length] == data[pos + *length]) {
                const std::uint32_t n = MatchLength(data + c, data + pos, limit);
                if (n > *length && n >= kMinMatch && n > MatchCost(n, dist)) {
                    *length = n;
                    *distance = dist;
                    if (n == limit) break;
                }
            }
            candidate = prev[c];
        }
    }
};

}  // namespace

void EmitLiteral(std::vector<std::uint8_t>& out, std::uint8_t byte, std::uint8_t escape) {
    out.push_back(byte);
    if (byte == escape) out.push_back(escape);
}

void EmitMatch(std::vector<std::uint8_t>& out, std::uint32_t length, std::uint32_t distance, std::uint8_t escape) {
    const std::uint32_t l = length - kMinMatch;
    const std::uint32_t d = distance - 1;
    const std::uint32_t distance_code = DistanceBytes(distance) - 1;
    std::uint32_t c = l <= 31 ? (l << 3 | distance_code) : ((l & 31) << 3 | 4 | distance_code);
    // Codes at or above the escape byte move up one, so that E E stays a literal E.
    if (c >= escape) ++c;
    out.push_back(escape);
    out.push_back(static_cast<std::uint8_t>(c));
    if (l > 31) out.push_back(static_cast<std::uint8_t>(l >> 5));
    for (std::uint32_t i = 0; i <= distance_code; ++i) out.push_back(static_cast<std::uint8_t>(d >> (8 * i)));
}

std::vector<std::uint8_t> MakePackedBlock(std::uint32_t unpacked_size, std::uint8_t escape,
                                          const std::vector<std::uint8_t>& tokens) {
    std::vector<std::uint8_t> block(kPackedHeaderSize + tokens.size());
    Write32(block.data(), unpacked_size);
    Write32(block.data() + 4, static_cast<std::uint32_t>(block.size()));
    block[8] = escape;
    std::copy(tokens.begin(), tokens.end(), block.begin() + kPackedHeaderSize);
    return block;
}

std::uint8_t LeastFrequentByte(const std::uint8_t* data, std::size_t size) {
    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < size; ++i) ++counts[data[i]];
    return static_cast<std::uint8_t>(std::min_element(counts, counts + 256) - counts);
}

bool CompressMember(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out, int chain_length) {
    out->clear();
    // Sizes are 32-bit fields; the header alone makes tiny members grow.
    if (size <= kPackedHeaderSize || size > 0xFFFFFFF0u) return false;
    const std::uint8_t escape = LeastFrequentByte(data, size);
    const int hash_bits = HashBitsFor(size);
    Finder finder{data, static_cast<std::uint32_t>(size), std::vector<std::int32_t>(std::size_t{1} << hash_bits, kNone),
                  std::vector<std::int32_t>(size, kNone), chain_length, hash_bits};
    std::vector<std::uint8_t> tokens;
    tokens.reserve(size / 2 + 16);
    const std::uint32_t n = static_cast<std::uint32_t>(size);
    std::uint32_t pos = 0;
    while (pos < n) {
        std::uint32_t length, distance;
        finder.Best(pos, &length, &distance);
        if (length) {
            // One step of lazy matching: a longer match one byte on is worth a literal.
            std::uint32_t next_length, next_distance;
            finder.Best(pos + 1, &next_length, &next_distance);
            if (next_length > length + 1) {
                EmitLiteral(tokens, data[pos], escape);
                ++pos;
                length = next_length;
                distance = next_distance;
            }
            EmitMatch(tokens, length, distance, escape);
            pos += length;
        } else {
            EmitLiteral(tokens, data[pos], escape);
            ++pos;
        }
        if (tokens.size() + kPackedHeaderSize >= size) return false;
    }
    *out = MakePackedBlock(n, escape, tokens);
    return out->size() < size;
}
